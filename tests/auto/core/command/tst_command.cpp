/*
 * Tests how one command stands in for several QActions. Actions are registered under context ids,
 * the current context picks the one in charge, and the proxy returned by action() takes its state,
 * text, tool tip and shortcuts from that choice and from the command's own settings. Each test
 * builds its own Action on the stack, so nothing carries over from one to the next. Many of them
 * cast action() to Utils::ProxyAction to see which QAction is behind it.
 */
#include <core/actionmanager/command_p.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Core;
using namespace Core::Internal;

class tst_Command : public QObject
{
    Q_OBJECT

private slots:
    void currentActionFollowsContext_data();
    void currentActionFollowsContext();
    void globalFallback();
    void deletedActionFallsBack();
    void duplicateContextWarns();
    void activeStateChanges();
    void separatorNeverActive();
    void description_data();
    void description();
    void keySequences();
    void severalKeys();
    void severalKeysTrigger();
    void appendedShortcut_data();
    void appendedShortcut();
    void proxyToolTipShowsShortcut();
    void augmentedToolTipFollowsShortcut();
    void hideAttribute();
    void scriptable();
    void addedActionTakesEffectAtOnce();
    void textHeuristicRoleDropped();
    void attributes_data();
    void attributes();
    void removedUpdateTextStopsFollowing();
};

void tst_Command::currentActionFollowsContext_data()
{
    QTest::addColumn<QStringList>("context");
    QTest::addColumn<QString>("expected");

    // The order of ids in the context sets the priority: B stands before A, so b wins although a
    // was registered first. The global id finds nothing, because no action is registered for it in
    // this test.
    QTest::newRow("b-first") << QStringList{"B", "A", "Global Context"} << "b";
    QTest::newRow("a-first") << QStringList{"A", "B"} << "a";
    // An id without a registered action is passed over and does not end the search.
    QTest::newRow("skips-unknown") << QStringList{"X", "B"} << "b";
    // An empty expected text stands for a proxy with no action behind it. The test derives the
    // inactive and disabled state from the same column.
    QTest::newRow("global-only") << QStringList{"Global Context"} << QString();
    QTest::newRow("empty") << QStringList() << QString();
}

void tst_Command::currentActionFollowsContext()
{
    QFETCH(QStringList, context);
    QFETCH(QString, expected);

    Action cmd("Test.Cmd");
    QAction a("a");
    QAction b("b");
    // The last argument is the scriptable flag that scriptable() tests; it has no part in choosing
    // the action.
    cmd.addOverrideAction(&a, Context("A"), false);
    cmd.addOverrideAction(&b, Context("B"), false);

    // Built id by id to keep the order of the row, since that order is what the test is about.
    Context c;
    for (const QString &id : context)
        c.add(Id::fromString(id));
    cmd.setCurrentContext(c);

    // The cast is unchecked and relies on the command creating its action as a ProxyAction.
    auto proxy = static_cast<Utils::ProxyAction *>(cmd.action());
    QCOMPARE(cmd.context(), c);
    // The proxy's action is null when no id matched, so it is tested before its text is read.
    QCOMPARE(proxy->action() ? proxy->action()->text() : QString(), expected);
    QCOMPARE(cmd.isActive(), !expected.isEmpty());
    QCOMPARE(proxy->isEnabled(), !expected.isEmpty());
}

void tst_Command::globalFallback()
{
    Action cmd("Test.Cmd");
    QAction global("global");
    QAction a("a");
    // An empty Context registers the action for the global context, not for none: it is found
    // below through the "Global Context" id.
    cmd.addOverrideAction(&global, Context(), false);
    cmd.addOverrideAction(&a, Context("A"), false);
    auto proxy = static_cast<Utils::ProxyAction *>(cmd.action());

    cmd.setCurrentContext(Context("B", "Global Context"));
    QCOMPARE(proxy->action(), &global);
    // A stands before the global id and so wins; the global action serves when no earlier id
    // matches.
    cmd.setCurrentContext(Context("A", "Global Context"));
    QCOMPARE(proxy->action(), &a);
    // The global action is no fallback by itself. Without the global id in the context the proxy
    // must drop a and hold nothing.
    cmd.setCurrentContext(Context("B"));
    QCOMPARE(proxy->action(), nullptr);
}

