/*
 * Operates a ModulesTreeView in the running host through its context menu and the Return key, and
 * checks which engine operations follow. The engine debugs nothing: its overrides append each
 * request to a list of calls that the tests compare. init() gives it two modules and makes it
 * current; a test then calls showView(), finds a point with rowOf() or emptySpace(), and opens the
 * menu there. Requests go to the engine that is current in dd, which need not be the one whose
 * model is shown.
 */
#include <debugger/debuggercapabilities.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/moduleshandler.h>
#include <debugger/modulestreeview.h>

#include <testlib/contextmenu.h>
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <QDockWidget>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::useContextMenu;

namespace {

const unsigned AllCapabilities = 0xFFFFFFFFu;

const char libcPath[] = "/lib/libc.so.6";
// Markup and a mnemonic marker in the name, a blank in the path.
const char oddName[] = "a<b>&c.so";
const char oddPath[] = "/opt/x y/a<b>&c.so";

// Notes the module operations with the path they carry; on request it
// answers a sections request as a real engine does.
class ModulesTestEngine : public TestLib::DebuggerTestEngine
{
public:
    using DebuggerTestEngine::DebuggerTestEngine;

    void inspectModules() override { calls << "inspectModules"; }
    void loadAllSymbols() override { calls << "loadAllSymbols"; }
    void loadSymbols(const QString &path) override { calls << "loadSymbols " + path; }
    void requestModuleSymbols(const QString &path) override
    {
        calls << "requestModuleSymbols " + path;
    }
    void requestSectionsOfModule(const QString &path) override
    {
        calls << "requestSectionsOfModule " + path;
        // Off by default, so that a sections request is merely noted. When set, the single section
        // row is enough to make the sections dock appear in the main window.
        if (answerSections)
            showModuleSections(path, {{"0x0", "0x10", "0x1000", ".text", "AX"}});
    }
    void gotoLocation(const Location &location) override
    {
        // Line and address are recorded too, so a test can tell that a file is opened without a
        // position: line -1 and address 0.
        calls << QString("gotoLocation %1 line %2 address %3")
                     .arg(location.fileName())
                     .arg(location.lineNumber())
                     .arg(location.address());
    }

    bool answerSections = false;
};

Module makeModule(const QString &name, const QString &path)
{
    Module module;
    module.moduleName = name;
    module.modulePath = path;
    return module;
}

} // namespace

class tst_ModulesView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntries_data();
    void menuEntries();
    void entriesCallTheCurrentEngine_data();
    void entriesCallTheCurrentEngine();
    void activationEditsTheModuleFile();
    void dependenciesGetThePathAsOneArgument();
    void markupInNamesIsShownAsItIs();

private:
    void showView(QAbstractItemModel *model);
    QPoint rowOf(const QString &path) const;
    QPoint emptySpace() const;

    // init() builds these afresh before each test function and each data row, and cleanup() takes
    // them down again.
    std::unique_ptr<ModulesTestEngine> m_engine;
    std::unique_ptr<ModulesTreeView> m_view;
    std::unique_ptr<QStandardItemModel> m_pathless;
};

void tst_ModulesView::initTestCase()
{
    QVERIFY(dd);
    // The tests need the main window: sections docks are added to it, and cleanup() searches it
    // for them.
    dd->ensureDebugWindow();
    QVERIFY(dd->m_mainWindow);
}

void tst_ModulesView::init()
{
    m_engine = std::make_unique<ModulesTestEngine>(DebuggerRunParameters(), AllCapabilities);
    m_engine->setState(InferiorStopOk, true);
    ModulesHandler *handler = m_engine->modulesHandler();
    handler->updateModule(makeModule("libc.so.6", libcPath));
    handler->updateModule(makeModule(oddName, oddPath));
    dd->switchToEngine(m_engine.get());

    // The engines' model drops modules without a path; other models may not.
    m_pathless = std::make_unique<QStandardItemModel>(1, 2);
    // Only column 0 gets a value. Column 1, where the view's models keep the path, stays empty.
    m_pathless->setData(m_pathless->index(0, 0), "vdso");
}

void tst_ModulesView::cleanup()
{
    // Order matters: the view goes first because it uses the engine's model, then dd lets go of
    // the engine, and only then is the engine deleted.
    m_view.reset();
    dd->switchToEngine(nullptr);
    m_engine.reset();
    m_pathless.reset();
    // These docks belong to the main window and outlive the engine, so a later test could find an
    // old one. findChildren() returns its own list, so deleting docks does not disturb the loop.
    for (QDockWidget *dock : dd->m_mainWindow->findChildren<QDockWidget *>()) {
        if (dock->objectName().startsWith("Sections."))
            delete dock;
    }
}

