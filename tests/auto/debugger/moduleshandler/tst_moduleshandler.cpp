/*
 * Feeds modules to a ModulesHandler through updateModule(), singly or between beginUpdateAll() and
 * endUpdateAll(), and reads the resulting table cells back from the source model behind the
 * handler's proxy. Many inputs are real files, such as the system libc, a compiled fixture, a
 * stripped copy made by objcopy and a FIFO, so the debug information column depends on what is
 * found on disk. The last test takes its modules from the records of a live gdb. Most lookups go
 * by module path, because the proxy may order rows differently from the source model.
 */
#include <debugger/debuggerprotocol.h>
#include <debugger/moduleshandler.h>

#include <testlib/gdbfixtureprocess.h>
#include <testlib/requiretool.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Debugger::Internal;

namespace {

const char libc[] = "/lib/x86_64-linux-gnu/libc.so.6";

// An address of 0 means unknown: the table then shows an empty start and "<unknown>" as the end.
// symbolsRead keeps its default, which the table shows as "Unknown".
Module makeModule(const QString &path, quint64 start = 0, quint64 end = 0)
{
    Module module;
    module.moduleName = QFileInfo(path).fileName();
    module.modulePath = path;
    module.startAddress = start;
    module.endAddress = end;
    return module;
}

// The tree model under the handler's proxy, in the order rows were added.
QAbstractItemModel *sourceModel(const ModulesHandler &handler)
{
    // Depends on handler.model() being a QSortFilterProxyModel; for another model type the cast
    // would give null.
    return qobject_cast<QSortFilterProxyModel *>(handler.model())->sourceModel();
}

// Compares column 1 exactly, including case, and returns the first match or -1. Modules sharing a
// path, such as "(builtin)", cannot be told apart this way.
int rowOf(const ModulesHandler &handler, const QString &path)
{
    QAbstractItemModel *model = sourceModel(handler);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 1).data().toString() == path)
            return row;
    }
    return -1;
}

// Columns as the tests use them: 0 name, 1 path, 2 symbols read, 3 kind of debug information, 4
// start address, 5 end address. toString() turns an invalid value into an empty string, so checks
// for "no data at all" ask the index for isValid() instead.
QString text(const ModulesHandler &handler, const QString &path, int column,
             int role = Qt::DisplayRole)
{
    QAbstractItemModel *model = sourceModel(handler);
    return model->index(rowOf(handler, path), column).data(role).toString();
}

// The "=library-loaded" records of a real gdb running the fixture to main.
QList<GdbMi> librariesLoaded()
{
    QList<GdbMi> records;
    TestLib::GdbFixtureProcess gdb(QLatin1String(VORTANE_GDBFIXTURE));
    // An empty list is the sign of failure here; the caller's check on the number of records turns
    // it into a test failure.
    if (!gdb.isStarted())
        return records;
    // Both commands go out in one write. gdb handles them in order, so the breakpoint exists
    // before the program runs.
    gdb.write("-break-insert main\n-exec-run\n");
    // Returning true ends the reading. Libraries linked into the fixture are loaded before main is
    // reached, so their records arrive ahead of the "*stopped" line.
    gdb.readLinesUntil([&](const QByteArray &line) {
        if (line.startsWith("=library-loaded,")) {
            GdbMi record;
            // Without its "=library-loaded," prefix the line is a bare list of key="value" pairs,
            // which parses as a tuple whose fields can be looked up by name.
            record.parseTextAsTuple(line.mid(int(qstrlen("=library-loaded,"))));
            records << record;
        }
        return line.startsWith("*stopped");
    });
    return records;
}

// Tells whether someone sat blocked reading the FIFO once a long while has
// passed, and lets that reader go with an end of file.
class BlockedReaderProbe
{
public:
    // The thread starts at once and its ten seconds count from here, so the probe has to be
    // created before the call that might block.
    explicit BlockedReaderProbe(const QString &fifo)
        : m_fifo(QFile::encodeName(fifo))
        , m_thread([this] { watch(); })
    {}
    // Joins the thread if the test left early, since destroying a joinable std::thread ends the
    // process. After an explicit release() the second call finds nothing to join.
    ~BlockedReaderProbe() { release(); }