void tst_Command::deletedActionFallsBack()
{
    Action cmd("Test.Cmd");
    QAction a("a");
    // On the heap, unlike a, so that it can be destroyed while the command still has it
    // registered.
    auto b = new QAction("b");
    cmd.addOverrideAction(&a, Context("A"), false);
    cmd.addOverrideAction(b, Context("B"), false);
    cmd.setCurrentContext(Context("B", "A"));
    auto proxy = static_cast<Utils::ProxyAction *>(cmd.action());
    QCOMPARE(proxy->action(), b);

    delete b;
    // The surviving a still counts, so losing b does not make the command empty.
    QVERIFY(!cmd.isEmpty());
    // Setting an equal context must search again and not return early. B now leads to a deleted
    // action and is passed over, which leaves A and its action a.
    cmd.setCurrentContext(cmd.context());
    QCOMPARE(proxy->action(), &a);
    QVERIFY(cmd.isActive());

    // With a removed, just the entry of the deleted b could remain, and that must not count as
    // content.
    cmd.removeOverrideAction(&a);
    QVERIFY(cmd.isEmpty());
    QVERIFY(!cmd.isActive());
}

void tst_Command::duplicateContextWarns()
{
    Action cmd("Test.Cmd");
    QAction first("First");
    // The warning names an action by object name and text, joined as "second/Second", so both are
    // set to tell the two apart.
    first.setObjectName("first");
    QAction second("Second");
    second.setObjectName("second");
    cmd.addOverrideAction(&first, Context("A"), false);

    // Has to be announced before the call that prints it. The test also fails if the message never
    // comes, so this line checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, "addOverrideAction second/Second: Action first/First"
                                       " is already registered for context A.");
    cmd.addOverrideAction(&second, Context("A"), false);
    cmd.setCurrentContext(Context("A"));
    // The warning does not reject the newcomer: the later registration replaces the earlier one.
    QCOMPARE(static_cast<Utils::ProxyAction *>(cmd.action())->action(), &second);
}

void tst_Command::activeStateChanges()
{
    Action cmd("Test.Cmd");
    QAction a("a");
    cmd.addOverrideAction(&a, Context("A"), false);
    // The spy starts after registration, so the first signal it counts comes from the context
    // change that makes the command active.
    QSignalSpy spy(&cmd, &Command::activeStateChanged);
    cmd.setCurrentContext(Context("A"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(cmd.isActive());

    a.setEnabled(false);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!cmd.isActive());
    // QAction reports any property change, but the command was inactive and stays so; the signal
    // marks real changes of state, and the count stays at 2.
    a.setText("changed while disabled");
    QCOMPARE(spy.count(), 2);
    a.setEnabled(true);
    QCOMPARE(spy.count(), 3);
    QVERIFY(cmd.isActive());
    // Being hidden is enough to be inactive, even though the action was enabled just before.
    a.setVisible(false);
    QCOMPARE(spy.count(), 4);
    QVERIFY(!cmd.isActive());
}

void tst_Command::separatorNeverActive()
{
    Action cmd("Test.Separator");
    QAction separator;
    separator.setSeparator(true);
    cmd.addOverrideAction(&separator, Context(), false);
    cmd.setCurrentContext(Context("Global Context"));
    // The proxy of a separator is enabled and visible, so those two alone do not make a command
    // active; separators are an exception of their own.
    QVERIFY(cmd.action()->isEnabled());
    QVERIFY(cmd.action()->isVisible());
    QVERIFY(!cmd.isActive());
}

void tst_Command::description_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("explicitDescription");
    QTest::addColumn<QString>("expected");

    // A single ampersand marks the mnemonic and is dropped, while a doubled one stands for a
    // literal ampersand. In the next row "Fish && &Chips" thus becomes "Fish & Chips".
    QTest::newRow("mnemonic") << "Save &As..." << QString() << "Save As...";
    QTest::newRow("doubled-ampersand") << "Fish && &Chips" << QString() << "Fish & Chips";
    QTest::newRow("no-text") << QString() << QString() << "Test.Described";
    // Dropping the mnemonic mark leaves nothing, so the command's id serves as the description,
    // just as for an action without text.
    QTest::newRow("only-mnemonic") << "&" << QString() << "Test.Described";
    QTest::newRow("explicit") << "Save &As..." << "Save under another name" << "Save under another name";
}

void tst_Command::description()
{
    QFETCH(QString, text);
    QFETCH(QString, explicitDescription);
    QFETCH(QString, expected);

    Action cmd("Test.Described");
    QAction a(text);
    // No current context is ever set here, so the description has to be right without one.
    cmd.addOverrideAction(&a, Context(), false);
    if (!explicitDescription.isEmpty())
        cmd.setDescription(explicitDescription);
    QCOMPARE(cmd.description(), expected);
}