void tst_ModulesView::showView(QAbstractItemModel *model)
{
    m_view = std::make_unique<ModulesTreeView>();
    m_view->setModel(model);
    m_view->resize(600, 300);
    m_view->show();
    // Row rectangles and menu positions are only meaningful once the window is on screen and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// The view sorts, so rows are found by their path.
QPoint tst_ModulesView::rowOf(const QString &path) const
{
    QAbstractItemModel *model = m_view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 1);
        // The path is matched in column 1, but the point returned is the centre of the name cell
        // in the same row.
        if (index.data().toString() == path)
            return m_view->visualRect(index.sibling(row, 0)).center();
    }
    // The null point returned next is the viewport's top left corner, which may well lie on some
    // other row; the warning explains the odd result that follows.
    qWarning("no row for %s", qPrintable(path));
    return QPoint();
}

QPoint tst_ModulesView::emptySpace() const
{
    // Five pixels in from the left and bottom edges. A viewport 280 high gives (5, 275), far below
    // the two rows that init() adds.
    return QPoint(5, m_view->viewport()->height() - 5);
}

// Each row gives the engine's capabilities and state, where the menu is opened, and the entries
// expected in order. A leading "-" marks a disabled entry and "--" a separator.
void tst_ModulesView::menuEntries_data()
{
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("where"); // a module path, "empty" or "pathless"
    QTest::addColumn<QStringList>("expected");

    const QString onLibc = libcPath;
    const QStringList tail = {"--", "Configure Debugger..."};
    const QStringList libcEntries = {
        "Update Module List", "Show Dependencies of \"libc.so.6\"",
        "Load Symbols for All Modules", "Examine All Modules",
        "Load Symbols for Module \"libc.so.6\"", "Edit File \"libc.so.6\"",
        "Show Symbols in File \"libc.so.6\"", "Show Sections in File \"libc.so.6\""};

    QTest::newRow("stopped") << AllCapabilities << int(InferiorStopOk) << onLibc
                             << libcEntries + tail;
    // A running program gets the same menu as a stopped one.
    QTest::newRow("running") << AllCapabilities << int(InferiorRunOk) << onLibc
                             << libcEntries + tail;
    // Without debugger actions only the whole-list operations are off.
    QTest::newRow("stopping")
        << AllCapabilities << int(InferiorStopRequested) << onLibc
        << QStringList({"-Update Module List", "Show Dependencies of \"libc.so.6\"",
                        "-Load Symbols for All Modules", "-Examine All Modules",
                        "Load Symbols for Module \"libc.so.6\"", "Edit File \"libc.so.6\"",
                        "Show Symbols in File \"libc.so.6\"",
                        "Show Sections in File \"libc.so.6\""}) + tail;
    // Same result as while stopping: entries for a single module depend on capabilities and not on
    // the state.
    QTest::newRow("not-started")
        << AllCapabilities << int(DebuggerNotReady) << onLibc
        << QStringList({"-Update Module List", "Show Dependencies of \"libc.so.6\"",
                        "-Load Symbols for All Modules", "-Examine All Modules",
                        "Load Symbols for Module \"libc.so.6\"", "Edit File \"libc.so.6\"",
                        "Show Symbols in File \"libc.so.6\"",
                        "Show Sections in File \"libc.so.6\""}) + tail;
    // What stays enabled needs nothing from the debugger: showing dependencies and editing the
    // file. The next three rows add one capability each, which shows the entries it governs.
    QTest::newRow("no-capabilities")
        << 0u << int(InferiorStopOk) << onLibc
        << QStringList({"-Update Module List", "Show Dependencies of \"libc.so.6\"",
                        "-Load Symbols for All Modules", "-Examine All Modules",
                        "-Load Symbols for Module \"libc.so.6\"", "Edit File \"libc.so.6\"",
                        "-Show Symbols in File \"libc.so.6\"",
                        "-Show Sections in File \"libc.so.6\""}) + tail;
    // Compared with the row above, this capability enables only the list update.
    QTest::newRow("reload-only")
        << ReloadModuleCapability << int(InferiorStopOk) << onLibc
        << QStringList({"Update Module List", "Show Dependencies of \"libc.so.6\"",
                        "-Load Symbols for All Modules", "-Examine All Modules",
                        "-Load Symbols for Module \"libc.so.6\"", "Edit File \"libc.so.6\"",
                        "-Show Symbols in File \"libc.so.6\"",
                        "-Show Sections in File \"libc.so.6\""}) + tail;
    // Enables three entries: loading symbols for all modules, examining all modules, and loading
    // symbols for one.
    QTest::newRow("symbols-only")
        << ReloadModuleSymbolsCapability << int(InferiorStopOk) << onLibc
        << QStringList({"-Update Module List", "Show Dependencies of \"libc.so.6\"",
                        "Load Symbols for All Modules", "Examine All Modules",
                        "Load Symbols for Module \"libc.so.6\"", "Edit File \"libc.so.6\"",
                        "-Show Symbols in File \"libc.so.6\"",
                        "-Show Sections in File \"libc.so.6\""}) + tail;
    // Enables the last two entries, showing symbols and showing sections.
    QTest::newRow("unknown-symbols-only")
        << LoadUnknownSymbolsCapability << int(InferiorStopOk) << onLibc
        << QStringList({"-Update Module List", "Show Dependencies of \"libc.so.6\"",
                        "-Load Symbols for All Modules", "-Examine All Modules",
                        "-Load Symbols for Module \"libc.so.6\"", "Edit File \"libc.so.6\"",
                        "Show Symbols in File \"libc.so.6\"",
                        "Show Sections in File \"libc.so.6\""}) + tail;
    // With no row under the mouse the labels carry no file name, and the entries for a single
    // module are disabled despite full capabilities.
    QTest::newRow("empty-area")
        << AllCapabilities << int(InferiorStopOk) << "empty"
        << QStringList({"Update Module List", "-Show Dependencies",
                        "Load Symbols for All Modules", "Examine All Modules",
                        "-Load Symbols for Module", "-Edit File", "-Show Symbols",
                        "-Show Sections"}) + tail;
    // The name still appears in the labels, but without a path the dependencies entry is disabled.
    // The other entries keep their usual state.
    QTest::newRow("pathless")
        << AllCapabilities << int(InferiorStopOk) << "pathless"
        << QStringList({"Update Module List", "-Show Dependencies of \"vdso\"",
                        "Load Symbols for All Modules", "Examine All Modules",
                        "Load Symbols for Module \"vdso\"", "Edit File \"vdso\"",
                        "Show Symbols in File \"vdso\"", "Show Sections in File \"vdso\""})
               + tail;
}

