/*
 * Checks how DropSupport, installed on a widget, turns drops into its filesDropped and
 * valuesDropped signals, and how DropMimeData carries files and values. The cases build mime data,
 * pass it through an enter and a drop, and look at the accepted flags first and the recorded
 * signals later, because a drop is reported only after control returns to the event loop. An
 * expected signal is therefore awaited with QTRY_COMPARE, and the absence of one is shown by
 * waiting 150 ms.
 */
#include <utils/dropsupport.h>

#include <QDropEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

using namespace Utils;

using FileSpecs = QList<DropSupport::FileSpec>;

// Turns each spec into "path:line:column", for example "/tmp/b.h:12:3", so that whole lists
// compare as strings and a failure prints readably. A file without a position shows -1 for both
// numbers.
static QStringList describe(const FileSpecs &files)
{
    QStringList result;
    for (const DropSupport::FileSpec &spec : files)
        result << QString::fromLatin1("%1:%2:%3").arg(spec.filePath).arg(spec.line).arg(spec.column);
    return result;
}

// The caller owns the result. The drag events keep only a pointer to it, so it has to outlive
// them, which the callers ensure with a QScopedPointer.
static QMimeData *urlData(const QList<QUrl> &urls)
{
    auto data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Sends a drag enter and a drop of the data and reports whether each was accepted.
static QPair<bool, bool> dragAndDrop(QWidget *widget, const QMimeData *data,
                                     const QPoint &pos = QPoint(5, 5))
{
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    // The application routes a drop only to the target of an accepted drag
    // enter; hand it to the installed filter so that a refused enter can be
    // followed by a drop as well.
    QDropEvent drop(QPointF(pos), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // The DropSupport must be a child of the widget, or findChild gives null. The QObject pointer
    // lets the call go through the public QObject::eventFilter, whatever access the override has.
    QObject *support = widget->findChild<DropSupport *>();
    support->eventFilter(widget, &drop);
    return qMakePair(enter.isAccepted(), drop.isAccepted());
}

class tst_DropSupport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void externalDrop_data();
    void externalDrop();
    void filterVetoes();
    void dropsWithinDelayCoalesce();
    void overrideDropAction();
    void valuesDrop();
    void withoutParent();
    void dragDataCarriesUrls();
};

void tst_DropSupport::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants, which requires the list type to be known to
    // the meta-object system.
    qRegisterMetaType<FileSpecs>();
    QCOMPARE(DropSupport::fileDropMimeTypes(), QStringList({"text/uri-list"}));
}

void tst_DropSupport::externalDrop_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("reported");
    // One local file is enough for the drop to be accepted; the web URL is left out of the report.
    // Plain URLs carry no position, hence -1:-1.
    QTest::newRow("local-and-web")
            << QList<QUrl>({QUrl::fromLocalFile("/tmp/a.cpp"), QUrl("https://example.org/x")})
            << true << QStringList({"/tmp/a.cpp:-1:-1"});
    QTest::newRow("web-only") << QList<QUrl>({QUrl("https://example.org/x")})
                              << false << QStringList();
    QTest::newRow("no-urls") << QList<QUrl>() << false << QStringList();
}

void tst_DropSupport::externalDrop()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    QFETCH(QStringList, reported);
    QWidget widget;
    auto support = new DropSupport(&widget);
    // Widgets refuse drops by default, so this flag was set by the DropSupport constructor.
    QVERIFY(widget.acceptDrops());
    QSignalSpy spy(support, &DropSupport::filesDropped);
    QScopedPointer<QMimeData> data(urlData(urls));
    QCOMPARE(dragAndDrop(&widget, data.data()), qMakePair(accepted, accepted));
    QCOMPARE(spy.count(), 0); // never from inside the drop
    if (reported.isEmpty()) {
        QTest::qWait(150);
        QCOMPARE(spy.count(), 0);
        return;
    }
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(describe(spy.at(0).at(0).value<FileSpecs>()), reported);
}

void tst_DropSupport::filterVetoes()
{
    QWidget widget;
    int calls = 0;
    auto support = new DropSupport(&widget, [&calls](QDropEvent *, DropSupport *) {
        ++calls;
        return false;
    });
    QSignalSpy spy(support, &DropSupport::filesDropped);
    QScopedPointer<QMimeData> data(urlData({QUrl::fromLocalFile("/tmp/a.cpp")}));
    QCOMPARE(dragAndDrop(&widget, data.data()), qMakePair(false, false));
    // The filter is asked once for the enter and once more for the drop, although the enter was
    // already refused.
    QCOMPARE(calls, 2);
    QTest::qWait(150);
    QCOMPARE(spy.count(), 0);
}

