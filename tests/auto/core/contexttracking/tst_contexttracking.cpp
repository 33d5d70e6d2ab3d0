/*
 * Moves the keyboard focus between real widgets and checks which context objects become active and
 * which id list is published for them. The first test covers the time before a main window exists
 * and then creates it, so the later ones depend on it, and the last one ends the tracking for
 * good. Most tests build a TwoEditors window, shift the focus and read the outcome back through
 * ICore. The additional id lists outlive a single test, so a test that changes them has to restore
 * them.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/icore.h>
#include <core/mainwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

// Lets a Context travel in a QVariant, which currentContext() needs to read it from the recorded
// signal arguments.
Q_DECLARE_METATYPE(Core::Context)

static QStringList names(const Context &context)
{
    // Comparing strings instead of ids makes a failed QCOMPARE readable.
    QStringList result;
    for (const Id id : context)
        result.append(id.toString());
    return result;
}

static Context contextOf(const QStringList &ids)
{
    // Ids are appended, so the context has the order of the string list, and an empty list gives
    // an empty context.
    Context result;
    for (const QString &id : ids)
        result.add(Id::fromString(id));
    return result;
}

// A top-level window with two line edits, each announcing its own context.
struct TwoEditors
{
    // Each object gets its widget and ids before it is registered, because the focus is matched to
    // an object by its widget. The layout makes the window the parent of both editors, and the
    // context objects are its children too, so the window frees all four.
    TwoEditors()
    {
        auto layout = new QVBoxLayout(&window);
        first = new QLineEdit;
        second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        firstContext = new IContext(&window);
        firstContext->setWidget(first);
        firstContext->setContext(Context("Test.First"));
        secondContext = new IContext(&window);
        secondContext->setWidget(second);
        secondContext->setContext(Context("Test.Second"));
        ICore::addContextObject(firstContext);
        ICore::addContextObject(secondContext);
        window.show();
        // A widget gets the application's focus only in the active window, so focus() relies on
        // this.
        QApplication::setActiveWindow(&window);
    }
    // Runs before the window member is destroyed, so the context objects still exist here. A test
    // that deletes one itself sets the pointer to null first, and a test may also have removed one
    // already; both must be harmless.
    ~TwoEditors()
    {
        ICore::removeContextObject(firstContext);
        ICore::removeContextObject(secondContext);
    }

    QWidget window;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    IContext *firstContext = nullptr;
    IContext *secondContext = nullptr;
};

class tst_ContextTracking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nullSafeWithoutMainWindow();
    void copyFollowsFocus();
    void menuFocusKeepsContext();
    void additionalContexts_data();
    void additionalContexts();
    void removalMatchesWidgetAndObject();
    void destroyedObjectsLeaveTheWalk();
    void walkStopsAtTheWindow();
    void mainWindowFocusWithoutContextObjects();
    void shutdownStopsTracking();

private:
    static Context currentContext();
    static void focus(QWidget *widget);

    // The members stand in order of creation. Should cleanupTestCase() not run, they are still
    // destroyed in reverse: main window, action manager, plugin manager and last the folder that
    // holds the settings files.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Internal::MainWindow> m_mainWindow;
    Context m_lastContext;
};

void tst_ContextTracking::initTestCase()
{
    // QSignalSpy can copy the argument of contextChanged only if its type is registered.
    qRegisterMetaType<Core::Context>();
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // Both settings files lie in the temporary folder, so a run neither reads nor changes the
    // settings of the user who starts it.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
}

void tst_ContextTracking::cleanupTestCase()
{
    // Reverse order of creation, so that nothing outlives what was there when it was built.
    m_mainWindow.reset();
    m_actionManager.reset();
    m_manager.reset();
}

// Gets the published list without a getter: an update that adds and removes nothing still makes
// ICore emit contextChanged with the complete list, and the spy catches it. The last emission
// counts. Without any emission the result is an empty context.
Context tst_ContextTracking::currentContext()
{
    QSignalSpy spy(ICore::instance(), &ICore::contextChanged);
    ICore::updateAdditionalContexts(Context(), Context());
    return spy.isEmpty() ? Context() : spy.last().at(0).value<Context>();
}

// The focus may change only after events are processed, so this polls until the widget has it. The
// widget must be visible and in the active window. A timeout is recorded as a failure and leaves
// this helper.
void tst_ContextTracking::focus(QWidget *widget)
{
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void tst_ContextTracking::nullSafeWithoutMainWindow()
{
    // Holds only as long as no main window has been created. Qt Test runs the slots in the order
    // of their declaration, so this test has to stay the first.
    QVERIFY(!ICore::instance());
    IContext context;
    ICore::addContextObject(&context);
    ICore::removeContextObject(&context);
    ICore::addAdditionalContext(Context("Test.X"));
    ICore::removeAdditionalContext(Context("Test.X"));
    QCOMPARE(ICore::currentContextObject(), nullptr);
    QCOMPARE(ICore::showOptionsDialog(Id()), false);
    QCOMPARE(ICore::additionalAboutInformation(), QStringList());

    // Everything else runs against a real main window.
    m_actionManager.reset(new ActionManager);
    // From here on ICore::instance() is set, which the other tests take for granted.
    m_mainWindow.reset(new Internal::MainWindow);
    QString error;
    QVERIFY(m_mainWindow->init(&error));
}

void tst_ContextTracking::copyFollowsFocus()
{
    TwoEditors editors;
    QAction firstCopy(nullptr);
    QAction secondCopy(nullptr);
    // Both actions share one command id and differ only in their context, so the command has to
    // choose between them by the focus.
    ActionManager::registerAction(&firstCopy, "Vortane.Copy", Context("Test.First"));
    ActionManager::registerAction(&secondCopy, "Vortane.Copy", Context("Test.Second"));
    Command *copy = ActionManager::command("Vortane.Copy");
    QVERIFY(copy);
    QSignalSpy firstSpy(&firstCopy, &QAction::triggered);
    QSignalSpy secondSpy(&secondCopy, &QAction::triggered);

    focus(editors.first);
    QCOMPARE(ICore::currentContextObject(), editors.firstContext);
    QVERIFY(copy->isActive());
    // The trigger goes to the command's own action, which must pass it on to the registered action
    // whose context is active.
    copy->action()->trigger();
    QCOMPARE(firstSpy.count(), 1);
    QCOMPARE(secondSpy.count(), 0);

    focus(editors.second);
    QCOMPARE(ICore::currentContextObject(), editors.secondContext);
    copy->action()->trigger();
    // Still 1 from the first trigger: the second one reached the second action alone.
    QCOMPARE(firstSpy.count(), 1);
    QCOMPARE(secondSpy.count(), 1);
    // The ids of the focused object lead the list and the global one closes it.
    QCOMPARE(names(currentContext()).first(), QString("Test.Second"));
    QCOMPARE(names(currentContext()).last(), QString("Global Context"));

    // The actions are local variables, so the command has to let go of them before they are
    // destroyed at the end of the test.
    ActionManager::unregisterAction(&firstCopy, "Vortane.Copy");
    ActionManager::unregisterAction(&secondCopy, "Vortane.Copy");
}

void tst_ContextTracking::menuFocusKeepsContext()
{
    TwoEditors editors;
    focus(editors.first);
    QCOMPARE(ICore::currentContextObject(), editors.firstContext);

    // Move the focus unnoticed, then report a menu as the new focus: the walk
    // must not run, so the first editor's context stays.
    {
        // focusChanged() is a signal of the application object. With that object blocked the focus
        // really moves, but the main window hears nothing of it.
        const QSignalBlocker blocker(qApp);
        focus(editors.second);
    }
    QMenu menu;
    QMenuBar menuBar;
    for (QWidget *now : {static_cast<QWidget *>(&menu), static_cast<QWidget *>(&menuBar)}) {
        // The slot is called by name with the old and the new focus widget. invokeMethod() returns
        // false if no slot matches the name and argument types, hence the check.
        QVERIFY(QMetaObject::invokeMethod(m_mainWindow.get(), "updateFocusWidget",
                                          Q_ARG(QWidget *, editors.second),
                                          Q_ARG(QWidget *, now)));
        QCOMPARE(ICore::currentContextObject(), editors.firstContext);
    }

    // Leaving the menu for an editor runs the walk again, so the second editor's context, skipped
    // until now, takes over.
    QVERIFY(QMetaObject::invokeMethod(m_mainWindow.get(), "updateFocusWidget",
                                      Q_ARG(QWidget *, &menu),
                                      Q_ARG(QWidget *, editors.second)));
    QCOMPARE(ICore::currentContextObject(), editors.secondContext);
}

void tst_ContextTracking::additionalContexts_data()
{
    QTest::addColumn<QStringList>("high");
    QTest::addColumn<QStringList>("low");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("high before focus, low after")
        << QStringList{"Test.High"} << QStringList{"Test.Low"} << QStringList()
        << QStringList{"Test.High", "Test.First", "Test.Low", "Global Context"};
    // Each new id goes to the front of its own list: H1 then H2 gives H2, H1, and L1 then L2 gives
    // L2, L1. The global id was in the low list from the start, so it ends up last.
    QTest::newRow("later additions go in front")
        << QStringList{"Test.H1", "Test.H2"} << QStringList{"Test.L1", "Test.L2"} << QStringList()
        << QStringList{"Test.H2", "Test.H1", "Test.First", "Test.L2", "Test.L1", "Global Context"};
    // The lists are joined as high, focused, low, and an id that was already seen is skipped.
    // Test.First from the low list would come second, so only the focused one remains.
    QTest::newRow("duplicate of the focused context is dropped")
        << QStringList() << QStringList{"Test.First"} << QStringList()
        << QStringList{"Test.First", "Global Context"};
    // Two insertions at the front turn the high list into Global Context, Test.First. The focused
    // Test.First and the global id of the low list are then repeats and drop out.
    QTest::newRow("high duplicate keeps its first place")
        << QStringList{"Test.First", "Global Context"} << QStringList() << QStringList()
        << QStringList{"Global Context", "Test.First"};
    // One call takes ids from the high and the low list, the initial global id included. The
    // focused context is not in either list and stays.
    QTest::newRow("removal reaches both lists")
        << QStringList{"Test.High"} << QStringList{"Test.Low"}
        << QStringList{"Test.High", "Test.Low", "Global Context"}
        << QStringList{"Test.First"};
}

void tst_ContextTracking::additionalContexts()
{
    QFETCH(QStringList, high);
    QFETCH(QStringList, low);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, expected);

    TwoEditors editors;
    focus(editors.first);

    QSignalSpy aboutToChange(ICore::instance(), &ICore::contextAboutToChange);
    for (const QString &id : high)
        ICore::addAdditionalContext(Context(Id::fromString(id)), ICore::ContextPriority::High);
    // Without a priority the ids go to the low list, behind the focused context.
    for (const QString &id : low)
        ICore::addAdditionalContext(Context(Id::fromString(id)));
    ICore::removeAdditionalContext(contextOf(removed));

    QCOMPARE(names(currentContext()), expected);
    // Only the additional lists changed, not the context objects.
    QCOMPARE(aboutToChange.count(), 0);

    // Back to the initial lists.
    ICore::removeAdditionalContext(contextOf(high + low));
    // Some rows have taken the global id out, so it is put back for the following tests. Where it
    // was still there, the repeat does not show in the published list.
    ICore::addAdditionalContext(Context("Global Context"));
    QCOMPARE(names(currentContext()), QStringList({"Test.First", "Global Context"}));
}

void tst_ContextTracking::removalMatchesWidgetAndObject()
{
    TwoEditors editors;
    // A second object for an already registered widget is not entered, and
    // removing it must not remove the first object's entry.
    IContext intruder;
    intruder.setWidget(editors.first);
    intruder.setContext(Context("Test.Intruder"));
    ICore::addContextObject(&intruder);
    // Leaving and coming back forces a new walk; setting the focus where it already is would
    // report no change.
    focus(editors.second);
    focus(editors.first);
    QCOMPARE(ICore::currentContextObject(), editors.firstContext);

    ICore::removeContextObject(&intruder);
    focus(editors.second);
    focus(editors.first);
    QCOMPARE(ICore::currentContextObject(), editors.firstContext);

    // Removing the active object publishes the shortened list at once.
    QSignalSpy aboutToChange(ICore::instance(), &ICore::contextAboutToChange);
    // The focus stays where it is, so the change below can come only from the removal. The
    // destructor of TwoEditors removes the same object once more.
    ICore::removeContextObject(editors.firstContext);
    QCOMPARE(aboutToChange.count(), 1);
    QCOMPARE(ICore::currentContextObject(), nullptr);
    QCOMPARE(names(currentContext()), QStringList{"Global Context"});
}

void tst_ContextTracking::destroyedObjectsLeaveTheWalk()
{
    TwoEditors editors;
    // A third editor with a context of its own, which serves below as the known previous context.
    auto anchor = new QLineEdit(&editors.window);
    editors.window.layout()->addWidget(anchor);
    IContext anchorContext;
    anchorContext.setWidget(anchor);
    anchorContext.setContext(Context("Test.Anchor"));
    ICore::addContextObject(&anchorContext);
    focus(editors.first);

    // Deleting an active context object without unregistering it.
    delete editors.firstContext;
    // Keeps the destructor of TwoEditors from passing on a pointer to a deleted object.
    editors.firstContext = nullptr;
    // The first editor still has the focus; destroying its object was enough to take it off the
    // active list.
    QCOMPARE(ICore::currentContextObject(), nullptr);
    focus(editors.second);
    QCOMPARE(ICore::currentContextObject(), editors.secondContext);
    // Its widget has no entry left: the window without context objects keeps
    // the previous context.
    focus(editors.first);
    QCOMPARE(ICore::currentContextObject(), editors.secondContext);

    // Deleting a registered widget drops its entry, so a new widget that gets
    // the same address is not taken for it.
    focus(anchor);
    // The anchor has the focus now, so its context is the current one. If the new editor were
    // mistaken for the deleted one, secondContext would show up instead.
    delete editors.second;
    editors.second = nullptr;
    auto fresh = new QLineEdit(&editors.window);
    editors.window.layout()->addWidget(fresh);
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden widget cannot take the focus.
    fresh->show();
    focus(fresh);
    QCOMPARE(ICore::currentContextObject(), &anchorContext);

    // A context object whose widget is gone can still be removed safely.
    ICore::removeContextObject(editors.secondContext);
    ICore::removeContextObject(&anchorContext);
    // Only the registration has ended. The object is still a child of the window and is deleted
    // with it.
    editors.secondContext = nullptr;
}

void tst_ContextTracking::walkStopsAtTheWindow()
{
    // Window > container > edit, each with a context, and a dialog of that
    // window whose edit has its own.
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    auto container = new QWidget;
    layout->addWidget(container);
    auto edit = new QLineEdit(container);
    auto dialog = new QDialog(&window);
    auto dialogEdit = new QLineEdit(dialog);
    // Declared after the window, so these are destroyed before it and leave its list of children;
    // the window never tries to delete them.
    IContext windowContext(&window), containerContext(&window), editContext(&window),
        dialogContext(&window);
    const QList<QPair<IContext *, QWidget *>> objects{{&windowContext, &window},
                                                      {&containerContext, container},
                                                      {&editContext, edit},
                                                      {&dialogContext, dialogEdit}};
    // Runs parallel to the list above: entry 2, Test.Edit, goes to editContext, whose widget is
    // edit.
    const QStringList ids{"Test.Outer", "Test.Inner", "Test.Edit", "Test.Dialog"};
    for (int i = 0; i < objects.size(); ++i) {
        objects.at(i).first->setWidget(objects.at(i).second);
        objects.at(i).first->setContext(Context(Id::fromString(ids.at(i))));
        ICore::addContextObject(objects.at(i).first);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    focus(edit);
    // The walk climbs from the focused widget through its parents, so the innermost context comes
    // first.
    QCOMPARE(names(currentContext()),
             QStringList({"Test.Edit", "Test.Inner", "Test.Outer", "Global Context"}));

    // The signal comes before the new list takes effect.
    QList<IContext *> seenAtSignal;
    QList<IContext *> announced;
    // The lambda writes to local lists by reference, so the connection has to end before they go
    // out of scope.
    auto connection = connect(ICore::instance(), &ICore::contextAboutToChange,
                              [&](const QList<IContext *> &objects) {
                                  seenAtSignal.append(ICore::currentContextObject());
                                  announced = objects;
                              });
    dialog->show();
    QApplication::setActiveWindow(dialog);
    focus(dialogEdit);
    disconnect(connection);
    // value(0) gives null for an empty list, so a missing signal fails the comparison instead of
    // reading out of range.
    QCOMPARE(seenAtSignal.value(0), &editContext);
    // The dialog is a child of the window but also a window itself. The walk ends there, so the
    // outer window's context is not in the list.
    QCOMPARE(announced, QList<IContext *>{&dialogContext});
    QCOMPARE(names(currentContext()), QStringList({"Test.Dialog", "Global Context"}));

    for (const auto &object : objects)
        ICore::removeContextObject(object.first);
}

void tst_ContextTracking::mainWindowFocusWithoutContextObjects()
{
    TwoEditors editors;
    focus(editors.first);
    QCOMPARE(ICore::currentContextObject(), editors.firstContext);

    // A plain widget of the main window clears the focused context objects.
    auto plain = new QLineEdit(m_mainWindow.get());
    m_mainWindow->show();
    QApplication::setActiveWindow(m_mainWindow.get());
    focus(plain);
    // In the main window, finding no object empties the active list, whereas another window
    // without a match keeps the previous context.
    QCOMPARE(ICore::currentContextObject(), nullptr);
    QCOMPARE(names(currentContext()), QStringList{"Global Context"});

    // Invalid ids are neither added nor removed.
    const Context withInvalid(Id(), Id("Test.Valid"));
    ICore::addAdditionalContext(withInvalid, ICore::ContextPriority::High);
    // Of the pair only Test.Valid was taken in, at the front because of its high priority.
    QCOMPARE(names(currentContext()), QStringList({"Test.Valid", "Global Context"}));
    ICore::removeAdditionalContext(withInvalid);
    QCOMPARE(names(currentContext()), QStringList{"Global Context"});

    // Leaves the main window as the test found it, hidden and without the extra editor.
    m_mainWindow->hide();
    delete plain;
}

// Last: the main window stops following the focus for good.
void tst_ContextTracking::shutdownStopsTracking()
{
    TwoEditors editors;
    focus(editors.first);
    m_mainWindow->aboutToShutdown();
    // The spies start after the shutdown call, so signals sent by that call itself are not
    // counted.
    QSignalSpy changed(ICore::instance(), &ICore::contextChanged);
    QSignalSpy aboutToChange(ICore::instance(), &ICore::contextAboutToChange);
    focus(editors.second);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(aboutToChange.count(), 0);
    // The first editor's object was active before, so null shows that the shutdown also cleared
    // the active list.
    QCOMPARE(ICore::currentContextObject(), nullptr);
}

QTEST_MAIN(tst_ContextTracking)

#include "tst_contexttracking.moc"