void tst_ModulesView::menuEntries()
{
    QFETCH(unsigned, capabilities);
    QFETCH(int, state);
    QFETCH(QString, where);
    QFETCH(QStringList, expected);

    // Replaces what init() set. This has to come before the menu opens, since the entries are
    // expected to reflect the engine at that moment.
    m_engine->setCapabilities(capabilities);
    m_engine->setState(DebuggerState(state), true);
    const bool pathless = where == "pathless";
    showView(pathless ? static_cast<QAbstractItemModel *>(m_pathless.get())
                      : m_engine->modulesModel());
    const QPoint pos = where == "empty" ? emptySpace()
                     : pathless ? m_view->visualRect(m_pathless->index(0, 0)).center()
                                : rowOf(where);
    QCOMPARE(useContextMenu(m_view.get(), pos), expected);
    // No entry was chosen, so building the menu must not have asked the engine for anything.
    QCOMPARE(m_engine->calls, QStringList());
}

void tst_ModulesView::entriesCallTheCurrentEngine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("call");

    const QString path = libcPath;
    // ModulesTestEngine does not override reloadModules(), so this text has to come from its base
    // class.
    QTest::newRow("update") << "Update Module List" << "reloadModules";
    QTest::newRow("load-all") << "Load Symbols for All Modules" << "loadAllSymbols";
    QTest::newRow("examine") << "Examine All Modules" << "inspectModules";
    QTest::newRow("load-one") << "Load Symbols for Module \"libc.so.6\"" << "loadSymbols " + path;
    QTest::newRow("edit") << "Edit File \"libc.so.6\""
                          << "gotoLocation " + path + " line -1 address 0";
    QTest::newRow("symbols") << "Show Symbols in File \"libc.so.6\""
                             << "requestModuleSymbols " + path;
    QTest::newRow("sections") << "Show Sections in File \"libc.so.6\""
                              << "requestSectionsOfModule " + path;
}