void tst_DropSupport::dropsWithinDelayCoalesce()
{
    QWidget widget;
    auto support = new DropSupport(&widget);
    QSignalSpy spy(support, &DropSupport::filesDropped);
    QScopedPointer<QMimeData> first(urlData({QUrl::fromLocalFile("/tmp/a.cpp")}));
    DropMimeData second;
    second.addFile("/tmp/b.h", 12, 3);
    second.addFile("/tmp/c.h", -1, -1);
    QCOMPARE(second.urls(), QList<QUrl>({QUrl::fromLocalFile("/tmp/b.h"),
                                         QUrl::fromLocalFile("/tmp/c.h")}));
    QVERIFY(second.hasFormat("text/uri-list"));
    // No event loop runs between the two drops, so the delayed report cannot fire in between; it
    // then has to hold the files of both, in drop order.
    dragAndDrop(&widget, first.data());
    dragAndDrop(&widget, &second);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(describe(spy.at(0).at(0).value<FileSpecs>()),
             QStringList({"/tmp/a.cpp:-1:-1", "/tmp/b.h:12:3", "/tmp/c.h:-1:-1"}));

    // The next drop starts a new round.
    dragAndDrop(&widget, first.data());
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(describe(spy.at(1).at(0).value<FileSpecs>()), QStringList({"/tmp/a.cpp:-1:-1"}));
}

void tst_DropSupport::overrideDropAction()
{
    QWidget widget;
    QObject *support = new DropSupport(&widget);
    DropMimeData data;
    data.addFile("/tmp/a.cpp");
    // Shift makes move the proposed action of a drag that offers copy and move.
    const auto drop = [&] {
        QDropEvent event(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                         Qt::ShiftModifier);
        support->eventFilter(&widget, &event);
        // A refused drop is mapped to IgnoreAction so that it cannot pass for a copy or a move.
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    QCOMPARE(drop(), Qt::MoveAction);
    data.setFileDropActionOverride(Qt::CopyAction);
    QCOMPARE(drop(), Qt::CopyAction);
}

void tst_DropSupport::valuesDrop()
{
    QWidget widget;
    auto support = new DropSupport(&widget);
    QSignalSpy files(support, &DropSupport::filesDropped);
    QSignalSpy values(support, &DropSupport::valuesDropped);
    DropMimeData data;
    data.addValue(42);
    data.addValue(QString("node"));
    QCOMPARE(dragAndDrop(&widget, &data, QPoint(7, 9)),
             qMakePair(true, true));
    QTRY_COMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toList(), QVariantList({42, QString("node")}));
    QCOMPARE(values.at(0).at(1).toPoint(), QPoint(7, 9));
    QCOMPARE(files.count(), 0);

    // A later drop reports its own values only.
    DropMimeData later;
    later.addValue(7);
    QCOMPARE(dragAndDrop(&widget, &later, QPoint(1, 2)), qMakePair(true, true));
    QTRY_COMPARE(values.count(), 2);
    QCOMPARE(values.at(1).at(0).toList(), QVariantList({7}));
    QCOMPARE(values.at(1).at(1).toPoint(), QPoint(1, 2));

    // Moving over the widget is accepted while the drag lasts.
    QDragMoveEvent move(QPoint(3, 3), Qt::CopyAction, &later, Qt::LeftButton, Qt::NoModifier);
    // Clearing the flag first shows that the acceptance comes from handling the move, not from the
    // event's initial state.
    move.ignore();
    QCoreApplication::sendEvent(&widget, &move);
    QVERIFY(move.isAccepted());
}

void tst_DropSupport::withoutParent()
{
    // The expected message has to be announced before the constructor runs; QtTest fails the case
    // if it does not come.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
                             "SOFT ASSERT: \"parentWidget\" in file .*dropsupport\\.cpp, line \\d+"));
    DropSupport support(nullptr);
    QCOMPARE(support.parent(), nullptr);
}

// Outside programs see the files as URLs, also of a drag of very many files.
void tst_DropSupport::dragDataCarriesUrls()
{
    DropMimeData data;
    QVERIFY(!data.hasUrls());
    QVERIFY(!data.formats().contains("text/uri-list"));
    data.addFile("/tmp/a b/\u00e4.cpp", 3, 4);
    data.addFile("/tmp/c.h");
    QVERIFY(data.hasUrls());
    QVERIFY(data.formats().contains("text/uri-list"));
    QCOMPARE(data.urls(), QList<QUrl>({QUrl::fromLocalFile("/tmp/a b/\u00e4.cpp"),
                                       QUrl::fromLocalFile("/tmp/c.h")}));
    // Spaces and non-ASCII characters are percent-encoded as UTF-8, so U+00E4 becomes %C3%A4, and
    // each line ends in CRLF, the last one too. The position 3:4 is not part of it.
    QCOMPARE(data.data("text/uri-list"), QByteArray("file:///tmp/a%20b/%C3%A4.cpp\r\nfile:///tmp/c.h\r\n"));
    QCOMPARE(describe(data.files()), QStringList({"/tmp/a b/\u00e4.cpp:3:4", "/tmp/c.h:-1:-1"}));

    // Adding a file costs the same however many there are already.
    const int count = 200000;
    DropMimeData many;
    for (int i = 0; i < count; ++i)
        many.addFile(QString("/tmp/f%1").arg(i));
    const QList<QUrl> urls = many.urls();
    QCOMPARE(urls.size(), count);
    QCOMPARE(urls.last(), QUrl::fromLocalFile(QString("/tmp/f%1").arg(count - 1)));
}

QTEST_MAIN(tst_DropSupport)

#include "tst_dropsupport.moc"
