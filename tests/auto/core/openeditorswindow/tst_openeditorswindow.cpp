/*
 * Drives the document switcher popup through the history commands of EditorManagerPrivate. While
 * Ctrl is held a command shows the popup and moves its selection; without Ctrl it opens the
 * neighbouring document at once. Each test starts from the state made by init(): a, b and c in the
 * left view, d in the right one, and r as a restored entry without an editor. Tests send keys or
 * clicks to the popup's list and check its rows, its visibility and the current document. The area
 * and the popup live through all tests, so cleanup() has to undo modifiers, split, editors and
 * restored entries.
 */
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/openeditorswindow.h>
#include <core/idocument.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/modalbox.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

// Reads top-level items only, as the popup's list is flat. The text includes the "*" of a modified
// document.
static QStringList rowTexts(QTreeWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts.append(list->topLevelItem(row)->text(0));
    return texts;
}

static QString currentRowText(OpenEditorsWindow *popup)
{
    QTreeWidgetItem *item = popup->editorList()->currentItem();
    // With no current item the result is an empty string, so a comparison fails with a readable
    // message instead of crashing.
    return item ? item->text(0) : QString();
}

static QString currentFileName()
{
    IDocument *document = EditorManager::currentDocument();
    return document ? document->filePath().fileName() : QString();
}

// The popup reads the held modifiers from the application, as after a real key press.
static void holdCtrl(QWidget *widget)
{
    // The modifier is passed along with the key, since the application takes its held modifiers
    // from the event's modifier state.
    QTest::keyPress(widget, Qt::Key_Control, Qt::ControlModifier);
}

static void releaseCtrl(QWidget *widget)
{
    // The release carries no modifier, which sets the application's held modifiers back to none.
    QTest::keyRelease(widget, Qt::Key_Control, Qt::NoModifier);
}

class tst_OpenEditorsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rowsCurrentViewThenOtherViewsThenRestored();
    void otherViewsDocumentsFollowThisViewsOnes();
    void commandsMoveSelectionAndWrap_data();
    void commandsMoveSelectionAndWrap();
    void quickSwitchOpensWithoutPopup();
    void keys_data();
    void keys();
    void clickOpensAndStays();
    void vanishedRestoredRowGoes();
    void restoredRowWithMarkupInNameOpens();
    void popupCentredOverEditorArea();
    void longListIsCappedAtHalfTheArea();

private:
    IEditor *open(EditorView *view, const QString &name);
    void command(const char *slot);

    TestLib::FakeEditorEnvironment m_env;
    // These pointers are borrowed from the editor manager and not deleted here. The two views are
    // looked up again for each test, after the area has been split.
    EditorArea *m_area = nullptr;
    EditorView *m_view = nullptr;
    EditorView *m_otherView = nullptr;
    OpenEditorsWindow *m_popup = nullptr;
};

IEditor *tst_OpenEditorsWindow::open(EditorView *view, const QString &name)
{
    // Names the view to open in, which lets init() fill both sides of the split. The empty Id asks
    // for no particular editor.
    return EditorManagerPrivate::openEditor(view, m_env.writeFile(name), Id(),
                                            EditorManager::NoFlags, nullptr);
}

void tst_OpenEditorsWindow::command(const char *slot)
{
    // invokeMethod() returns false for an unknown slot name, so a mistyped command is reported.
    // The call runs directly in this thread and is finished on return. A failing QVERIFY leaves
    // only this helper, not the calling test.
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), slot));
}

void tst_OpenEditorsWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    QVERIFY(m_env.setUp("text/x-oew-fake", "*.oew"));
    m_area = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    QVERIFY(m_area);
    m_popup = EditorManagerPrivate::windowPopup();
    QVERIFY(m_popup);
    QVERIFY(!m_popup->isVisible());
    // The offscreen platform shifts a window by its frame when it is moved
    // before it exists; real popups have no frame.
    m_popup->winId();
    // The size fixes the numbers used later: half the area is 400 by 300, and the grabbed picture
    // is 800 by 600.
    m_area->resize(800, 600);
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area));
}

void tst_OpenEditorsWindow::cleanupTestCase()
{
    m_env.tearDown();
}

// d.oew in the right view; c, b and a (current) in the left one; r restored.
void tst_OpenEditorsWindow::init()
{
    m_area->split(Qt::Horizontal);
    // After the split the splitter holds two children, 0 on the left and 1 on the right.
    m_view = qobject_cast<SplitterOrView *>(m_area->splitter()->widget(0))->view();
    m_otherView = qobject_cast<SplitterOrView *>(m_area->splitter()->widget(1))->view();
    // The right view is filled first, so that the left one is used last and ends up as the current
    // view.
    QVERIFY(open(m_otherView, "d.oew"));
    // Opened in reverse, because the popup lists the most recently used document first: c, b, a
    // gives the rows a, b, c.
    for (const char *name : {"c.oew", "b.oew", "a.oew"})
        QVERIFY(open(m_view, name));
    DocumentModel::addRestoredDocument(m_env.writeFile("r.oew"), "r.oew", Id("Fake.Editor"));
    // The tests count their steps from a.oew, so a wrong starting point is caught here.
    QCOMPARE(currentFileName(), QString("a.oew"));
}