void tst_ModulesView::entriesCallTheCurrentEngine()
{
    QFETCH(QString, entry);
    QFETCH(QString, call);

    showView(m_engine->modulesModel());
    // The view's model may still be another engine's; the current one is asked.
    ModulesTestEngine current(DebuggerRunParameters(), AllCapabilities);
    current.setState(InferiorStopOk, true);
    dd->switchToEngine(&current);
    // Drops whatever was noted while the view was shown and the engines switched, so that only the
    // menu entry counts.
    m_engine->calls.clear();

    useContextMenu(m_view.get(), rowOf(libcPath), entry);
    // Exactly one call on the current engine, and none on the engine whose model the view still
    // shows.
    QCOMPARE(current.calls, QStringList({call}));
    QCOMPARE(m_engine->calls, QStringList());
    // "current" is a local object, so dd must be pointed elsewhere before it goes out of scope.
    dd->switchToEngine(m_engine.get());
}

void tst_ModulesView::activationEditsTheModuleFile()
{
    showView(m_engine->modulesModel());
    QAbstractItemModel *model = m_view->model();
    // Whichever column is active, the file opened must come from the path column; using the
    // activated cell's own text would fail for columns 0 and 2.
    for (int column : {0, 1, 2}) {
        m_engine->calls.clear();
        QModelIndex index;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data().toString() == oddPath)
                index = model->index(row, column);
        }
        QVERIFY(index.isValid());
        m_view->setCurrentIndex(index);
        // Return makes an item view activate its current index, which is why the index is set
        // first.
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(m_engine->calls,
                 QStringList({QString("gotoLocation %1 line -1 address 0").arg(oddPath)}));
    }
}

void tst_ModulesView::dependenciesGetThePathAsOneArgument()
{
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    // The script has the name of the program that the menu entry starts, and its directory goes to
    // the front of PATH, so it runs in place of a real tool.
    const QString script = bin.filePath("depends");
    const QString argsFile = bin.filePath("args");
    {
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes the number of arguments and then one argument per line. The output goes to a
        // ".part" file that is renamed when complete, because the test waits for the file to exist
        // and must not read it half written.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \""
                   + argsFile.toLocal8Bit() + "\"\n");
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);

    showView(m_engine->modulesModel());
    useContextMenu(m_view.get(), rowOf(oddPath), "Show Dependencies of \"a<b>&c.so\"");
    // Restored before the checks below, since a failing check returns at once and would leave the
    // changed PATH to later tests.
    qputenv("PATH", oldPath);

    // The program runs on its own after the menu closes, so its output has to be waited for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argsFile), 20000);
    QFile file(argsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The path contains a blank. Passed whole, it gives "1" and then the path; split at the blank,
    // it would give "2" and two pieces.
    QCOMPARE(QString::fromLocal8Bit(file.readAll()), QString("1\n%1\n").arg(oddPath));
    QCOMPARE(m_engine->calls, QStringList());
}

void tst_ModulesView::markupInNamesIsShownAsItIs()
{
    // Makes the engine answer the sections request, so that there is a dock to examine at the end.
    m_engine->answerSections = true;
    showView(m_engine->modulesModel());
    const QPoint pos = rowOf(oddPath);

    QStringList shown;
    // Collects the labels as the user sees them. A bare "&" in a menu text marks a mnemonic and is
    // not drawn, so an unescaped name would read "a<b>c.so".
    useContextMenu(m_view.get(), pos, QString(), &shown);
    const QString name = oddName;
    QCOMPARE(shown.filter(name),
             QStringList({"Show Dependencies of \"" + name + '"',
                          "Load Symbols for Module \"" + name + '"',
                          "Edit File \"" + name + '"',
                          "Show Symbols in File \"" + name + '"',
                          "Show Sections in File \"" + name + '"'}));

    useContextMenu(m_view.get(), pos, "Load Symbols for Module \"" + name + '"');
    useContextMenu(m_view.get(), pos, "Show Sections in File \"" + name + '"');
    // Escaping is for display only: the engine must receive the path exactly as the module has it.
    QCOMPARE(m_engine->calls, QStringList({QString("loadSymbols ") + oddPath,
                                           QString("requestSectionsOfModule ") + oddPath}));

    QDockWidget *dock = nullptr;
    for (QDockWidget *candidate : dd->m_mainWindow->findChildren<QDockWidget *>()) {
        // The object name is made of the "Sections." prefix that cleanup() searches for and the
        // unchanged path.
        if (candidate->objectName() == QString("Sections.") + oddPath)
            dock = candidate;
    }
    QVERIFY(dock);
    QCOMPARE(dock->windowTitle(), QString("Sections in \"%1\"").arg(oddPath));
}

int main(int argc, char **argv)
{
    // The tests use dd, which belongs to the running host, so they are started through this helper
    // and not through a plain QtTest main.
    tst_ModulesView test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_modulesview.moc"