    // True when a reader was found waiting.
    bool release()
    {
        {
            // The flag changes under the mutex so that watch() cannot miss the notification
            // between testing the flag and going to sleep.
            const std::lock_guard<std::mutex> locker(m_mutex);
            m_released = true;
            m_changed.notify_all();
        }
        // The lock has been given up by now. watch() needs the mutex to return from its wait, so
        // joining while holding it would deadlock.
        if (m_thread.joinable())
            m_thread.join();
        // The thread has ended, so nothing else writes this flag and it can be read without the
        // lock.
        return m_readerWaited;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        // True means release() came in time, and the FIFO is then left untouched; a normal run
        // does not sit out the ten seconds. False means the time passed without a release, so the
        // testing thread may be stuck.
        if (m_changed.wait_for(locker, std::chrono::seconds(10), [this] { return m_released; }))
            return;
        // A non-blocking writer opens only while a reader holds the FIFO.
        const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
        // With no reader the open fails and m_readerWaited stays false. With one, the open lets
        // the reader's own open complete, and the close that follows gives it the end of file.
        if (fd >= 0) {
            m_readerWaited = true;
            ::close(fd);
        }
    }

    const QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    bool m_readerWaited = false;
    // Declared last because members are initialised in declaration order: the path, mutex,
    // condition variable and flags must exist before the thread starts using them.
    std::thread m_thread;
};

} // namespace

// Each test function builds its own handler, so rows do not carry over from one test to the next.
class tst_ModulesHandler : public QObject
{
    Q_OBJECT

private slots:
    void debugInformation_data();
    void debugInformation();
    void debugLinkToolTipIsEscaped_data();
    void debugLinkToolTipIsEscaped();
    void sameModuleTwiceKeepsOneRow();
    void bulkRefreshRemovesUnreported();
    void addressesAndSymbolsRead();
    void changedFileIsReadAgain();
    void specialFileIsNotRead();
    void realGdbLibraries();
};

void tst_ModulesHandler::debugInformation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("toolTip");

    // This file has a build id as well as a debug link, as debugInformation() checks, and the link
    // decides the type shown.
    QTest::newRow("libc") << QString::fromLatin1(libc) << "debuglnk"
                          << "This module does not contain debug information itself, but "
                             "contains a reference to external debug information.";
    QTest::newRow("-g program") << QString::fromLatin1(VORTANE_GDBFIXTURE) << "Plain"
                                << "This module contains debug information.\nStepping into the "
                                   "module or setting breakpoints by file and line is expected "
                                   "to work.";
    QTest::newRow("missing") << "/nowhere/libgone.so" << "Unknown"
                             << "It is unknown whether this module contains debug information.\n"
                                "Use \"Examine Symbols\" from the context menu to initiate a "
                                "check.";
    // A source file exists and can be read but has no ELF header. It must end up as "Unknown",
    // just like the missing file above, and still get its row.
    QTest::newRow("not ELF") << QString::fromLatin1(VORTANE_GDBFIXTURE_SOURCE) << "Unknown"
                             << "It is unknown whether this module contains debug information.\n"
                                "Use \"Examine Symbols\" from the context menu to initiate a "
                                "check.";
}