void tst_OpenEditorsWindow::cleanup()
{
    // Ctrl may still be held from the test, and the next init() should not start with it.
    releaseCtrl(m_area);
    m_popup->hide();
    m_area->unsplitAll();
    EditorManager::closeAllEditors(false);
    // Restored entries have no editor to close, so they are removed separately; otherwise r.oew
    // would carry over into the next test's rows.
    DocumentModel::removeAllRestoredEntries();
}

void tst_OpenEditorsWindow::rowsCurrentViewThenOtherViewsThenRestored()
{
    auto a = dynamic_cast<TestLib::FakeDocument *>(EditorManager::currentDocument());
    QVERIFY(a);
    a->setModified(true);
    holdCtrl(m_area);
    command("gotoPreviousDocHistory");
    QVERIFY(m_popup->isVisible());
    QTreeWidget *list = m_popup->editorList();
    QCOMPARE(rowTexts(list), (QStringList{"a.oew*", "b.oew", "c.oew", "d.oew", "r.oew"}));
    // Row 0 is the document already in use, so the first step lands on row 1.
    QCOMPARE(currentRowText(m_popup), QString("b.oew"));

    QTreeWidgetItem *other = list->topLevelItem(3);
    QCOMPARE(other->toolTip(0), m_env.dir.filePath("d.oew"));
    // d.oew is open only in the right view, yet the row carries the left one: it will open in the
    // view from which the popup was called.
    QCOMPARE(other->data(0, Qt::UserRole + 1).value<EditorView *>(), m_view);
    QTreeWidgetItem *restored = list->topLevelItem(4);
    QCOMPARE(restored->toolTip(0), m_env.dir.filePath("r.oew"));
    // A restored row has nothing stored under Qt::UserRole. It is opened by its file path and the
    // editor id kept in another role.
    QVERIFY(!restored->data(0, Qt::UserRole).isValid());
    QCOMPARE(restored->data(0, Qt::UserRole + 2).value<Id>(), Id("Fake.Editor"));
    // Focus can arrive a little after the window is shown, so this check retries instead of
    // testing once.
    QTRY_VERIFY(list->hasFocus());
    a->setModified(false);
}

void tst_OpenEditorsWindow::otherViewsDocumentsFollowThisViewsOnes()
{
    // The switch is on for this one document only, so ro.oew is the only row that should have the
    // locked icon.
    m_env.factory->switches.readOnly = true;
    IEditor *readOnly = open(m_otherView, "ro.oew");
    m_env.factory->switches.readOnly = false;
    QVERIFY(readOnly);
    // Used last anywhere but in the current view, it still comes after that view's own.
    IDocument *a = DocumentModel::documentForFilePath(m_env.dir.filePath("a.oew"));
    // Makes the left view current again. ro.oew was now used later than b and c, which would put
    // it above them if recent use alone decided the order.
    QVERIFY(EditorManagerPrivate::activateEditorForDocument(m_view, a, EditorManager::NoFlags));
    holdCtrl(m_area);
    command("gotoPreviousDocHistory");
    QTreeWidget *list = m_popup->editorList();
    QCOMPARE(rowTexts(list),
             (QStringList{"a.oew", "b.oew", "c.oew", "ro.oew", "d.oew", "r.oew"}));
    // QIcon has no comparison operator; copies of one icon share its cache key, so equal keys mean
    // the same icon.
    const qint64 locked = DocumentModel::lockedIcon().cacheKey();
    QCOMPARE(list->topLevelItem(3)->icon(0).cacheKey(), locked);
    QVERIFY(list->topLevelItem(0)->icon(0).cacheKey() != locked);
}

void tst_OpenEditorsWindow::commandsMoveSelectionAndWrap_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("selected");
    // The rows are a, b, c, d, r and the selection starts at row 0. One step back gives row 1 and
    // two give row 2. One step forward wraps from 0 to 4, and five steps back go 1, 2, 3, 4, 0.
    QTest::newRow("previous") << QStringList{"gotoPreviousDocHistory"} << "b.oew";
    QTest::newRow("previous-twice")
        << QStringList{"gotoPreviousDocHistory", "gotoPreviousDocHistory"} << "c.oew";
    QTest::newRow("next-wraps-to-last") << QStringList{"gotoNextDocHistory"} << "r.oew";
    QTest::newRow("previous-wraps-to-first")
        << QStringList{"gotoPreviousDocHistory", "gotoPreviousDocHistory",
                       "gotoPreviousDocHistory", "gotoPreviousDocHistory",
                       "gotoPreviousDocHistory"}
        << "a.oew";
}

