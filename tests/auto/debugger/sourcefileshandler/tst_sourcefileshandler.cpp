/*
 * Tests the model of source files known to the debugger, directly and through its sorting proxy.
 * The first two tests feed it small maps from internal to full names and check order, flags and
 * resets. The last one runs a real gdb on the fixture program, turns its reply into such a map and
 * compares each row with the file system. There the flags are computed afresh from the files
 * found, since the listed paths need not exist on this machine.
 */
#include <debugger/debuggerprotocol.h>
#include <debugger/sourcefileshandler.h>

#include <testlib/gdbfixtureprocess.h>
#include <testlib/requiretool.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// The reply of a real gdb to "-file-list-exec-source-files" for the fixture.
GdbMi sourceFilesReply()
{
    // Stays invalid if gdb does not start or never answers, and the caller then finds no files in
    // it.
    GdbMi reply;
    TestLib::GdbFixtureProcess gdb(QLatin1String(VORTANE_GDBFIXTURE));
    if (!gdb.isStarted())
        return reply;
    // gdb repeats the number in front of a command in its result, so "7^done," identifies the
    // answer to this one.
    gdb.write("7-file-list-exec-source-files\n");
    // Lines that are not the answer are passed over. For the answer, mid(7) cuts off the seven
    // characters of "7^done," and leaves the results to be parsed; a valid reply ends the reading.
    gdb.readLinesUntil([&](const QByteArray &line) {
        if (line.startsWith("7^done,"))
            reply.parseTextAsTuple(line.mid(7));
        return reply.isValid();
    });
    return reply;
}

} // namespace

class tst_SourceFilesHandler : public QObject
{
    Q_OBJECT

private slots:
    void rowsSortedAndSelectableWhenReadable();
    void replacedAsAWhole();
    void realGdbSourceFiles();
};

