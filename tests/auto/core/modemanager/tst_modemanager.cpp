/*
 * Tests the mode manager, the edit mode and the design mode against real tabs, commands and
 * contexts. Each test adds modes to the plugin manager's object pool, from which the mode manager
 * picks them up, then drives the static ModeManager functions and reads the result from the tabs,
 * the commands or the recorded signals. init() and cleanup() run around each test function and
 * data row, so no modes carry over between rows. Tests about contexts first call useMainWindow(),
 * which swaps the fixture's mode manager for the one in a MainWindow and records the context names
 * it reports.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/designmode.h>
#include <core/editmode.h>
#include <core/editormanager/editormanagerplaceholder.h>
#include <core/editormanager/ieditor.h>
#include <core/fancyactionbar.h>
#include <core/fancytabwidget.h>
#include <core/icore.h>
#include <core/icorelistener.h>
#include <core/idocument.h>
#include <core/imode.h>
#include <core/mainwindow.h>
#include <core/minisplitter.h>
#include <core/navigationwidget.h>
#include <core/outputpane.h>
#include <core/rightpane.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Core;
using namespace Core::Internal;

class tst_ModeManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void orderAndShortcuts_data();
    void orderAndShortcuts();
    void changedShortcutStays();
    void switchSignals();
    void insertBeforeCurrentKeepsOldMode();
    void disablingCurrentMode_data();
    void disablingCurrentMode();
    void unknownModeWarnsOnce();
    void commandActivatesMode();
    void removeMode();
    void toolTipFollowsShortcut();
    void actionBarOrder();
    void selectorVisibility();
    void focusToCurrentMode();
    void contextFollowsMode();
    void modeIsContextObject();
    void editModeLayout();
    void editModeContexts();
    void enabledSignal();
    void designModeStartsDisabled();
    void designEditorChoice_data();
    void designEditorChoice();
    void designModeFollowsDocument();
    void designModeGivesWayToEdit();
    void designModeContexts();

private:
    // The returned mode stays owned by the fixture: cleanup() deletes it and its widget, even if
    // the test has taken it out of the pool.
    IMode *addMode(const char *id, int priority, bool enabled = true);
    QStringList tabTexts() const;
    QString shortcut(const char *id) const;
    QStringList *useMainWindow();
    DesignMode *addDesignMode();

    QTemporaryDir m_dir;
    ExtensionSystem::PluginManager *m_pluginManager = nullptr;
    ActionManager *m_actionManager = nullptr;
    FancyTabWidget *m_modeStack = nullptr;
    ModeManager *m_modeManager = nullptr;
    QList<IMode *> m_modes;
    // Null unless the test has called useMainWindow().
    QScopedPointer<MainWindow> m_mainWindow;
    QStringList m_currentContext;
};

class FakeDocument : public IDocument
{
public:
    explicit FakeDocument(const QString &mimeType) { setMimeType(mimeType); }

    bool save(QString *, const QString &, bool) override { return false; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return false; }
    bool isSaveAsAllowed() const override { return false; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return false; }

    // Lets a test report a document change by hand, since save() and reload() here do nothing but
    // return false.
    void emitChanged() { emit changed(); }
};

class FakeEditor : public IEditor
{
public:
    explicit FakeEditor(const QString &mimeType) : m_document(mimeType) {}

    IDocument *document() override { return &m_document; }
    QWidget *toolBar() override { return nullptr; }

    // Held by value and public: tests emit changes through it, and the pointer from document() is
    // good only as long as the editor lives.
    FakeDocument m_document;
};

// The design editors of the tests: "text/x-a" and "text/x-b" or "text/x-c";
// a later one serves "text/x-c" too, which goes to the first that serves it.
static void registerDesignEditors(DesignMode &mode)
{
    // The order of these calls sets the page numbers that designEditorChoice() expects: "text/x-a"
    // leads to page 0, and "text/x-c" to page 1, not 2.
    mode.registerDesignWidget(new QWidget, {"text/x-a"}, Context("A.Design"));
    mode.registerDesignWidget(new QWidget, {"text/x-b", "text/x-c"}, Context("B.Design"));
    mode.registerDesignWidget(new QWidget, {"text/x-c"}, Context("C.Design"));
}

// Keeps the order of the context, which the tests compare along with the names.
static QStringList names(const Context &context)
{
    QStringList result;
    for (const Id id : context)
        result << id.toString();
    return result;
}

void tst_ModeManager::init()
{
    // QSignalSpy records arguments by meta type, so IEditor * must be registered before a test can
    // read it back from actionsUpdated.
    qRegisterMetaType<IEditor *>();
    // The mode manager needs the tab widget, and all of them work on top of the plugin manager, so
    // that one is built first. cleanup() takes these objects down in the reverse order.
    m_pluginManager = new ExtensionSystem::PluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("settings.ini"), QSettings::IniFormat));
    m_actionManager = new ActionManager;
    m_modeStack = new FancyTabWidget;
    m_modeManager = new ModeManager(nullptr, m_modeStack);
    ModeManager::init();
}

void tst_ModeManager::cleanup()
{
    // Mode pages go first: the main window tracks them as context widgets.
    const QList<QObject *> pool = ExtensionSystem::PluginManager::allObjects();
    for (IMode *mode : qAsConst(m_modes)) {
        // Some tests have already removed a mode from the pool, and such a mode must not be
        // removed a second time.
        if (pool.contains(mode))
            ExtensionSystem::PluginManager::removeObject(mode);
        delete mode->widget();
    }
    qDeleteAll(m_modes);
    // qDeleteAll() leaves the dangling pointers in the list, and the next test uses the same list.
    m_modes.clear();
    m_mainWindow.reset();
    // Null after useMainWindow(), in which case the delete does nothing.
    delete m_modeManager;
    m_modeManager = nullptr;
    delete m_modeStack;
    delete m_actionManager;
    delete m_pluginManager;
    // m_dir lasts as long as the test object, so the next init() opens the same path. Without
    // this, settings stored by one test could show up in the next.
    QFile::remove(m_dir.filePath("settings.ini"));
}

// The main window brings its own mode manager and keeps the contexts.
QStringList *tst_ModeManager::useMainWindow()
{
    // The old manager goes before the main window creates its own, and the pointer is nulled so
    // that cleanup() does not delete it again. m_modeStack belonged to the old manager, so
    // tabTexts() says nothing about the main window's modes. Tests call this before they add
    // modes.
    delete m_modeManager;
    m_modeManager = nullptr;
    m_mainWindow.reset(new MainWindow);
    ModeManager::init();
    m_currentContext.clear();
    connect(ICore::instance(), &ICore::contextChanged, this, [this](const Context &context) {
        m_currentContext = names(context);
    });
    // The address of the member that the lambda rewrites on each context change. A test that keeps
    // a reference to it reads the latest context without asking again.
    return &m_currentContext;
}

DesignMode *tst_ModeManager::addDesignMode()
{
    auto design = new DesignMode;
    // The design editors are registered before the mode enters the pool, so the mode manager meets
    // it complete.
    registerDesignEditors(*design);
    m_modes.append(design);
    ExtensionSystem::PluginManager::addObject(design);
    return design;
}

IMode *tst_ModeManager::addMode(const char *id, int priority, bool enabled)
{
    // Everything is set before addObject(), because that call makes the tab and the command from
    // the mode's values. For the id "A" the display name is "A" and the context "A.Context".
    auto mode = new IMode;
    mode->setId(id);
    mode->setDisplayName(QString::fromLatin1(id));
    mode->setPriority(priority);
    mode->setEnabled(enabled);
    mode->setContext(Context(Id(id).withSuffix(".Context")));
    mode->setWidget(new QWidget);
    m_modes.append(mode);
    ExtensionSystem::PluginManager::addObject(mode);
    return mode;
}

QStringList tst_ModeManager::tabTexts() const
{
    // Tab index is also position on screen, so the list reads in the order of the modes.
    const FancyTabBar *bar = m_modeStack->findChild<FancyTabBar *>();
    QStringList texts;
    for (int i = 0; i < bar->count(); ++i)
        texts << bar->tabText(i);
    return texts;
}

QString tst_ModeManager::shortcut(const char *id) const
{
    Command *cmd = ActionManager::command(Id(id).withPrefix("Vortane.Mode."));
    // The text for a missing command makes a failed comparison tell that case apart from a command
    // with no shortcut.
    return cmd ? cmd->keySequence().toString() : QString("no command");
}

void tst_ModeManager::orderAndShortcuts_data()
{
    QTest::addColumn<QList<int>>("priorities"); // of modes A, B, C... in adding order
    QTest::addColumn<QStringList>("order");

    // A newcomer goes ahead of modes with the same priority. A (90) and B (89) give A, B, then C
    // (90) lands before A, which gives C, A, B.
    QTest::newRow("90-89-90") << QList<int>{90, 89, 90} << QStringList{"C", "A", "B"};
    QTest::newRow("ascending") << QList<int>{10, 20, 30} << QStringList{"C", "B", "A"};
    QTest::newRow("descending") << QList<int>{30, 20, 10} << QStringList{"A", "B", "C"};
}

void tst_ModeManager::orderAndShortcuts()
{
    QFETCH(QList<int>, priorities);
    QFETCH(QStringList, order);

    const char *ids[] = {"A", "B", "C"};
    for (int i = 0; i < priorities.size(); ++i)
        addMode(ids[i], priorities.at(i));

    QCOMPARE(tabTexts(), order);
    // Shortcuts follow the tab position, not the order of adding: in the "ascending" row C is
    // added last and still gets Ctrl+1.
    for (int i = 0; i < order.size(); ++i) {
        // The byte array has to stay in a variable, since id.constData() points into it throughout
        // the loop body.
        const QByteArray id = order.at(i).toLatin1();
        QCOMPARE(shortcut(id.constData()), QString("Ctrl+%1").arg(i + 1));
        QCOMPARE(ModeManager::mode(id.constData())->displayName(), order.at(i));
        QCOMPARE(ActionManager::command(Id(id.constData()).withPrefix("Vortane.Mode."))
                     ->action()->text(),
                 QString("Switch to <b>%1</b> mode").arg(order.at(i)));
    }
}

void tst_ModeManager::changedShortcutStays()
{
    addMode("A", 90);
    addMode("B", 80);
    Command *a = ActionManager::command("Vortane.Mode.A");
    // A starts at Ctrl+1 and B at Ctrl+2. When C takes the first place, A's default moves on to
    // Ctrl+2 while its changed key stays, and B, still on its default, moves to Ctrl+3.
    a->setKeySequence(QKeySequence("Ctrl+9"));

    addMode("C", 100);
    QCOMPARE(tabTexts(), (QStringList{"C", "A", "B"}));
    QCOMPARE(shortcut("A"), QString("Ctrl+9"));
    QCOMPARE(a->defaultKeySequence().toString(), QString("Ctrl+2"));
    QCOMPARE(shortcut("B"), QString("Ctrl+3"));
    QCOMPARE(shortcut("C"), QString("Ctrl+1"));
}

// Writes both switch signals into one list, so that a test can check their order relative to each
// other as well as their arguments. It connects to the manager that exists when it is built, and
// switches made earlier are not in it.
class SwitchLog : public QObject
{
public:
    SwitchLog()
    {
        connect(ModeManager::instance(), &ModeManager::currentModeAboutToChange, this,
                [this](IMode *mode) { entries << "about " + name(mode); });
        connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
                [this](IMode *mode, IMode *old) {
                    entries << "changed " + name(mode) + " from " + name(old);
                });
    }

    // The old mode is null on the first activation, when nothing was current before.
    static QString name(IMode *mode) { return mode ? mode->displayName() : QString("null"); }

    QStringList entries;
};

void tst_ModeManager::switchSignals()
{
    addMode("A", 90);
    addMode("B", 80);
    SwitchLog log;
    // Adding modes does not make one current; that takes an activation.
    QCOMPARE(ModeManager::currentMode(), nullptr);

    ModeManager::activateMode("A");
    // Activating the current mode again still sends both signals, with the same mode as new and
    // old.
    ModeManager::activateMode("A");
    ModeManager::activateMode("B");
    QCOMPARE(log.entries, (QStringList{"about A", "changed A from null",
                                       "about A", "changed A from A",
                                       "about B", "changed B from A"}));
    QCOMPARE(ModeManager::currentMode()->displayName(), QString("B"));
}

void tst_ModeManager::insertBeforeCurrentKeepsOldMode()
{
    addMode("A", 90);
    addMode("B", 80);
    ModeManager::activateMode("A");
    SwitchLog log;

    // Welcome takes tab 0 and pushes A from 0 to 1. That must not count as a switch, and the later
    // switch to B must still name A as the old mode, where a remembered index of 0 would name
    // Welcome.
    addMode("Welcome", 100);
    QCOMPARE(ModeManager::currentMode()->displayName(), QString("A"));
    ModeManager::activateMode("B");
    QCOMPARE(log.entries, (QStringList{"about B", "changed B from A"}));
}

void tst_ModeManager::disablingCurrentMode_data()
{
    QTest::addColumn<QStringList>("disabled"); // before the current mode is disabled
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");

    // The tabs are A, B, C by priority, and C is the mode being disabled. The first enabled tab
    // from the left takes over: A, or B if A is disabled. With both disabled there is nowhere to
    // go, and C stays current.
    QTest::newRow("first-enabled") << QStringList() << "C" << "A";
    QTest::newRow("skips-disabled") << QStringList{"A"} << "C" << "B";
    QTest::newRow("only-enabled-stays") << QStringList{"A", "B"} << "C" << "C";
}

void tst_ModeManager::disablingCurrentMode()
{
    QFETCH(QStringList, disabled);
    QFETCH(QString, current);
    QFETCH(QString, expected);

    addMode("A", 90);
    addMode("B", 80);
    IMode *c = addMode("C", 70);
    const FancyTabBar *bar = m_modeStack->findChild<FancyTabBar *>();
    ModeManager::activateMode(current.toLatin1().constData());
    for (const QString &id : disabled)
        ModeManager::mode(id.toLatin1().constData())->setEnabled(false);

    c->setEnabled(false);
    QCOMPARE(ModeManager::currentMode()->displayName(), expected);
    // C has the lowest priority of the three, so its tab is index 2.
    QVERIFY(!bar->isTabEnabled(2));

    // A disabled mode cannot be activated.
    QSignalSpy spy(ModeManager::instance(), &ModeManager::currentModeChanged);
    ModeManager::activateMode("C");
    // In the last row C is still the current mode, so whether activating it sends a signal is left
    // open.
    if (expected != "C")
        QCOMPARE(spy.count(), 0);

    // Enabling modes again switches nothing, the current one included.
    for (const QString &id : disabled)
        ModeManager::mode(id.toLatin1().constData())->setEnabled(true);
    c->setEnabled(true);
    QCOMPARE(ModeManager::currentMode()->displayName(), expected);
    QVERIFY(bar->isTabEnabled(2));
}

// A Qt message handler is a plain function without user data, so the count and the handler to pass
// on to are kept in static variables.
static int s_noSuchMode = 0;
static QtMessageHandler s_previousHandler = nullptr;

static void countNoSuchMode(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // The expected warning is counted and swallowed; other messages go on to the handler that was
    // installed before.
    if (type == QtDebugMsg && msg == QLatin1String("Warning, no such mode: \"Nope\""))
        ++s_noSuchMode;
    else
        s_previousHandler(type, context, msg);
}

void tst_ModeManager::unknownModeWarnsOnce()
{
    addMode("A", 90);
    ModeManager::activateMode("A");
    s_noSuchMode = 0;
    s_previousHandler = qInstallMessageHandler(countNoSuchMode);

    const IMode *found = ModeManager::mode("Nope");
    // Splits the count between the two calls: one warning after the lookup, two in total after the
    // activation.
    const int afterLookup = s_noSuchMode;
    ModeManager::activateMode("Nope");
    // The old handler is put back before the first comparison, because a failing QCOMPARE returns
    // from the function and would leave the counting handler installed.
    qInstallMessageHandler(s_previousHandler);

    QCOMPARE(found, nullptr);
    QCOMPARE(afterLookup, 1);
    QCOMPARE(s_noSuchMode, 2);
    QCOMPARE(ModeManager::currentMode()->displayName(), QString("A"));
}

static int s_softAsserts = 0;

// Unlike countNoSuchMode(), this passes the counted messages on as well, so a soft assert still
// shows in the test output.
static void countSoftAsserts(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (msg.startsWith(QLatin1String("SOFT ASSERT")))
        ++s_softAsserts;
    s_previousHandler(type, context, msg);
}

void tst_ModeManager::commandActivatesMode()
{
    addMode("A", 90);
    addMode("B", 80);
    // This test has no main window to bring in the "Global Context", so it is set by hand before
    // the command is triggered.
    ActionManager::setContext(Context("Global Context"));
    ModeManager::activateMode("A");

    // The command also brings the window of the modes to the front.
    QWidget other;
    m_modeStack->show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    // Window activation is asynchronous, so the test waits for it. Only when the other window is
    // really active does the later check show that the command moved the activation.
    QTRY_COMPARE(QApplication::activeWindow(), &other);

    ActionManager::command("Vortane.Mode.B")->action()->trigger();
    QCOMPARE(ModeManager::currentMode()->displayName(), QString("B"));
    QTRY_COMPARE(QApplication::activeWindow(), m_modeStack);
}

void tst_ModeManager::removeMode()
{
    addMode("A", 90);
    IMode *b = addMode("B", 80);
    addMode("C", 70);
    ModeManager::activateMode("C");
    SwitchLog log;

    // The mode leaves the pool but is not deleted, which is why b can still be used below. C
    // slides from tab 2 to tab 1, and the log shows that this counts as no switch.
    ExtensionSystem::PluginManager::removeObject(b);
    QCOMPARE(tabTexts(), (QStringList{"A", "C"}));
    QCOMPARE(ModeManager::currentMode()->displayName(), QString("C"));
    // The remaining shortcuts are not renumbered; the removed command stays.
    QCOMPARE(shortcut("C"), QString("Ctrl+3"));
    QCOMPARE(shortcut("B"), QString("Ctrl+2"));

    ModeManager::activateMode("A");
    QCOMPARE(log.entries, (QStringList{"about A", "changed A from C"}));

    // A removed mode's switches no longer reach the manager.
    s_softAsserts = 0;
    s_previousHandler = qInstallMessageHandler(countSoftAsserts);
    b->setEnabled(false);
    qInstallMessageHandler(s_previousHandler);
    QCOMPARE(s_softAsserts, 0);
    // Has to come before the lookup. QtTest then also fails the test if the announced message does
    // not arrive.
    QTest::ignoreMessage(QtDebugMsg, "Warning, no such mode: \"B\"");
    QCOMPARE(ModeManager::mode("B"), nullptr);
}

void tst_ModeManager::toolTipFollowsShortcut()
{
    addMode("A", 90);
    const FancyTabBar *bar = m_modeStack->findChild<FancyTabBar *>();
    Command *cmd = ActionManager::command("Vortane.Mode.A");

    cmd->setKeySequence(QKeySequence("Ctrl+Shift+E"));
    // Without this check the comparison below would also pass with two empty tool tips.
    QVERIFY(!bar->tabToolTip(0).isEmpty());
    QCOMPARE(bar->tabToolTip(0), cmd->action()->toolTip());
}

void tst_ModeManager::actionBarOrder()
{
    QAction selector("Selector"), first50("first 50"), p100("100"), second50("second 50");
    ModeManager::addProjectSelector(&selector);
    ModeManager::addAction(&first50, 50);
    ModeManager::addAction(&p100, 100);
    ModeManager::addAction(&second50, 50);

    const auto bar = m_modeStack->findChild<FancyActionBar *>();
    QVERIFY(bar);
    // The buttons sit in a layout nested as the first item of the bar's own layout, and their
    // order there is the order on screen.
    const QLayout *column = bar->layout()->itemAt(0)->layout();
    QStringList texts;
    for (int i = 0; i < column->count(); ++i)
        texts << static_cast<FancyToolButton *>(column->itemAt(i)->widget())->defaultAction()->text();
    // The selector leads and the rest follow by falling priority. As with the tabs, a later action
    // goes ahead of an equal one, so "second 50" stands before "first 50".
    QCOMPARE(texts, (QStringList{"Selector", "100", "second 50", "first 50"}));
}

void tst_ModeManager::selectorVisibility()
{
    // A child widget counts as visible only while its parents are shown, so the stack has to be
    // shown before the tabs are checked.
    m_modeStack->show();
    QVERIFY(ModeManager::isModeSelectorVisible());
    const QWidget *tabs = m_modeStack->findChild<FancyTabBar *>();
    QVERIFY(tabs->isVisible());

    ModeManager::setModeSelectorVisible(false);
    QVERIFY(!ModeManager::isModeSelectorVisible());
    QVERIFY(!tabs->isVisible());
}

void tst_ModeManager::focusToCurrentMode()
{
    IMode *a = addMode("A", 90);
    IMode *b = addMode("B", 80);
    auto first = new QLineEdit(a->widget());
    // The focus goes to the second field so that a return to the page's first child would be
    // noticed.
    auto second = new QLineEdit(a->widget());
    Q_UNUSED(first)
    m_modeStack->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_modeStack));

    ModeManager::activateMode("A");
    second->setFocus();
    ModeManager::activateMode("B");
    ModeManager::setFocusToCurrentMode();
    // B's page has no child that could have held the focus, so the page itself gets it.
    QCOMPARE(m_modeStack->focusWidget(), b->widget());

    // Back in A, the focus returns to the child that had it.
    ModeManager::activateMode("A");
    ModeManager::setFocusToCurrentMode();
    QCOMPARE(m_modeStack->focusWidget(), second);
}

void tst_ModeManager::contextFollowsMode()
{
    const QStringList &current = *useMainWindow();
    IMode *a = addMode("A", 90);
    addMode("B", 80);
    ModeManager::activateMode("A");
    QCOMPARE(current, (QStringList{"A.Context", "Global Context"}));

    // The copy taken at activation is what leaves, not the mode's new context.
    a->setContext(Context("A.Later"));
    // If the manager used the mode's context at this point, it would take out "A.Later" and leave
    // "A.Context" behind in the list.
    ModeManager::activateMode("B");
    QCOMPARE(current, (QStringList{"B.Context", "Global Context"}));

}

void tst_ModeManager::modeIsContextObject()
{
    useMainWindow();
    IMode *a = addMode("A", 90);
    addMode("B", 80);
    auto edit = new QLineEdit(a->widget());
    m_mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow.data()));
    m_mainWindow->activateWindow();
    // A field gets the real input focus only in an active window, and the context object is looked
    // up from the focus.
    QTRY_VERIFY(m_mainWindow->isActiveWindow());
    ModeManager::activateMode("A");
    edit->setFocus();
    QTRY_COMPARE(ICore::currentContextObject(), a);

    // A removed mode's page no longer brings its context along.
    ExtensionSystem::PluginManager::removeObject(a);
    QVERIFY(ICore::currentContextObject() != a);
    // With its mode removed, the page needs a window of its own before its field can take the
    // focus again.
    QWidget host;
    auto layout = new QVBoxLayout(&host);
    layout->addWidget(a->widget());
    host.show();
    host.activateWindow();
    QTRY_VERIFY(host.isActiveWindow());
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QVERIFY(ICore::currentContextObject() != a);
    layout->removeWidget(a->widget());
    // removeWidget() only ends the layout's hold, and the page is still a child of host. It must
    // be detached before host goes out of scope, or host would delete it and cleanup() would
    // delete it again.
    a->widget()->setParent(nullptr);
}

void tst_ModeManager::editModeLayout()
{
    // Resources in a static library are not registered by themselves, and without them the icon
    // could be null.
    Q_INIT_RESOURCE(fancyactionbar);
    EditMode edit;
    QCOMPARE(edit.objectName(), QString("EditMode"));
    QCOMPARE(edit.displayName(), QString("Edit"));
    QCOMPARE(edit.id(), Id("Edit"));
    QCOMPARE(edit.priority(), 90);
    QVERIFY(!edit.icon().isNull());
    QCOMPARE(names(edit.context()), (QStringList{"Core.EditMode", "Core.NavigationPane"}));

    // The nesting checked from here on is: navigation on the left, and on the right a vertical
    // splitter with the output pane below. Above that pane, another horizontal splitter holds the
    // editor area and the right pane.
    auto outer = qobject_cast<QSplitter *>(edit.widget());
    QVERIFY(outer);
    QCOMPARE(outer->orientation(), Qt::Horizontal);
    QCOMPARE(outer->count(), 2);
    QVERIFY(qobject_cast<NavigationWidgetPlaceHolder *>(outer->widget(0)));

    auto vertical = qobject_cast<QSplitter *>(outer->widget(1));
    QVERIFY(vertical);
    QCOMPARE(vertical->orientation(), Qt::Vertical);
    QCOMPARE(vertical->widget(1)->objectName(), QString("EditModeOutputPanePlaceHolder"));
    QVERIFY(qobject_cast<OutputPanePlaceHolder *>(vertical->widget(1)));
    QCOMPARE(vertical->widget(0)->sizePolicy().verticalStretch(), 3);

    auto rightPaneSplitter = qobject_cast<QSplitter *>(vertical->widget(0));
    QVERIFY(rightPaneSplitter);
    QCOMPARE(rightPaneSplitter->orientation(), Qt::Horizontal);
    QVERIFY(qobject_cast<RightPanePlaceHolder *>(rightPaneSplitter->widget(1)));
    auto editorArea = rightPaneSplitter->widget(0)->findChild<EditorManagerPlaceHolder *>();
    QVERIFY(editorArea);
    QCOMPARE(outer->focusProxy(), editorArea);
    // The editors take the room the panes leave.
    QCOMPARE(rightPaneSplitter->widget(0)->sizePolicy().horizontalStretch(), 1);
    QCOMPARE(rightPaneSplitter->widget(1)->sizePolicy().horizontalStretch(), 0);
    QCOMPARE(outer->widget(0)->sizePolicy().horizontalStretch(), 0);
    QCOMPARE(outer->widget(1)->sizePolicy().horizontalStretch(), 1);
}

void tst_ModeManager::editModeContexts()
{
    const QStringList &current = *useMainWindow();
    Q_INIT_RESOURCE(fancyactionbar);
    // Deletes its own page, so it is not one of the fixture's modes.
    QScopedPointer<EditMode> edit(new EditMode);
    ExtensionSystem::PluginManager::addObject(edit.data());
    auto outer = qobject_cast<QSplitter *>(edit->widget());
    QVERIFY(outer);
    auto field = new QLineEdit;
    // The field is placed outside the editor area on purpose, to show that the editor context
    // holds for the whole mode. The splitter takes ownership of it.
    outer->addWidget(field);
    m_mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow.data()));
    m_mainWindow->activateWindow();
    QTRY_VERIFY(m_mainWindow->isActiveWindow());
    ModeManager::activateMode("Edit");
    field->setFocus();
    // Anywhere in the mode the editor commands apply, before the mode's own.
    QTRY_VERIFY(current.contains("Core.EditorManager"));
    QVERIFY(current.indexOf("Core.EditorManager") < current.indexOf("Core.EditMode"));
    // The pool must let go of the mode before the scoped pointer deletes it at the end of the
    // function.
    ExtensionSystem::PluginManager::removeObject(edit.data());
}

void tst_ModeManager::enabledSignal()
{
    IMode mode;
    QVERIFY(mode.isEnabled());
    QSignalSpy spy(&mode, &IMode::enabledStateChanged);
    mode.setEnabled(true);
    mode.setEnabled(false);
    mode.setEnabled(false);
    mode.setProperty("enabled", true);
    // Two of the four calls change the state: the first setEnabled(false), and the property write
    // that turns it back to true. Setting the value it already has sends nothing.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
}

void tst_ModeManager::designModeStartsDisabled()
{
    QScopedPointer<DesignMode> design(new DesignMode);
    QCOMPARE(design->objectName(), QString("DesignMode"));
    QCOMPARE(design->id(), Id("Design"));
    QCOMPARE(design->priority(), 89);
    QVERIFY(!design->isEnabled());
    QVERIFY(!design->designModeIsRequired());
    QCOMPARE(names(design->context()), QStringList{"Core.DesignMode"});
    // Constructing the design mode puts its listener into the pool, although the mode itself was
    // not added. Destroying it takes the listener out again.
    QCOMPARE(ExtensionSystem::PluginManager::objectsOfType<ICoreListener>().size(), 1);

    design.reset();
    QVERIFY(ExtensionSystem::PluginManager::objectsOfType<ICoreListener>().isEmpty());
}

void tst_ModeManager::designEditorChoice_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<int>("page"); // -1: no design editor

    QTest::newRow("first-editor") << "text/x-a" << 0;
    QTest::newRow("second-type-of-second-editor") << "text/x-c" << 1;
    QTest::newRow("unknown-type") << "text/plain" << -1;
    QTest::newRow("no-type") << QString() << -1;
}

void tst_ModeManager::designEditorChoice()
{
    QFETCH(QString, mimeType);
    QFETCH(int, page);

    DesignMode design;
    registerDesignEditors(design);
    QSignalSpy spy(&design, &DesignMode::actionsUpdated);
    FakeEditor editor(mimeType);

    design.currentEditorChanged(&editor);
    QCOMPARE(design.isEnabled(), page >= 0);
    QCOMPARE(spy.count(), 1);
    // With no matching design editor the signal is still sent, but with a null editor.
    QCOMPARE(spy.at(0).at(0).value<IEditor *>(), page >= 0 ? &editor : nullptr);
    if (page >= 0)
        QCOMPARE(qobject_cast<QStackedWidget *>(design.widget())->currentIndex(), page);

    // The same editor again changes nothing.
    design.currentEditorChanged(&editor);
    // An editor without a design widget is not kept as the current one, so passing it again sends
    // the signal a second time. A matching editor is recognised as the same, and the count stays
    // at 1.
    QCOMPARE(spy.count(), page >= 0 ? 1 : 2);
}

void tst_ModeManager::designModeFollowsDocument()
{
    DesignMode design;
    registerDesignEditors(design);
    QSignalSpy spy(&design, &DesignMode::actionsUpdated);
    FakeEditor first("text/x-a");
    FakeEditor second("text/x-b");

    design.currentEditorChanged(&first);
    first.m_document.emitChanged();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<IEditor *>(), &first);

    design.currentEditorChanged(&second);
    first.m_document.emitChanged();
    second.m_document.emitChanged();
    // One signal for the first editor, one for its change, one for the second editor and one for
    // its change make 4. The change of the first document after the switch adds none.
    QCOMPARE(spy.count(), 4);
    QCOMPARE(spy.at(3).at(0).value<IEditor *>(), &second);

    // Closing the application gives the design editor up and never refuses.
    ICoreListener *listener = ExtensionSystem::PluginManager::objectsOfType<ICoreListener>().value(0);
    QVERIFY(listener);
    QVERIFY(listener->coreAboutToClose());
    QVERIFY(!design.isEnabled());
    QCOMPARE(spy.last().at(0).value<IEditor *>(), nullptr);
    second.m_document.emitChanged();
    // The close sent the fifth signal, with a null editor. The document's change after it must add
    // nothing, as the design mode has let go of the editor.
    QCOMPARE(spy.count(), 5);
}

void tst_ModeManager::designModeGivesWayToEdit()
{
    // Edit is not the first enabled mode: the design mode picks it itself.
    addMode("Other", 100);
    addMode("Edit", 90);
    DesignMode *design = addDesignMode();
    FakeEditor designable("text/x-a");
    FakeEditor plain("text/plain");

    design->currentEditorChanged(&designable);
    ModeManager::activateMode("Design");
    QCOMPARE(ModeManager::currentMode(), design);

    design->currentEditorChanged(&plain);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QVERIFY(!design->isEnabled());
}

void tst_ModeManager::designModeContexts()
{
    const QStringList &current = *useMainWindow();
    addMode("Edit", 90);
    DesignMode *design = addDesignMode();
    FakeEditor a("text/x-a");
    FakeEditor b("text/x-b");

    design->currentEditorChanged(&a);
    ModeManager::activateMode("Design");
    // The most specific context comes first: the design editor's, then the mode's own, then the
    // global one.
    QCOMPARE(current, (QStringList{"A.Design", "Core.DesignMode", "Global Context"}));

    design->currentEditorChanged(&b);
    // Changing the editor while the mode is active replaces the design editor's context, where
    // adding it would leave "A.Design" in the list.
    QCOMPARE(current, (QStringList{"B.Design", "Core.DesignMode", "Global Context"}));

    ModeManager::activateMode("Edit");
    // Leaving the mode takes out both its own context and the one of the current design editor.
    QCOMPARE(current, (QStringList{"Edit.Context", "Global Context"}));

}

// Creates the QApplication that the widgets need, then runs the private slots. The moc output is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_ModeManager)

#include "tst_modemanager.moc"