void tst_ModulesHandler::debugInformation()
{
    QFETCH(QString, path);
    QFETCH(QString, type);
    QFETCH(QString, toolTip);

    ModulesHandler handler;
    // The tester follows the model's signals and reports broken model rules as test failures, so
    // it is attached before the first row is added.
    QAbstractItemModelTester tester(handler.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.updateModule(makeModule(path));
    QCOMPARE(handler.model()->rowCount(), 1);
    QCOMPARE(text(handler, path, 3), type);
    QCOMPARE(text(handler, path, 3, Qt::ToolTipRole), toolTip);
    QCOMPARE(text(handler, path, 0), QFileInfo(path).fileName());
    // The build id and the debug link, run together.
    const Utils::ElfData elf = handler.modules().first().elfData;
    // The expected tip is built from the handler's own ELF data, with nothing between the parts:
    // build id "12ab" and link "x.debug" give "Build Id: 12abDebug Link: x.debug". If both are
    // empty, the tip must be empty too.
    QString linkTip;
    if (!elf.buildId.isEmpty())
        linkTip += "Build Id: " + QString::fromLatin1(elf.buildId);
    if (!elf.debugLink.isEmpty())
        linkTip += "Debug Link: " + QString::fromLatin1(elf.debugLink);
    QCOMPARE(text(handler, path, 1, Qt::ToolTipRole), linkTip);
    // Without this, the comparison above would also pass for libc if both the data and the tip
    // were empty.
    if (type == "debuglnk")
        QVERIFY(linkTip.startsWith("Build Id: ") && linkTip.contains(".debug"));
}

void tst_ModulesHandler::debugLinkToolTipIsEscaped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("markup") << "a<b>&.debug" << "a&lt;b&gt;&amp;.debug";
    // This name has no angle brackets, so nothing in it looks like a tag. The tip must still count
    // as rich text, or the user would read a literal "&amp;".
    QTest::newRow("ampersand-only") << "a&b.debug" << "a&amp;b.debug";
}

void tst_ModulesHandler::debugLinkToolTipIsEscaped()
{
    QFETCH(QString, name);
    QFETCH(QString, escaped);
    const QString objcopy = QStandardPaths::findExecutable(QLatin1String("objcopy"));
    VORTANE_REQUIRE_TOOL(!objcopy.isEmpty(), "objcopy");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // objcopy reads the linked file to compute its checksum, so the file must exist before the
    // call. Its content does not matter; one byte will do.
    const QString debugFile = dir.filePath(name);
    QFile debug(debugFile);
    QVERIFY(debug.open(QIODevice::WriteOnly));
    debug.write("x");
    debug.close();
    const QString stripped = dir.filePath(QLatin1String("stripped"));
    QProcess process;
    // The arguments go to objcopy as a list with no shell between, so "<", ">" and "&" in the file
    // name arrive unchanged.
    process.start(objcopy, {QLatin1String("--strip-debug"),
                            QLatin1String("--add-gnu-debuglink=") + debugFile,
                            QLatin1String(VORTANE_GDBFIXTURE), stripped});
    // This is also false when the process could not start, so the exit code is looked at only
    // after a real run.
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);

    ModulesHandler handler;
    handler.updateModule(makeModule(stripped));
    const QString tip = text(handler, stripped, 1, Qt::ToolTipRole);
    QVERIFY2(tip.contains(QLatin1String("Debug Link: ") + escaped), qPrintable(tip));
    // Taken for rich text, so the entities show as the characters they stand for.
    QVERIFY2(Qt::mightBeRichText(tip), qPrintable(tip));
    // The ELF section holds the bare file name without its directory, and the handler keeps it
    // raw; only the tool tip is escaped.
    QCOMPARE(QString::fromLatin1(handler.modules().first().elfData.debugLink), name);
    QVERIFY(text(handler, stripped, 3) == "debuglnk" || text(handler, stripped, 3) == "buildid");
}