void tst_SourceFilesHandler::rowsSortedAndSelectableWhenReadable()
{
    QTemporaryDir dir;
    const QString readable = dir.filePath(QLatin1String("a.cpp"));
    QFile file(readable);
    // An empty file is enough, because only its existence and readability count.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    SourceFilesHandler handler;
    QAbstractItemModelTester tester(&handler,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The proxy gets a tester of its own, as its rows move independently of the source model.
    QAbstractItemModelTester proxyTester(handler.model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(handler.objectName(), QLatin1String("SourceFilesModel"));
    QCOMPARE(handler.model()->objectName(), QLatin1String("SourceFilesProxyModel"));
    QCOMPARE(handler.headerData(0, Qt::Horizontal).toString(), QLatin1String("Internal Name        "));
    QCOMPARE(handler.headerData(1, Qt::Horizontal).toString(), QLatin1String("Full Name        "));
    // There are two columns, and only the horizontal header has texts.
    QVERIFY(!handler.headerData(2, Qt::Horizontal).isValid());
    QVERIFY(!handler.headerData(0, Qt::Vertical).isValid());

    handler.setSourceFiles({{QLatin1String("b.cpp"), QLatin1String("/nowhere/b.cpp")},
                            {QLatin1String("a.cpp"), readable},
                            {QLatin1String("dir"), dir.path()}});
    // The map orders its keys, so the rows are a.cpp, b.cpp and dir whatever order they are
    // written in.
    QCOMPARE(handler.rowCount(), 3);
    QCOMPARE(handler.index(0, 0).data().toString(), QLatin1String("a.cpp"));
    QCOMPARE(handler.index(0, 1).data().toString(), readable);
    QCOMPARE(handler.index(1, 0).data().toString(), QLatin1String("b.cpp"));
    QVERIFY(!handler.index(0, 0).data(Qt::ToolTipRole).isValid());
    // Row 3 is past the end; its index is invalid and yields neither data nor flags.
    QVERIFY(!handler.index(3, 0).data().isValid());

    QCOMPARE(handler.flags(handler.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(handler.flags(handler.index(1, 0)), Qt::ItemFlags()); // missing
    // The directory exists and can be read, but it cannot be opened as a source file.
    QCOMPARE(handler.flags(handler.index(2, 1)), Qt::ItemFlags()); // not a file
    QCOMPARE(handler.flags(handler.index(3, 0)), Qt::ItemFlags());
    // Readability is asked at every request.
    QVERIFY(QFile::remove(readable));
    // The file was removed without a new call of setSourceFiles(), so a flag stored with the row
    // would still be set.
    QCOMPARE(handler.flags(handler.index(0, 0)), Qt::ItemFlags());

    // The proxy sorts by either column.
    handler.model()->sort(0, Qt::DescendingOrder);
    // Descending by internal name puts "dir" before "b.cpp" and "a.cpp".
    QCOMPARE(handler.model()->index(0, 0).data().toString(), QLatin1String("dir"));
    handler.model()->sort(1, Qt::AscendingOrder);
    // The order by full name relies on the temporary directory sorting after "/nowhere", as one
    // below "/tmp" does.
    QCOMPARE(handler.model()->index(0, 1).data().toString(), QLatin1String("/nowhere/b.cpp"));
}

void tst_SourceFilesHandler::replacedAsAWhole()
{
    SourceFilesHandler handler;
    QAbstractItemModelTester tester(&handler,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    int resets = 0;
    // Counts the resets; replacing the files must be announced as one reset per call.
    connect(&handler, &QAbstractItemModel::modelReset, this, [&resets] { ++resets; });
    handler.setSourceFiles({{QLatin1String("x.cpp"), QLatin1String("/x.cpp")}});
    handler.setSourceFiles({{QLatin1String("y.cpp"), QLatin1String("/y.cpp")}});
    QCOMPARE(handler.rowCount(), 1);
    QCOMPARE(handler.index(0, 1).data().toString(), QLatin1String("/y.cpp"));
    handler.setSourceFiles({});
    // An empty map is a valid replacement and clears the source model and the proxy alike.
    QCOMPARE(handler.rowCount(), 0);
    QCOMPARE(handler.model()->rowCount(), 0);
    // Three calls give three resets, the one with the empty map included.
    QCOMPARE(resets, 3);
}

void tst_SourceFilesHandler::realGdbSourceFiles()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("gdb")).isEmpty(), "gdb");
    const GdbMi files = sourceFilesReply()["files"];
    QVERIFY(files.childCount() > 0);
    // The map keeps one entry per internal name. If gdb lists a file more than once, the later
    // entry replaces the earlier one, so the row count is compared with the map and not with the
    // reply.
    QMap<QString, QString> map;
    for (const GdbMi &item : files.children())
        map.insert(item["file"].toUtf8(), item["fullname"].toUtf8());

    SourceFilesHandler handler;
    handler.setSourceFiles(map);
    QCOMPARE(handler.rowCount(), map.size());
    bool sawFixture = false;
    bool sawHeader = false;
    for (int row = 0; row < handler.rowCount(); ++row) {
        const QString fullName = handler.index(row, 1).data().toString();
        // The build may have come from a cache filled elsewhere: a row is
        // selectable exactly when its file is here.
        const QFileInfo info(fullName);
        // A missing or unreadable file expects no flags at all, the same rule as for the small
        // maps above.
        const Qt::ItemFlags expected = info.isFile() && info.isReadable()
                ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemFlags();
        QCOMPARE(handler.flags(handler.index(row, 0)), expected);
        sawFixture = sawFixture || fullName.endsWith(QLatin1String("/gdbfixture.cpp"));
        // The system header counts only if it is selectable, so at least one row with flags is
        // certain to be covered.
        sawHeader = sawHeader || (fullName == QLatin1String("/usr/include/stdio.h")
                                  && expected != Qt::ItemFlags());
        // Strictly ascending, because the keys of the map are unique.
        if (row > 0)
            QVERIFY(handler.index(row - 1, 0).data().toString()
                    < handler.index(row, 0).data().toString());
    }
    QVERIFY(sawFixture);
    QVERIFY(sawHeader);
}

// Only models are used here, so the test runs without a GUI.
QTEST_GUILESS_MAIN(tst_SourceFilesHandler)

#include "tst_sourcefileshandler.moc"