void tst_OpenEditorsWindow::commandsMoveSelectionAndWrap()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, selected);
    holdCtrl(m_area);
    // The temporary byte array lives until the call returns, which is long enough as the slot runs
    // directly.
    for (const QString &slot : commands)
        command(slot.toLatin1().constData());
    QVERIFY(m_popup->isVisible());
    QCOMPARE(currentRowText(m_popup), selected);
    QCOMPARE(currentFileName(), QString("a.oew")); // nothing opened while Ctrl is held
}

void tst_OpenEditorsWindow::quickSwitchOpensWithoutPopup()
{
    // Ctrl must be up before the command, as the held modifiers decide whether the popup appears.
    releaseCtrl(m_area);
    QCOMPARE(QApplication::keyboardModifiers(), Qt::NoModifier);
    command("gotoPreviousDocHistory");
    QVERIFY(!m_popup->isVisible());
    QCOMPARE(currentFileName(), QString("b.oew"));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), m_view);
}

void tst_OpenEditorsWindow::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("release");
    QTest::addColumn<bool>("staysVisible");
    QTest::addColumn<QString>("current");
    const int ctrl = Qt::ControlModifier;
    // The test selects c.oew before each key, so "c.oew" in the last column means the selected row
    // was opened, and "a.oew" that nothing was.
    QTest::newRow("ctrl-release-opens") << int(Qt::Key_Control) << ctrl << true << false
                                        << "c.oew";
    QTest::newRow("escape-hides") << int(Qt::Key_Escape) << ctrl << false << false << "a.oew";
    QTest::newRow("return-opens-stays") << int(Qt::Key_Return) << ctrl << false << true
                                        << "c.oew";
    QTest::newRow("enter-opens-stays") << int(Qt::Key_Enter) << ctrl << false << true << "c.oew";
    // Releasing Tab happens after every step through the list, so it must not end the switching
    // while Ctrl is still down.
    QTest::newRow("tab-release-with-ctrl-held-stays") << int(Qt::Key_Tab) << ctrl << true << true
                                                      << "a.oew";
    // Some systems report an Alt release without its key code.
    QTest::newRow("alt-release-without-key-opens") << -1 << int(Qt::AltModifier) << true << false
                                                   << "c.oew";
}

