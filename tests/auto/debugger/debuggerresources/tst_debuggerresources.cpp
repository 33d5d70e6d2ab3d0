/*
 * Checks that the resources compiled into the debugger and the plugins next to it can be reached
 * at run time and hold what is expected, and that two debugger option pages behave as the options
 * dialog needs. Qt Test calls the private slots in declaration order, after `initTestCase()` has
 * registered the resource bundles that the later slots read through `:/` paths. A slot with a
 * `_data` partner runs once per row of that partner's table, fetching the columns by name. The
 * slots pass no results to each other, but the resource registration and the MIME database are
 * process-wide state.
 */
#include <debugger/commonoptionspage.h>
#include <debugger/debuggeractions.h>
#include <debugger/localsandexpressionsoptionspage.h>

#include <utils/mimetypes/mimedatabase.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

using namespace Debugger::Internal;

// The plugins are static libraries: their bundles are only linked in when
// something names them.
static void initResources()
{
    // Each name must match the base name of a linked .qrc file, otherwise the program does not
    // link. The macro declares an external function where it is used, so this has to stay a free
    // function outside any namespace.
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(projectexplorer);
    Q_INIT_RESOURCE(debugger);
    Q_INIT_RESOURCE(debuggercdbextension);
}

class tst_DebuggerResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void images_data();
    void images();
    void fileLists_data();
    void fileLists();
    void mimeTypes();
    void optionPages_data();
    void optionPages();
    void optionPageWidgetLifetime();
    void breakAtFunctionTexts();
};

void tst_DebuggerResources::initTestCase()
{
    // Comes first so that any settings or cache path asked for later points to Qt's test locations
    // and the user's own files stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    initResources();
}

void tst_DebuggerResources::images_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");

    const struct { const char *name; int size; } debuggerImages[] = {
        {"breakpoint_16.png", 16}, {"breakpoint_24.png", 24},
        {"breakpoint_disabled_16.png", 16}, {"breakpoint_disabled_24.png", 24},
        {"breakpoint_disabled_32.png", 32}, {"breakpoint_pending_16.png", 16},
        {"breakpoint_pending_24.png", 24}, {"category_debug.png", 24},
        {"debugger_breakpoints.png", 16}, {"debugger_continue.png", 32},
        {"debugger_continue_small.png", 16}, {"debugger_empty_14.png", 14},
        {"debugger_interrupt.png", 32}, {"debugger_restart.png", 32},
        {"debugger_restart_small.png", 16}, {"debugger_reversemode_16.png", 16},
        {"debugger_singleinstructionmode.png", 16}, {"debugger_snapshot_small.png", 16},
        {"debugger_start.png", 32}, {"debugger_start_small.png", 16},
        {"debugger_stepinto_small.png", 16}, {"debugger_steponeproc_small.png", 16},
        {"debugger_stepout_small.png", 16}, {"debugger_stepover_small.png", 16},
        {"debugger_stepoverproc_small.png", 16}, {"debugger_stop.png", 32},
        {"debugger_stop_small.png", 16}, {"location_16.png", 16}, {"location_24.png", 24},
        {"mode_debug.png", 32}, {"mode_debug@2x.png", 64}, {"pin.xpm", 12},
        {"tracepoint.png", 16}, {"watchpoint.png", 16},
        {"qml/app-on-top.png", 16}, {"qml/apply-on-save.png", 16},
        {"qml/select.png", 16}, {"qml/zoom.png", 16},
    };
    for (const auto &image : debuggerImages) {
        const QString path = QLatin1String(":/debugger/images/") + QLatin1String(image.name);
        QTest::newRow(image.name) << path << image.size;
    }
    QTest::newRow("core pause") << QString(":/core/images/pause.png") << 16;
    QTest::newRow("projectexplorer start") << QString(":/projectexplorer/images/debugger_start.png") << 32;
    QTest::newRow("projectexplorer start small")
        << QString(":/projectexplorer/images/debugger_start_small.png") << 16;
}

