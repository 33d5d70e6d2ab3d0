/*
 * Shows a test engine's made-up debugger replies in the Locals view and in the separate image
 * window, checks texts and colours, and saves pictures of both. The helpers build replies as text,
 * which GdbMi parses and the engine's updateLocalsView passes on. localsDock creates the engine
 * and feeds it two stops; imageWindow goes on with the same engine and so needs localsDock to have
 * run first. cleanupTestCase detaches the engine before it is destroyed.
 */
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <core/modemanager.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/imageviewer.h>
#include <debugger/localsandexpressionswindow.h>
#include <debugger/separatedview.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>
#include <utils/basetreeview.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

QString shotPath(const QString &name)
{
    // Beside the test program, in the build tree, for a person to look at.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

// Wraps the records into the tuple updateLocalsView is given: a data list, marked as not partial.
// Several records are joined with commas by the caller.
GdbMi reply(const QByteArray &data)
{
    GdbMi all;
    all.parseTextAsTuple("data=[" + data + "],partial=\"0\"");
    return all;
}

// One stop's locals, of which count and v[1] can vary. The vector travels as hex bytes, four per
// int with the lowest first: a middle value of 9 gives 01000000 09000000 03000000, read as 1, 9,
// 3. The middle value must lie in 0 to 255, as a third hex digit would shift the bytes after it.
QByteArray locals(int count, int vectorMiddle)
{
    return "{iname=\"local.count\",name=\"count\",type=\"int\",value=\"" + QByteArray::number(count)
            + "\",numchild=\"0\"},"
              "{iname=\"local.name\",name=\"name\",type=\"const char *\",value=\"0x4006f4 \\\"vortane\\\"\","
              "numchild=\"0\"},"
              "{iname=\"local.v\",name=\"v\",type=\"std::vector<int, std::allocator<int> >\","
              "value=\"<3 items>\",numchild=\"3\",childtype=\"int\",childnumchild=\"0\","
              "addrbase=\"0x1000\",addrstep=\"4\",arraydata=\"01000000"
            + QByteArray::number(vectorMiddle, 16).rightJustified(2, '0') + "00000003000000\","
              "arrayencoding=\"19\"}";
}

// An 8 x 8 RGB32 image with a diagonal, as the helpers send it.
QByteArray imageRecord()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The coloured diagonal on white gives the test a pixel, (3, 3), whose colour shows that the
    // data was read at the right offsets.
    for (int i = 0; i < 8; ++i)
        image.setPixel(i, i, qRgb(200, 0, 0));
    // Sixteen bytes make room for the four 32-bit numbers of the header: width, height, byte count
    // and format. The pixels follow at four bytes each, 8 * 8 * 4 = 256, so the record holds 272
    // bytes, or 544 hex digits.
    QByteArray raw(16, '\0');
    const qint32 header[] = {8, 8, qint32(image.sizeInBytes()), QImage::Format_RGB32};
    memcpy(raw.data(), header, sizeof(header));
    raw += QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    return "{iname=\"local.picture\",name=\"picture\",type=\"QImage\",value=\"(8x8)\","
           "numchild=\"0\",editformat=\"1\",editvalue=\"" + raw.toHex() + "\"}";
}

// Looks a child up by its internal name, so the tests don't depend on how the rows are sorted.
// Searches direct children and gives an invalid index if there is none.
QModelIndex childOf(QAbstractItemModel *model, const QModelIndex &parent, const QByteArray &iname)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(ItemINameRole).toByteArray() == iname)
            return index;
    }
    return QModelIndex();
}

} // namespace

// The Locals and Expressions dock as a user sees it after two stops of a
// test engine, and the separate window with an image.
class tst_LocalsShot : public QObject
{
    Q_OBJECT

private slots:
    void localsDock();
    void imageWindow();
    void cleanupTestCase();

private:
    // Owned here and kept across the test functions; the debugger gets a plain pointer through
    // switchToEngine.
    std::unique_ptr<TestLib::DebuggerTestEngine> m_engine;
};