void tst_Command::keySequences()
{
    Action cmd("Test.Keys");
    QSignalSpy spy(&cmd, &Command::keySequenceChanged);
    // The first default becomes the key in use. The second replaces just the stored default, so
    // the key stays Ctrl+F and the signal count stays at 1.
    cmd.setDefaultKeySequence(QKeySequence("Ctrl+F"));
    cmd.setDefaultKeySequence(QKeySequence("Ctrl+G"));
    QCOMPARE(cmd.keySequence(), QKeySequence("Ctrl+F"));
    QCOMPARE(cmd.action()->shortcut(), QKeySequence("Ctrl+F"));
    QCOMPARE(cmd.defaultKeySequence(), QKeySequence("Ctrl+G"));
    QCOMPARE(spy.count(), 1);

    // The same key as before still emits the signal: an explicit set is not compared with the
    // current value.
    cmd.setKeySequence(QKeySequence("Ctrl+F"));
    QCOMPARE(spy.count(), 2);

    // A shortcut read from the settings comes first and is kept.
    Action stored("Test.Stored");
    // An explicit key set first settles the key in use, so the default that follows is recorded
    // without replacing it.
    stored.setKeySequence(QKeySequence("Alt+S"));
    stored.setDefaultKeySequence(QKeySequence("Ctrl+S"));
    QCOMPARE(stored.keySequence(), QKeySequence("Alt+S"));
    QCOMPARE(stored.defaultKeySequence(), QKeySequence("Ctrl+S"));
}

void tst_Command::severalKeys()
{
    const QKeySequence first("Ctrl+Shift+Z");
    const QKeySequence second("Ctrl+Y");
    // Qt menus show the text after a tab in the shortcut column, so the proxy's text is expected
    // to carry the key list there.
    const QString column = QLatin1Char('\t')
            + QKeySequence::listToString({first, second}, QKeySequence::NativeText);
    Action cmd("Test.Redo");
    // With this attribute the proxy's text follows later text changes of the action, which the
    // setText() below relies on.
    cmd.setAttribute(Command::CA_UpdateText);
    QAction a("&Redo");
    cmd.addOverrideAction(&a, Context(), false);
    cmd.setCurrentContext(Context("Global Context"));
    QSignalSpy spy(&cmd, &Command::keySequenceChanged);
    // Empty and repeated sequences are dropped and the order of the rest is kept: four entries
    // become Ctrl+Shift+Z and Ctrl+Y. The first one left is the key that the single-key getters
    // return.
    cmd.setDefaultKeySequences({first, QKeySequence(), second, first});
    QCOMPARE(cmd.defaultKeySequences(), QList({first, second}));
    QCOMPARE(cmd.defaultKeySequence(), first);
    QCOMPARE(cmd.keySequences(), QList({first, second}));
    QCOMPARE(cmd.keySequence(), first);
    QCOMPARE(cmd.action()->shortcuts(), QList({first, second}));
    QCOMPARE(spy.count(), 1);
    // A menu lists every key; tool tips and descriptions stay without them.
    QCOMPARE(cmd.action()->text(), "&Redo" + column);
    QCOMPARE(cmd.description(), QString("Redo"));
    // The string for tool tips carries the first key alone, not the list that the menu shows.
    QCOMPARE(cmd.stringWithAppendedShortcut("Redo"),
             Utils::ProxyAction::stringWithAppendedShortcut("Redo", first));

    // A new text must get the key column again, and the description must come out without it.
    a.setText("&Redo Typing");
    QCOMPARE(cmd.action()->text(), "&Redo Typing" + column);
    QCOMPARE(cmd.description(), QString("Redo Typing"));

    // A single key replaces the whole list. The column disappears with it, because a menu shows
    // one shortcut by itself; the defaults stay as they were.
    cmd.setKeySequence(QKeySequence("F5"));
    QCOMPARE(cmd.keySequences(), QList({QKeySequence("F5")}));
    QCOMPARE(cmd.action()->text(), QString("&Redo Typing"));
    QCOMPARE(cmd.defaultKeySequences(), QList({first, second}));

    // An empty list clears the keys and does not bring the defaults back.
    cmd.setKeySequences({});
    QVERIFY(cmd.keySequences().isEmpty());
    QCOMPARE(cmd.action()->text(), QString("&Redo Typing"));
}