void tst_DebuggerResources::images()
{
    QFETCH(QString, path);
    QFETCH(int, size);

    // A missing resource and an undecodable file both give a null image, so this one check covers
    // both.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    // An image that is all transparent must be the empty one.
    if (!path.endsWith("debugger_empty_14.png")) {
        bool painted = false;
        // Both loop conditions test `painted`, so the scan ends at the first pixel that is not
        // fully transparent. An image without an alpha channel passes at pixel (0, 0), since its
        // alpha reads as 255.
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(painted, qPrintable(path));
    }
}

void tst_DebuggerResources::fileLists_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("expected");

    // The order matters here: it is compared with the order of the lines in `filelist.txt`, which
    // is not alphabetical. A script added to or removed from the folder needs a change both there
    // and here.
    QTest::newRow("python") << QString(":/debugger/python")
        << QStringList{":/debugger/python/boosttypes.py", ":/debugger/python/dumper.py",
                       ":/debugger/python/lldbbridge.py", ":/debugger/python/pdbbridge.py",
                       ":/debugger/python/qttypes.py", ":/debugger/python/orbelintypes.py",
                       ":/debugger/python/gdbbridge.py", ":/debugger/python/misctypes.py",
                       ":/debugger/python/personaltypes.py", ":/debugger/python/stdtypes.py",
                       ":/debugger/python/lldbformatter.py"};
    QTest::newRow("cdb extension") << QString(":/debugger/cdb/extension")
        << QStringList{":/debugger/cdb/extension/orbelincdbext32.dll",
                       ":/debugger/cdb/extension/orbelincdbext64.dll"};
}

void tst_DebuggerResources::fileLists()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, expected);

    QFile list(folder + "/filelist.txt");
    QVERIFY(list.open(QIODevice::ReadOnly));
    QStringList listed;
    for (const QByteArray &line : list.readAll().split('\n')) {
        // Trimming drops a carriage return left by Windows line endings. A newline at the end of
        // the file yields one last empty piece, which is skipped below.
        const QString entry = QString::fromLatin1(line.trimmed());
        if (!entry.isEmpty())
            listed.append(entry);
    }
    // Must run before `listed` is sorted further down, as this is the check that sees the order of
    // the entries.
    QCOMPARE(listed, expected);

    // Every listed file exists with some content, and nothing else in the
    // folder is left unlisted.
    for (const QString &entry : listed) {
        QFile file(entry);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(entry));
        QVERIFY2(file.size() > 0, qPrintable(entry));
    }
    QStringList present;
    // Without the subdirectories flag only files directly in the folder are visited. The paths
    // come back with the folder in front, the same form as the list entries.
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith("/filelist.txt"))
            present.append(path);
    }
    // The iterator promises no particular order, so both sides are sorted and compared as sets of
    // paths.
    present.sort();
    listed.sort();
    QCOMPARE(present, listed);
}

void tst_DebuggerResources::mimeTypes()
{
    QVERIFY(QFile::exists(":/debugger/Debugger.mimetypes.xml"));
    // Has to come before the lookups, which would otherwise not know the types defined in this XML
    // file.
    Utils::MimeDatabase::addMimeTypes(":/debugger/Debugger.mimetypes.xml");
    Utils::MimeDatabase mdb;

    const Utils::MimeType asm_ = mdb.mimeTypeForName("text/x-asm");
    QVERIFY(asm_.isValid());
    QCOMPARE(asm_.comment(), QString("Assembler"));
    QCOMPARE(asm_.parentMimeTypes(), QStringList("text/plain"));
    QCOMPARE(asm_.globPatterns(), QStringList("*.asm"));

    const Utils::MimeType generic = mdb.mimeTypeForName("text/x-orbelin-generic-asm");
    QVERIFY(generic.isValid());
    QCOMPARE(generic.comment(), QString("Orbelin Generic Assembler"));
    QCOMPARE(generic.parentMimeTypes(), QStringList("text/x-asm"));
    QCOMPARE(generic.globPatterns(), QStringList("*.asm"));
    // Inheritance is followed through several levels: generic assembler to `text/x-asm` to
    // `text/plain`.
    QVERIFY(generic.inherits("text/plain"));

    // Matches by name alone, so no `start.asm` has to exist. Both types claim `*.asm`;
    // `inherits()` is also true for the type itself, so either result passes.
    const Utils::MimeType byName = mdb.mimeTypeForFile("start.asm", Utils::MimeDatabase::MatchExtension);
    QVERIFY(byName.inherits("text/x-asm"));
}