void tst_OpenEditorsWindow::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, release);
    QFETCH(bool, staysVisible);
    QFETCH(QString, current);
    holdCtrl(m_area);
    command("gotoPreviousDocHistory");
    command("gotoPreviousDocHistory");
    QCOMPARE(currentRowText(m_popup), QString("c.oew"));
    QWidget *list = m_popup->editorList();
    if (release) {
        // As the window system reports it: the state before the release.
        QKeyEvent event(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
        // The event is built by hand so that it can carry the key code -1 and still name the
        // released modifier. sendEvent() delivers it before returning, so it can live on the
        // stack.
        QApplication::sendEvent(list, &event);
    } else {
        QTest::keyPress(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(m_popup->isVisible(), staysVisible);
    QCOMPARE(currentFileName(), current);
}

void tst_OpenEditorsWindow::clickOpensAndStays()
{
    holdCtrl(m_area);
    command("gotoPreviousDocHistory");
    QTreeWidget *list = m_popup->editorList();
    QTreeWidgetItem *d = list->topLevelItem(3);
    // The click carries Ctrl, so it does not look as if the key had been let go. visualItemRect()
    // is in viewport coordinates, where the click is sent.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(d).center());
    QVERIFY(m_popup->isVisible());
    QCOMPARE(currentFileName(), QString("d.oew"));
    QCOMPARE(m_view->currentEditor(), EditorManager::currentEditor()); // in the current view
}

void tst_OpenEditorsWindow::vanishedRestoredRowGoes()
{
    const QString restored = m_env.dir.filePath("r.oew");
    // The file goes away after init() has listed it, so its entry is still there when the popup
    // opens.
    QVERIFY(QFile::remove(restored));
    holdCtrl(m_area);
    // One step forward wraps from the first row to the last, which is the restored one.
    command("gotoNextDocHistory");
    QCOMPARE(currentRowText(m_popup), QString("r.oew"));
    const int entries = DocumentModel::entryCount();
    // Must be set up before the key press: the error box is modal and would hold up keyPress()
    // until it is answered.
    QSharedPointer<TestLib::ModalBoxSeen> box = TestLib::pressOnNextModalBox({"OK"}, 2000);
    QTest::keyPress(m_popup->editorList(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(rowTexts(m_popup->editorList()), (QStringList{"a.oew", "b.oew", "c.oew", "d.oew"}));
    // The failed open drops the entry from the document model as well as the row from the popup.
    QCOMPARE(DocumentModel::entryCount(), entries - 1);
    QCOMPARE(currentFileName(), QString("a.oew"));
    QVERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("File Error"));
}

// The tool tip escapes a name that looks like markup; the file opened is the name itself.
void tst_OpenEditorsWindow::restoredRowWithMarkupInNameOpens()
{
    const QString path = m_env.writeFile("x<b>y.oew");
    DocumentModel::addRestoredDocument(path, "x<b>y.oew", Id("Fake.Editor"));
    holdCtrl(m_area);
    command("gotoPreviousDocHistory");
    QTreeWidget *list = m_popup->editorList();
    const QList<QTreeWidgetItem *> rows = list->findItems("x<b>y.oew", Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    // The raw tag must not reach the tool tip, where Qt could take the text for rich text and hide
    // part of the name.
    QVERIFY(!rows.first()->toolTip(0).contains("<b>"));
    list->setCurrentItem(rows.first());
    // Opening turns the restored entry into a normal one, so the count taken here must not change;
    // a second entry for the same path would raise it.
    const int entries = DocumentModel::entryCount();
    QSharedPointer<TestLib::ModalBoxSeen> box = TestLib::pressOnNextModalBox({"OK"}, 2000);
    QTest::keyPress(list, Qt::Key_Return, Qt::ControlModifier);
    // If the escaped text of the tool tip were used as the path, the file would not be found and
    // the error box would appear, as in vanishedRestoredRowGoes().
    QVERIFY(!box->shown);
    QCOMPARE(EditorManager::currentDocument()->filePath().toString(), path);
    QCOMPARE(DocumentModel::entryCount(), entries);
    // The entry that stays for this path must have lost its restored mark, since it now has an
    // editor.
    for (DocumentModel::Entry *entry : DocumentModel::entries()) {
        if (entry->fileName().toString() == path)
            QVERIFY(!entry->isRestored);
    }
}

void tst_OpenEditorsWindow::popupCentredOverEditorArea()
{
    const QString shotPath = m_env.dir.filePath("switcher.png");
    holdCtrl(m_area);
    command("gotoPreviousDocHistory");
    QVERIFY(QTest::qWaitForWindowExposed(m_popup));

    // Both rectangles are in screen coordinates, so that they can be compared.
    const QRect area(m_area->mapToGlobal(QPoint(0, 0)), m_area->size());
    const QRect popup = m_popup->frameGeometry();
    // The limit is half the area, but the popup's minimum size wins if it is larger.
    QVERIFY(popup.width() <= qMax(m_popup->minimumWidth(), area.width() / 2));
    QVERIFY(popup.height() <= qMax(m_popup->minimumHeight(), area.height() / 2));
    // QRect::center() works in whole pixels: a width of 800 starting at 0 has its centre at 399,
    // not 399.5. One pixel of difference is therefore allowed.
    QVERIFY(qAbs(popup.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(popup.center().y() - area.center().y()) <= 1);

    // The offscreen screen cannot be grabbed; the popup is painted over the area.
    QPixmap shot = m_area->grab();
    {
        // The inner block ends the painter before the picture is saved and converted. Subtracting
        // the area's corner turns the popup's screen position into one inside the picture.
        QPainter painter(&shot);
        painter.drawPixmap(popup.topLeft() - area.topLeft(), m_popup->grab());
    }
    QVERIFY(shot.save(shotPath));
    qInfo().noquote() << "Switcher picture:" << shotPath;
    const QImage image = shot.toImage();
    QCOMPARE(image.size(), QSize(800, 600));
    // Compares the pixel at (400, 300), which the popup covers, with one near the lower left
    // corner, which it does not reach. Equal colours would suggest that the popup was not painted.
    QVERIFY(image.pixel(area.width() / 2, area.height() / 2) != image.pixel(2, area.height() - 2));
}

void tst_OpenEditorsWindow::longListIsCappedAtHalfTheArea()
{
    // Adds sixty rows to the five from init().
    for (int i = 0; i < 60; ++i)
        QVERIFY(open(m_view, QString("many%1.oew").arg(i)));
    holdCtrl(m_area);
    command("gotoPreviousDocHistory");
    QVERIFY(QTest::qWaitForWindowExposed(m_popup));
    const int half = m_area->height() / 2;
    // The rows would take more than half of it: the cap is what holds them in.
    QVERIFY2(m_popup->sizeHint().height() > half, qPrintable(QString::number(half)));
    // The area is 600 high, so the popup may be at most 300, or its minimum height if that is
    // more.
    QVERIFY(m_popup->frameGeometry().height() <= qMax(m_popup->minimumHeight(), half));
}

QTEST_MAIN(tst_OpenEditorsWindow)

#include "tst_openeditorswindow.moc"