void tst_Command::severalKeysTrigger()
{
    QWidget window;
    Action cmd("Test.Redo");
    QAction a("&Redo");
    cmd.addOverrideAction(&a, Context(), false);
    cmd.setCurrentContext(Context("Global Context"));
    cmd.setDefaultKeySequences({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    cmd.action()->setShortcutContext(Qt::ApplicationShortcut);
    window.addAction(cmd.action());
    window.show();
    window.activateWindow();
    // Qt delivers shortcuts to an active window, so keys sent earlier could be lost and the counts
    // would be wrong.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Watches the registered action and not the proxy, so a count proves that the shortcut was
    // passed on to the action behind it.
    QSignalSpy triggered(&a, &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(triggered.count(), 2);
    // Ctrl+Z without Shift is not one of the two keys, so the count has to stay at 2.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 2);
}

void tst_Command::appendedShortcut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("expected");

    const QString span = QStringLiteral("<span style=\"color: gray; font-size: small\">%1</span>");
    const QKeySequence ctrlF("Ctrl+F");
    QTest::newRow("shortcut") << "Find" << ctrlF
                              << "Find " + span.arg(ctrlF.toString(QKeySequence::NativeText));
    // Without a shortcut the span is still appended, just empty.
    QTest::newRow("no-shortcut") << "Find" << QKeySequence() << "Find " + span.arg(QString());
    // The text is treated as a label, so a doubled ampersand turns into a single one.
    QTest::newRow("ampersands") << "Fish && Chips" << QKeySequence() << "Fish & Chips " + span.arg(QString());
}

void tst_Command::appendedShortcut()
{
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    QFETCH(QString, expected);

    Action cmd("Test.Find");
    cmd.setKeySequence(key);
    QCOMPARE(cmd.stringWithAppendedShortcut(text), expected);
}

void tst_Command::proxyToolTipShowsShortcut()
{
    Action cmd("Test.Find");
    QAction a("Find");
    a.setToolTip("Find text");
    cmd.addOverrideAction(&a, Context(), false);
    // Without a key the proxy shows the plain tool tip, unlike stringWithAppendedShortcut(), which
    // would add an empty span.
    QCOMPARE(cmd.action()->toolTip(), QString("Find text"));
    cmd.setKeySequence(QKeySequence("Ctrl+F"));
    QCOMPARE(cmd.action()->toolTip(), cmd.stringWithAppendedShortcut("Find text"));
}

void tst_Command::augmentedToolTipFollowsShortcut()
{
    Action cmd("Test.Find");
    cmd.setKeySequence(QKeySequence("Ctrl+F"));
    // The action and its button are created on the heap so that both can go before the command
    // does.
    auto action = new QAction("Find");
    QToolButton *button = Command::toolButtonWithAppendedShortcut(action, &cmd);
    QCOMPARE(button->defaultAction(), action);
    // No tool tip was set, so the base is the one QAction derives from its text.
    QCOMPARE(action->toolTip(), cmd.stringWithAppendedShortcut("Find"));

    cmd.setKeySequence(QKeySequence("Ctrl+G"));
    QCOMPARE(action->toolTip(), cmd.stringWithAppendedShortcut("Find"));
    // The base follows the text too: the shortcut is joined to the new text, not to the one
    // present when the button was made.
    action->setText("Search");
    QCOMPARE(action->toolTip(), cmd.stringWithAppendedShortcut("Search"));

    // A tool button does not own its default action, so both are deleted by hand. The key change
    // at the end then runs with neither of them alive.
    delete button;
    delete action;
    // The connections went with the action.
    cmd.setKeySequence(QKeySequence("Ctrl+H"));
}

void tst_Command::hideAttribute()
{
    Action cmd("Test.Hidden");
    QAction a("a");
    cmd.addOverrideAction(&a, Context("A"), false);
    cmd.setCurrentContext(Context("B"));
    // No action matches B, which disables the proxy but does not hide it unless CA_Hide is set.
    QVERIFY(cmd.action()->isVisible());

    cmd.setAttribute(Command::CA_Hide);
    QVERIFY(cmd.hasAttribute(Command::CA_Hide));
    QVERIFY(!cmd.action()->isVisible());
    QVERIFY(!cmd.action()->isEnabled());

    cmd.removeAttribute(Command::CA_Hide);
    QVERIFY(!cmd.hasAttribute(Command::CA_Hide));
    // Removing the attribute does not show the proxy again by itself; it reappears once a matching
    // action becomes current.
    QVERIFY(!cmd.action()->isVisible());
    cmd.setCurrentContext(Context("A"));
    QVERIFY(cmd.action()->isVisible());
    QVERIFY(cmd.isActive());

    cmd.setAttribute(Command::CA_NonConfigurable);
    QVERIFY(cmd.hasAttribute(Command::CA_NonConfigurable));
}

void tst_Command::scriptable()
{
    Action cmd("Test.Script");
    QAction a("a");
    QAction b("b");
    cmd.addOverrideAction(&a, Context("A"), false);
    // Asked without a context, the command is scriptable as soon as one of its registered actions
    // is.
    QVERIFY(!cmd.isScriptable());
    cmd.addOverrideAction(&b, Context("B"), true);
    QVERIFY(cmd.isScriptable());

    // For the context that is current, the flag of the current action decides: a is chosen and not
    // scriptable, so the answer is no although B has a scriptable action.
    cmd.setCurrentContext(Context("A", "B"));
    QVERIFY(!cmd.isScriptable(Context("A", "B")));
    QVERIFY(cmd.isScriptable(Context("B", "A")));
    // For other contexts one scriptable action among the ids is enough. Here a comes before b and
    // still does not block it, unlike in the current context above.
    QVERIFY(cmd.isScriptable(Context("X", "A", "B")));
    QVERIFY(!cmd.isScriptable(Context("A")));
}

void tst_Command::addedActionTakesEffectAtOnce()
{
    Action cmd("Test.Late");
    // The context is set while the command has no action at all. Registering one later must search
    // again by itself, with a single signal for the change.
    cmd.setCurrentContext(Context("A"));
    QSignalSpy spy(&cmd, &Command::activeStateChanged);
    QAction a("a");
    cmd.addOverrideAction(&a, Context("A"), false);
    QCOMPARE(static_cast<Utils::ProxyAction *>(cmd.action())->action(), &a);
    QVERIFY(cmd.isActive());
    QCOMPARE(spy.count(), 1);
}

void tst_Command::textHeuristicRoleDropped()
{
    // A menu bar that guesses roles from texts would move "Options..." away.
    Action cmd("Test.Role");
    QAction guessed("Options...");
    QAction quit("Quit");
    quit.setMenuRole(QAction::QuitRole);
    // The heuristic role is what QAction starts with; checking it first shows that the change
    // below comes from registration.
    QCOMPARE(guessed.menuRole(), QAction::TextHeuristicRole);
    cmd.addOverrideAction(&guessed, Context("A"), false);
    cmd.addOverrideAction(&quit, Context("B"), false);
    // The role is changed on the registered action itself, before a context is set. A role chosen
    // on purpose, such as QuitRole, is left alone.
    QCOMPARE(guessed.menuRole(), QAction::NoRole);
    QCOMPARE(quit.menuRole(), QAction::QuitRole);
}

void tst_Command::attributes_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("expected");

    const int hideAndText = Command::CA_Hide | Command::CA_UpdateText;
    QTest::newRow("none") << 0 << int(Command::CA_Hide) << false;
    QTest::newRow("one-of-two") << hideAndText << int(Command::CA_UpdateText) << true;
    QTest::newRow("other") << hideAndText << int(Command::CA_NonConfigurable) << false;
    // Asking for two bits at once is answered with yes if one of them is set, not just if both
    // are.
    QTest::newRow("any-bit") << int(Command::CA_Hide) << hideAndText << true;
}

void tst_Command::attributes()
{
    QFETCH(int, set);
    QFETCH(int, asked);
    QFETCH(bool, expected);

    Action cmd("Test.Attributes");
    // Sets the attributes one bit at a time, up to and including CA_NonConfigurable; a bit above
    // it in the "set" column would be skipped silently.
    for (int bit = 1; bit <= Command::CA_NonConfigurable; bit <<= 1) {
        if (set & bit)
            cmd.setAttribute(Command::CommandAttribute(bit));
    }
    QCOMPARE(cmd.hasAttribute(Command::CommandAttribute(asked)), expected);
}

void tst_Command::removedUpdateTextStopsFollowing()
{
    Action cmd("Test.Text");
    cmd.setAttribute(Command::CA_UpdateText);
    QAction a("first");
    cmd.addOverrideAction(&a, Context("A"), false);
    cmd.setCurrentContext(Context("A"));
    a.setText("second");
    QCOMPARE(cmd.action()->text(), QString("second"));
    // Removing the attribute freezes the text at its latest value, so the proxy keeps "second" and
    // neither returns to "first" nor takes "third".
    cmd.removeAttribute(Command::CA_UpdateText);
    QVERIFY(!cmd.hasAttribute(Command::CA_UpdateText));
    a.setText("third");
    QCOMPARE(cmd.action()->text(), QString("second"));
}

QTEST_MAIN(tst_Command)

#include "tst_command.moc"