void tst_DebuggerResources::optionPages_data()
{
    QTest::addColumn<bool>("common");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("displayName");

    QTest::newRow("general") << true << "A.Debugger.General" << "General";
    // The doubled ampersand is part of the raw string; Qt shows it as a single one where a lone
    // `&` would mark a shortcut key.
    QTest::newRow("locals") << false << "Z.Debugger.LocalsAndExpressions" << "Locals && Expressions";
}

void tst_DebuggerResources::optionPages()
{
    QFETCH(bool, common);
    QFETCH(QString, id);
    QFETCH(QString, displayName);

    QScopedPointer<Core::IOptionsPage> page;
    if (common)
        page.reset(new CommonOptionsPage(QSharedPointer<SourcePathMappingOptions>::create()));
    else
        page.reset(new LocalsAndExpressionsOptionsPage);

    QCOMPARE(page->id().toString(), id);
    QCOMPARE(page->displayName(), displayName);
    QCOMPARE(page->category().toString(), QString("O.Debugger"));
    QCOMPARE(page->displayCategory(), QString("Debugger"));
    const QIcon icon = page->categoryIcon();
    QVERIFY(!icon.isNull());
    // `pixmap()` may return something smaller than requested, so an exact match shows that the
    // icon really offers 24 pixels.
    QCOMPARE(icon.pixmap(24, 24).size(), QSize(24, 24));
}

void tst_DebuggerResources::optionPageWidgetLifetime()
{
    CommonOptionsPage common(QSharedPointer<SourcePathMappingOptions>::create());
    LocalsAndExpressionsOptionsPage locals;
    // The casts give both list elements one type, without which the loop could not deduce the type
    // of the braced list.
    for (Core::IOptionsPage *page : {static_cast<Core::IOptionsPage *>(&common),
                                     static_cast<Core::IOptionsPage *>(&locals)}) {
        // `QPointer` turns null once its widget is destroyed, which makes the deletion visible
        // without touching freed memory. The page must return the same widget until `finish()`,
        // delete it there at once, since no event loop runs in between, and build a new one on the
        // next request.
        QPointer<QWidget> first = page->widget();
        QVERIFY(first);
        QCOMPARE(page->widget(), first.data());
        page->finish();
        QVERIFY(first.isNull());
        QPointer<QWidget> second = page->widget();
        QVERIFY(second);
        page->finish();
        QVERIFY(second.isNull());
        // Closing the dialog again without showing the page is harmless.
        page->finish();
    }
}

void tst_DebuggerResources::breakAtFunctionTexts()
{
    QCOMPARE(CommonOptionsPage::msgBreakAtFunction("abort"), QString("Stop when abort() is called"));
    QCOMPARE(CommonOptionsPage::msgBreakAtFunctionToolTip("qFatal"),
             QString("<html><head/><body>Always adds a breakpoint on the <i>qFatal()</i> "
                     "function.</body></html>"));
    // The optional hint is added after a line break inside the body; without one, as with `qFatal`
    // above, no `<br>` appears.
    QCOMPARE(CommonOptionsPage::msgBreakAtFunctionToolTip("CrtDbgReport", "Only with CDB."),
             QString("<html><head/><body>Always adds a breakpoint on the <i>CrtDbgReport()</i> "
                     "function.<br>Only with CDB.</body></html>"));
}

// Supplies `main()` with the application object that the widgets and pixmaps above need. The moc
// output is included after it because the `Q_OBJECT` class is declared in a source file, not a
// header.
QTEST_MAIN(tst_DebuggerResources)

#include "tst_debuggerresources.moc"