void tst_ModulesHandler::sameModuleTwiceKeepsOneRow()
{
    ModulesHandler handler;
    QAbstractItemModelTester tester(handler.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(sourceModel(handler)->objectName(), QLatin1String("ModulesModel"));
    QCOMPARE(handler.model()->objectName(), QLatin1String("ModulesProxyModel"));
    QCOMPARE(handler.model()->headerData(0, Qt::Horizontal).toString(),
             QLatin1String("Module Name        "));
    QCOMPARE(handler.model()->headerData(5, Qt::Horizontal).toString(),
             QLatin1String("End Address        "));

    // The five calls from here leave three rows: libc, /nowhere/a.so and LIBC. The second libc
    // call updates its row, and the empty module adds none.
    handler.updateModule(makeModule(QString::fromLatin1(libc), 0x1000, 0x2000));
    handler.updateModule(makeModule(QLatin1String("/nowhere/a.so")));
    // Same path, but another name and other addresses. For a module with a real file the path
    // alone decides the row, so this must replace the first entry's data.
    Module again = makeModule(QString::fromLatin1(libc), 0x3000, 0x4000);
    again.moduleName = QLatin1String("renamed");
    handler.updateModule(again);
    // Only the exact path is the same module.
    handler.updateModule(makeModule(QLatin1String("/lib/x86_64-linux-gnu/LIBC.so.6")));
    handler.updateModule(Module()); // no path: ignored
    QCOMPARE(handler.model()->rowCount(), 3);

    // Modules without a file share a stand-in path; each name is a row.
    Module builtin;
    builtin.modulePath = QLatin1String("(builtin)");
    // "sys" comes twice but makes one row, so the count goes from 3 to 5.
    for (const char *name : {"sys", "_io", "sys"}) {
        builtin.moduleName = QLatin1String(name);
        handler.updateModule(builtin);
    }
    QCOMPARE(handler.model()->rowCount(), 5);
    handler.beginUpdateAll();
    // Every module but "_io" is reported again. Only that row goes, from 5 to 4, although "sys"
    // has the same path: the refresh must tell the two apart by name.
    for (const Module &module : handler.modules()) {
        if (module.moduleName != QLatin1String("_io"))
            handler.updateModule(module);
    }
    handler.endUpdateAll();
    QCOMPARE(handler.model()->rowCount(), 4);
    builtin.moduleName = QLatin1String("_io");
    // This brings "_io" back as a fifth row. The refresh that follows reports nothing else, so the
    // other four are removed, including "sys" under the shared path.
    handler.updateModule(builtin);
    handler.beginUpdateAll();
    handler.updateModule(builtin);
    handler.endUpdateAll();
    QCOMPARE(handler.model()->rowCount(), 1);
    // Starts over with an empty table so that the contents can be checked, not just the number of
    // rows.
    handler.removeAll();
    handler.updateModule(makeModule(QString::fromLatin1(libc), 0x1000, 0x2000));
    handler.updateModule(makeModule(QLatin1String("/nowhere/a.so")));
    handler.updateModule(again);
    handler.updateModule(makeModule(QLatin1String("/lib/x86_64-linux-gnu/LIBC.so.6")));

    QCOMPARE(handler.model()->rowCount(), 3);
    QCOMPARE(text(handler, QString::fromLatin1(libc), 0), QLatin1String("renamed"));
    QCOMPARE(text(handler, QString::fromLatin1(libc), 4), QLatin1String("0x3000"));
    QCOMPARE(text(handler, QString::fromLatin1(libc), 3), QLatin1String("debuglnk"));
    // modules() lists the newest row first. libc was added first and so comes last, which also
    // shows that updating a row does not move it.
    const Modules modules = handler.modules();
    QCOMPARE(modules.size(), 3);
    QCOMPARE(modules.first().modulePath, QLatin1String("/lib/x86_64-linux-gnu/LIBC.so.6"));
    QCOMPARE(modules.last().modulePath, QString::fromLatin1(libc));

    handler.removeAll();
    QCOMPARE(handler.model()->rowCount(), 0);
    // A path known before removeAll() must be accepted as a new row, so no trace of the old one
    // may remain in the handler's bookkeeping.
    handler.updateModule(makeModule(QString::fromLatin1(libc)));
    QCOMPARE(handler.model()->rowCount(), 1);
}

void tst_ModulesHandler::bulkRefreshRemovesUnreported()
{
    ModulesHandler handler;
    QAbstractItemModelTester tester(handler.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char *path : {"/a.so", "/b.so", "/c.so", "/d.so"})
        handler.updateModule(makeModule(QLatin1String(path)));
    // Four rows go in. The refresh reports b and d again and e for the first time, so a and c
    // disappear when it ends.
    handler.beginUpdateAll();
    handler.updateModule(makeModule(QLatin1String("/b.so"), 0x10));
    handler.updateModule(makeModule(QLatin1String("/e.so")));
    handler.updateModule(makeModule(QLatin1String("/d.so")));
    handler.endUpdateAll();

    QStringList paths;
    // modules() runs from newest to oldest, so prepending restores row order. The result is b, d,
    // e although e was reported before d: kept rows stay in place and new ones go to the end.
    for (const Module &module : handler.modules())
        paths.prepend(module.modulePath);
    QCOMPARE(paths, QStringList({"/b.so", "/d.so", "/e.so"}));
    QCOMPARE(text(handler, QLatin1String("/b.so"), 4), QLatin1String("0x10"));

    // A row gone in a refresh comes back as a new one.
    handler.beginUpdateAll();
    handler.updateModule(makeModule(QLatin1String("/a.so")));
    handler.endUpdateAll();
    // Only a was reported this time, so b, d and e are gone.
    QCOMPARE(handler.model()->rowCount(), 1);
    QCOMPARE(handler.modules().first().modulePath, QLatin1String("/a.so"));
}

void tst_ModulesHandler::addressesAndSymbolsRead()
{
    ModulesHandler handler;
    Module module = makeModule(QLatin1String("/x.so"));
    handler.updateModule(module);
    // Both addresses are 0 here, yet the columns differ: an unknown start is left blank, an
    // unknown end is spelled out.
    QCOMPARE(text(handler, module.modulePath, 4), QString());
    QCOMPARE(text(handler, module.modulePath, 5), QLatin1String("<unknown>"));
    QCOMPARE(text(handler, module.modulePath, 2), QLatin1String("Unknown"));

    // These addresses need more than 32 bits, so cutting them to a smaller integer on the way to
    // the table would show.
    module.startAddress = 0x7f00aa000000;
    module.endAddress = 0x7f00ab00ffff;
    module.symbolsRead = Module::ReadOk;
    handler.updateModule(module);
    QCOMPARE(text(handler, module.modulePath, 4), QLatin1String("0x7f00aa000000"));
    QCOMPARE(text(handler, module.modulePath, 5), QLatin1String("0x7f00ab00ffff"));
    QCOMPARE(text(handler, module.modulePath, 2), QLatin1String("Yes"));
    module.symbolsRead = Module::ReadFailed;
    handler.updateModule(module);
    QCOMPARE(text(handler, module.modulePath, 2), QLatin1String("No"));
    // A number with no text of its own must give no data. isValid() is used because text() would
    // return an empty string either way.
    module.symbolsRead = Module::SymbolReadState(5);
    handler.updateModule(module);
    QVERIFY(!sourceModel(handler)->index(0, 2).data().isValid());
    // No tool tips where the table has none.
    QVERIFY(!sourceModel(handler)->index(0, 0).data(Qt::ToolTipRole).isValid());
    QVERIFY(!sourceModel(handler)->index(0, 4).data(Qt::ToolTipRole).isValid());
}

void tst_ModulesHandler::changedFileIsReadAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String("libchanging.so"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not an ELF file");
    file.close();

    ModulesHandler handler;
    handler.updateModule(makeModule(path));
    QCOMPARE(text(handler, path, 3), QLatin1String("Unknown"));
    // The file has not changed since the last update, so the answer must stay the same.
    handler.updateModule(makeModule(path));
    QCOMPARE(text(handler, path, 3), QLatin1String("Unknown"));

    // QFile::copy() does not overwrite an existing file, so the old one has to go first.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(QLatin1String(VORTANE_GDBFIXTURE), path));
    // Path, name and addresses equal those of the earlier calls; only the file differs. The type
    // must go from "Unknown" to "Plain", so a result remembered for the path alone would fail
    // here.
    handler.updateModule(makeModule(path));
    QCOMPARE(text(handler, path, 3), QLatin1String("Plain"));
    // Another handler sees the same data.
    ModulesHandler other;
    other.updateModule(makeModule(path));
    QCOMPARE(text(other, path, 3), QLatin1String("Plain"));
}

// A debugger reports whatever path the program names; a FIFO there must not
// stop the IDE waiting for a writer, nor a device feed it without end.
void tst_ModulesHandler::specialFileIsNotRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QLatin1String("libfifo.so"));
    // Mode 0600 gives the owner read and write access, so neither a reader nor the probe's writer
    // is turned away by permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    ModulesHandler handler;
    // The probe must be running before updateModule(), because a blocked call would never get as
    // far as starting it.
    BlockedReaderProbe probe(fifo);
    handler.updateModule(makeModule(fifo, 0x1000, 0x2000));
    // Had the update blocked, the probe would have freed it after ten seconds, so the test fails
    // here instead of hanging.
    QVERIFY2(!probe.release(), "the module file was read as a FIFO");
    QCOMPARE(text(handler, fifo, 3), QLatin1String("Unknown"));
    // Not reading the file affects only the debug information; the module still has its row and
    // its addresses.
    QCOMPARE(text(handler, fifo, 4), QLatin1String("0x1000"));

    const QString zero = QLatin1String("/dev/zero");
    handler.updateModule(makeModule(zero));
    QCOMPARE(text(handler, zero, 3), QLatin1String("Unknown"));
    QCOMPARE(handler.model()->rowCount(), 2);
}

