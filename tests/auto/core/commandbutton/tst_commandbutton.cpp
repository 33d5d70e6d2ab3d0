/*
 * Tests that a CommandButton builds its tool tip from a base text and the key of the command it is
 * bound to by id, and that it keeps up with key changes and rebinding. The managers, the main
 * window and one registered command are made anew around each test and each data row, since init()
 * and cleanup() run for every one of them. The tests then change the command and compare the tool
 * tip with what expected() composes.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/commandbutton.h>
#include <core/mainwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Core;

class tst_CommandButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolTip_data();
    void toolTip();
    void followsShortcutChanges();
    void commandDeletedKeepsToolTip();
    void unknownIdKeepsBase();

private:
    static QString expected(const QString &base, const QString &key);

    QTemporaryDir m_dir;
    ExtensionSystem::PluginManager *m_pluginManager = nullptr;
    Internal::MainWindow *m_mainWindow = nullptr;
    ActionManager *m_actionManager = nullptr;
    QAction *m_action = nullptr;
    Command *m_command = nullptr;
};

void tst_CommandButton::init()
{
    m_pluginManager = new ExtensionSystem::PluginManager;
    // Settings go to a file in the temporary directory, so a run does not touch the user's own.
    // The directory lasts as long as the test object, not just for one row.
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(m_dir.filePath("settings.ini"), QSettings::IniFormat));
    m_mainWindow = new Internal::MainWindow;
    m_actionManager = new ActionManager;
    m_action = new QAction("&Refresh", this);
    m_command = ActionManager::registerAction(m_action, "Test.Refresh");
}

void tst_CommandButton::cleanup()
{
    // The action manager goes before the action that is registered with it, and the plugin
    // manager, created first, goes last. The action has a parent, but without the delete one would
    // pile up per row.
    delete m_actionManager;
    delete m_action;
    delete m_mainWindow;
    delete m_pluginManager;
}

QString tst_CommandButton::expected(const QString &base, const QString &key)
{
    // An empty key gives an empty span, so a tool tip without a shortcut still ends in the markup.
    return QString("%1 <span style=\"color: gray; font-size: small\">%2</span>")
            .arg(base, QKeySequence(key).toString(QKeySequence::NativeText));
}

void tst_CommandButton::toolTip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expectedBase");

    // With no base set, the button takes the command's description, which is "&Refresh" without
    // the mnemonic mark.
    QTest::newRow("description") << "F5" << QString() << "Refresh";
    QTest::newRow("no-shortcut") << QString() << QString() << "Refresh";
    QTest::newRow("own-base") << "F5" << "Reload the file" << "Reload the file";
    QTest::newRow("ampersands") << "F5" << "Fish && Chips" << "Fish & Chips";
}

void tst_CommandButton::toolTip()
{
    QFETCH(QString, key);
    QFETCH(QString, base);
    QFETCH(QString, expectedBase);

    m_command->setKeySequence(QKeySequence(key));
    CommandButton button("Test.Refresh");
    if (!base.isEmpty())
        button.setToolTipBase(base);
    QCOMPARE(button.toolTip(), expected(expectedBase, key));
    // The property keeps the base as it was given: "Fish && Chips" stays doubled there, while the
    // tool tip shows a single ampersand.
    QCOMPARE(button.property("toolTipBase").toString(), base.isEmpty() ? QString("Refresh") : base);
}

void tst_CommandButton::followsShortcutChanges()
{
    m_command->setKeySequence(QKeySequence("F5"));
    CommandButton button("Test.Refresh");
    m_command->setKeySequence(QKeySequence("Ctrl+R"));
    QCOMPARE(button.toolTip(), expected("Refresh", "Ctrl+R"));

    // Rebinding keeps a base set before and stops following the old command.
    QAction other("Other");
    Command *otherCmd = ActionManager::registerAction(&other, "Test.Other");
    otherCmd->setKeySequence(QKeySequence("F6"));
    button.setCommandId("Test.Other");
    QCOMPARE(button.toolTip(), expected("Refresh", "F6"));
    m_command->setKeySequence(QKeySequence("F7"));
    QCOMPARE(button.toolTip(), expected("Refresh", "F6"));
    // The old command no longer reaches the button at all.
    button.setToolTip("untouched");
    // The hand-set tool tip is a marker that any update would overwrite. If it survives this key
    // change, the old command is disconnected.
    m_command->setKeySequence(QKeySequence("F8"));
    QCOMPARE(button.toolTip(), QString("untouched"));
    // The marker is not kept for good: the next key change of the bound command composes the tool
    // tip again.
    otherCmd->setKeySequence(QKeySequence("F9"));
    QCOMPARE(button.toolTip(), expected("Refresh", "F9"));
}

void tst_CommandButton::commandDeletedKeepsToolTip()
{
    m_command->setKeySequence(QKeySequence("F5"));
    CommandButton button("Test.Refresh");
    ActionManager::unregisterAction(m_action, "Test.Refresh");
    // With its command unregistered the button still stores a new base, but the tool tip stays as
    // last composed, "Refresh" with F5.
    button.setToolTipBase("Reload");
    QCOMPARE(button.toolTip(), expected("Refresh", "F5"));
    QCOMPARE(button.toolTipBase(), QString("Reload"));
}

void tst_CommandButton::unknownIdKeepsBase()
{
    // The path and line number are left open in the pattern, so changes in the button's source do
    // not break the test. The message has to appear, or the test fails.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
            "^SOFT ASSERT: \"m_command\" in file .*commandbutton\\.cpp, line \\d+$"));
    CommandButton button("Test.NoSuchCommand");
    QCOMPARE(button.toolTipBase(), QString());
    QCOMPARE(button.toolTip(), QString());
}

QTEST_MAIN(tst_CommandButton)

#include "tst_commandbutton.moc"