void tst_LocalsShot::localsDock()
{
    m_engine = std::make_unique<TestLib::DebuggerTestEngine>();
    dd->switchToEngine(m_engine.get());
    Core::ModeManager::activateMode("Mode.Debug");
    QVERIFY(dd->m_localsView);
    // The window shows the inspector until a stop asks for the locals.
    dd->m_localsAndExpressionsWindow->setShowLocals(true);
    // Showing the view can take a few turns of the event loop, so this tries again for a while and
    // doesn't check just once.
    QTRY_VERIFY(dd->m_localsView->isVisible());

    WatchHandler *handler = m_engine->watchHandler();
    // Each stop follows the same order: snapshot the old values, begin, insert, end. The snapshot
    // has to come before the new values arrive, as it is what they are compared with to find
    // changes.
    handler->snapshotValues();
    handler->beginUpdate();
    m_engine->updateLocalsView(reply(locals(7, 2)));
    handler->endUpdate();
    // The second stop changes count and v[1].
    handler->snapshotValues();
    handler->beginUpdate();
    // Against the first stop, count goes from 7 to 8 and v[1] from 2 to 9; name, v[0] and v[2]
    // stay the same.
    m_engine->updateLocalsView(reply(locals(8, 9)));
    handler->endUpdate();

    Utils::BaseTreeView *view = dd->m_localsView;
    QAbstractItemModel *model = view->model();
    QVERIFY(model);
    const QModelIndex root = view->rootIndex();
    // The view is rooted at the "local" item, so the variables are its direct children and are
    // looked up beneath it.
    QCOMPARE(root.data(ItemINameRole).toByteArray(), QByteArray("local"));
    const QModelIndex v = childOf(model, root, "local.v");
    QVERIFY(v.isValid());
    view->expand(v);
    // Column 0 is the name, 1 the value and 2 the type. The allocator in the type sent is dropped
    // from the text shown.
    QCOMPARE(v.sibling(v.row(), 2).data().toString(), QString("std::vector<int>"));
    QCOMPARE(model->index(1, 0, v).data().toString(), QString("[1]"));
    QCOMPARE(model->index(1, 1, v).data().toString(), QString("9"));

    const QModelIndex count = childOf(model, root, "local.count");
    const QModelIndex name = childOf(model, root, "local.name");
    QCOMPARE(count.sibling(count.row(), 1).data().toString(), QString("8"));
    // Changed values stand out, the others do not.
    const QVariant changed = count.sibling(count.row(), 1).data(Qt::ForegroundRole);
    // name serves as the reference colour because both stops sent the same value for it.
    const QVariant unchanged = name.sibling(name.row(), 1).data(Qt::ForegroundRole);
    QVERIFY(changed.isValid() && changed != unchanged);
    // The mark belongs to the single element: v[1] has the changed colour, while v[0] beside it
    // keeps the ordinary one.
    QCOMPARE(model->index(1, 1, v).data(Qt::ForegroundRole), changed);
    QCOMPARE(model->index(0, 1, v).data(Qt::ForegroundRole), unchanged);

    QWidget *window = dd->m_localsAndExpressionsWindow;
    QVERIFY(window);
    // Wide enough for the type column.
    window->window()->resize(1600, 700);
    QWidget *dock = window;
    // Climbs from the window to the dock around it. The loop ends with null if there is none, and
    // the resize is then left out.
    while (dock && !qobject_cast<QDockWidget *>(dock))
        dock = dock->parentWidget();
    if (dock && dd->m_mainWindow)
        dd->m_mainWindow->resizeDocks({qobject_cast<QDockWidget *>(dock)}, {700}, Qt::Horizontal);
    view->resizeColumnToContents(0);
    view->resizeColumnToContents(1);
    // Lets the new sizes be laid out and painted before the picture is taken.
    QTest::qWait(50);
    QVERIFY(window->window()->grab().save(shotPath("locals.png")));
    qInfo().noquote() << "Locals picture:" << shotPath("locals.png");
}

void tst_LocalsShot::imageWindow()
{
    QVERIFY(m_engine);
    WatchHandler *handler = m_engine->watchHandler();
    handler->beginUpdate();
    // Sends the values of the second stop again and adds the picture. It is the one record with an
    // editformat and an editvalue, which fits the single tab expected below.
    m_engine->updateLocalsView(reply(locals(8, 9) + ',' + imageRecord()));
    handler->endUpdate();

    SeparatedView *window = handler->model()->separateWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Debugger - Vortane"));
    QCOMPARE(window->count(), 1);
    QCOMPARE(window->tabText(0), QString("picture"));
    auto viewer = qobject_cast<ImageViewer *>(window->currentWidget());
    QVERIFY(viewer);
    QCOMPARE(viewer->image().size(), QSize(8, 8));
    // The point lies on the diagonal, so a header or row length read wrongly would most likely
    // give white or fail the size check before it.
    QCOMPARE(viewer->image().pixel(3, 3), qRgb(200, 0, 0));
    // The image record carries no address, hence the wording of the caption.
    QVERIFY(viewer->caption().startsWith("QImage Object at Unknown Address"));
    window->resize(420, 200);
    QVERIFY(window->grab().save(shotPath("localsimage.png")));
    qInfo().noquote() << "Image window picture:" << shotPath("localsimage.png");
}

void tst_LocalsShot::cleanupTestCase()
{
    // The debugger must let go of the engine first; resetting the pointer before that would leave
    // it with an engine already destroyed.
    dd->switchToEngine(nullptr);
    m_engine.reset();
}

// A main of its own is needed because the test functions run inside the started program, where dd
// and the main window exist.
int main(int argc, char **argv)
{
    tst_LocalsShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_localsshot.moc"