void tst_ModulesHandler::realGdbLibraries()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("gdb")).isEmpty(), "gdb");
    const QList<GdbMi> records = librariesLoaded();
    // A dynamically linked program brings in at least the loader and the C library.
    QVERIFY(records.size() >= 2);

    ModulesHandler handler;
    QAbstractItemModelTester tester(handler.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.beginUpdateAll();
    for (const GdbMi &record : records) {
        Module module;
        module.modulePath = record["target-name"].toUtf8();
        module.hostPath = record["host-name"].toUtf8();
        module.moduleName = QFileInfo(module.modulePath).fileName();
        // Symbols that are not loaded count as an unknown state here, not as a failed read.
        module.symbolsRead = record["symbols-loaded"].toInt() ? Module::ReadOk
                                                              : Module::UnknownReadState;
        const GdbMi &ranges = record["ranges"];
        // Only the first range is used. A record without ranges leaves the module's default
        // addresses in place.
        if (ranges.childCount() > 0) {
            module.startAddress = ranges.childAt(0)["from"].toAddress();
            module.endAddress = ranges.childAt(0)["to"].toAddress();
        }
        handler.updateModule(module);
    }
    handler.endUpdateAll();
    // Equal counts mean that no two records were merged into one row and none was dropped for want
    // of a path.
    QCOMPARE(handler.model()->rowCount(), records.size());

    int libcRow = -1;
    QAbstractItemModel *model = sourceModel(handler);
    for (int row = 0; row < model->rowCount(); ++row) {
        // Found by name and not by path, since the directory depends on what gdb reports.
        if (model->index(row, 0).data().toString() == QLatin1String("libc.so.6"))
            libcRow = row;
    }
    QVERIFY(libcRow >= 0);
    QCOMPARE(model->index(libcRow, 3).data().toString(), QLatin1String("debuglnk"));
    // Linux on x86-64 normally maps shared libraries near the top of the user address range, which
    // is why both addresses start with 0x7f.
    QVERIFY(model->index(libcRow, 4).data().toString().startsWith(QLatin1String("0x7f")));
    QVERIFY(model->index(libcRow, 5).data().toString().startsWith(QLatin1String("0x7f")));
}

// The handler and its models need no widgets, so a core application is enough and no display is
// required.
QTEST_GUILESS_MAIN(tst_ModulesHandler)

#include "tst_moduleshandler.moc"
