/*
 * Drives the session dialog through its own widgets and compares what the list, fonts, buttons and
 * SessionManager show afterwards. A button that opens a modal dialog does not return from its
 * click until that dialog closes, so a ModalSteps object has to exist before the click and answers
 * from inside the nested event loop. The helpers find widgets by type or object name, which ties
 * the tests to names such as "sessionList" and "btClone". Before each test row, init() provides a
 * new SessionManager and an empty resource folder.
 */
#include <projectexplorer/sessiondialog.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/fakeeditorenvironment.h>

#include <core/icore.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

using Step = std::function<void(QDialog *)>;

// Runs one step on each modal dialog that comes up over the session dialog,
// in turn, and notes their titles and message texts.
class ModalSteps : public QObject
{
public:
    explicit ModalSteps(const QList<Step> &steps) : m_steps(steps)
    {
        // Connecting by member pointer needs no moc data, so this class works without Q_OBJECT.
        // The timer keeps firing while a modal dialog runs its own event loop, which is how a step
        // gets in during a blocked click.
        connect(&m_timer, &QTimer::timeout, this, &ModalSteps::answer);
        m_timer.start(5);
    }

    // Both lists gain one entry per dialog answered, so the same index in each means the same
    // dialog.
    QStringList titles;
    QStringList texts;

private:
    void answer()
    {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A dialog may stay open over several ticks; the "stepped" property keeps it from using up
        // a second step. The session dialog itself is passed over, as the steps are meant for its
        // children.
        if (!dialog || dialog->property("stepped").toBool()
                || qobject_cast<SessionDialog *>(dialog)) {
            return;
        }
        // Marked before the step runs, because the step may itself process events and let the
        // timer fire again on this dialog.
        dialog->setProperty("stepped", true);
        titles << dialog->windowTitle();
        auto box = qobject_cast<QMessageBox *>(dialog);
        // A dialog that is not a message box adds an empty text, which is why expected message
        // lists begin with QString() for the name input.
        texts << (box ? box->text() : QString());
        // With no steps left the dialog is rejected, so that the blocked click returns instead of
        // hanging. Its title and text are noted all the same.
        if (m_steps.isEmpty())
            return dialog->reject();
        // The step leaves the list before it is called, so a tick during the call would take the
        // next one.
        m_steps.takeFirst()(dialog);
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

// Builds a step that fills the line edit and presses a button. A null typed text leaves the edit
// as it is, while an empty but non-null one clears it. An empty button name means the Return key
// in the edit.
Step typeAndPress(const QString &typed, const QString &button)
{
    return [typed, button](QDialog *dialog) {
        auto edit = dialog->findChild<QLineEdit *>();
        if (!typed.isNull()) {
            // The prefilled name is removed first, then the text is sent as key presses, so it
            // passes the validator as a user's typing does; setText() would go round it.
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, typed);
        }
        if (button.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
        // Button texts may hold a mnemonic mark, so "&Yes" is compared as "Yes".
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text().remove('&') == button)
                return b->click();
        }
        // Without a matching button the dialog is still closed, or the click under test would not
        // return.
        dialog->reject();
    };
}

// With a button name this also suits message boxes, which have no line edit, because the edit is
// then not touched. press(QString()) does need one, as it sends Return to it.
Step press(const QString &button) { return typeAndPress(QString(), button); }

QStringList listed(const SessionDialog &dialog)
{
    QStringList names;
    auto list = dialog.findChild<QListWidget *>("sessionList");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

QString current(const SessionDialog &dialog)
{
    const QListWidgetItem *item = dialog.findChild<QListWidget *>("sessionList")->currentItem();
    return item ? item->text() : QString("<none>");
}

void select(SessionDialog &dialog, const QString &name)
{
    auto list = dialog.findChild<QListWidget *>("sessionList");
    // The exact match keeps "work" from picking "work (2)". With no match, value(0) gives a null
    // item instead of reading past the end of an empty list.
    list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
}

void click(SessionDialog &dialog, const char *button)
{
    dialog.findChild<QPushButton *>(button)->click();
}

// Names the enabled buttons in the fixed order of the loop, without their "bt" prefix, such as
// "Clone,Switch". The result is empty when none is enabled. It also works on a dialog that was not
// shown.
QString enabledButtons(const SessionDialog &dialog)
{
    QStringList names;
    for (const char *name : {"btRename", "btClone", "btDelete", "btSwitch"}) {
        if (dialog.findChild<QPushButton *>(name)->isEnabled())
            names << QString::fromLatin1(name).mid(2);
    }
    return names.join(',');
}

QStringList sessionFiles()
{
    // Hidden files are included, since a session file whose name starts with a dot would otherwise
    // go unnoticed.
    return QDir(Core::ICore::userResourcePath()).entryList({"*.qws"}, QDir::Files | QDir::Hidden);
}

} // namespace

class tst_SessionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void untypableCharacters_data();
    void untypableCharacters();
    void cloneNumbersTakenName_data();
    void cloneNumbersTakenName();
    void refusedNames_data();
    void refusedNames();
    void fontsAndButtons();
    void createAndSwitch();
    void renameAndDeleteClearSelection();
    void switchingCloses_data();
    void switchingCloses();
    void autoLoadSession_data();
    void autoLoadSession();

private:
    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<SessionManager> m_session;
};

void tst_SessionDialog::initTestCase()
{
    // Set before the environment is built, so that lookups through QStandardPaths lead to test
    // locations from the start.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-vortane-fake", "*.fake"));
}

void tst_SessionDialog::init()
{
    m_session.reset(new SessionManager);
    QDir(Core::ICore::userResourcePath()).removeRecursively();
    // removeRecursively() deletes the folder itself too, so it has to be made again.
    QVERIFY(QDir().mkpath(Core::ICore::userResourcePath()));
}

void tst_SessionDialog::cleanup()
{
    // The manager goes before the folder, so a file written during its destruction would be
    // removed as well.
    m_session.reset();
    QDir(Core::ICore::userResourcePath()).removeRecursively();
}

void tst_SessionDialog::cleanupTestCase()
{
    m_env.tearDown();
}

// A refused character is dropped on its own and typing goes on: of "a/b", the "a" and the "b"
// arrive and give "ab".
void tst_SessionDialog::untypableCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("slash") << "a/b" << "ab";
    QTest::newRow("colon") << "a:b" << "ab";
    QTest::newRow("backslash") << "a\\b" << "ab";
    QTest::newRow("question-mark") << "a?b" << "ab";
    QTest::newRow("star") << "a*b" << "ab";
    QTest::newRow("allowed") << "a b-c.d" << "a b-c.d";
}

void tst_SessionDialog::untypableCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    SessionNameInputDialog input({"default"});
    auto edit = input.findChild<QLineEdit *>();
    QTest::keyClicks(edit, typed);
    QCOMPARE(input.value(), expected);
}

// The suggested number is the first free one from 2 on: with "work" and "work (2)" taken, it is
// "work (3)".
void tst_SessionDialog::cloneNumbersTakenName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first-free") << QStringList{"work"} << "work (2)";
    QTest::newRow("two-taken") << QStringList{"work", "work (2)"} << "work (3)";
}

void tst_SessionDialog::cloneNumbersTakenName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    for (const QString &name : existing)
        QVERIFY(SessionManager::createSession(name));

    SessionDialog dialog;
    select(dialog, "work");
    {
        ModalSteps steps({press(QString())});  // Enter on the untouched name
        click(dialog, "btClone");
        QCOMPARE(steps.titles, QStringList{"New Session Name"});
    }
    QVERIFY(SessionManager::sessions().contains(expected));
    QCOMPARE(current(dialog), expected);
}

// Each messages list has one entry per dialog. An empty name just closes the input, giving one
// entry; a leading dot brings up a message box after it, giving two.
void tst_SessionDialog::refusedNames_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    const QStringList none = {QString()};
    const QStringList refused = {QString(), "\".hidden\" cannot be used as a session name."};
    // QString("") is empty but not null, so typeAndPress() clears the suggested name. A null
    // string would leave the suggestion in place and have it accepted.
    QTest::newRow("new-empty") << QByteArray("btCreateNew") << QString("") << none;
    QTest::newRow("clone-empty") << QByteArray("btClone") << QString("") << none;
    QTest::newRow("rename-empty") << QByteArray("btRename") << QString("") << none;
    QTest::newRow("new-dot") << QByteArray("btCreateNew") << QString(".hidden") << refused;
    QTest::newRow("clone-dot") << QByteArray("btClone") << QString(".hidden") << refused;
    QTest::newRow("rename-dot") << QByteArray("btRename") << QString(".hidden") << refused;
}

// The validator accepts these; the dialog must not hand them on, and the list
// keeps its selection.
void tst_SessionDialog::refusedNames()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    QVERIFY(SessionManager::createSession("work"));
    SessionDialog dialog;
    select(dialog, "work");
    const QStringList before = SessionManager::sessions();
    {
        // The second step closes the message box about the dot; for an empty name it stays unused.
        ModalSteps steps({typeAndPress(name, "OK"), press("OK")});
        click(dialog, button.constData());
        QCOMPARE(steps.texts, messages);
    }
    QCOMPARE(SessionManager::sessions(), before);
    QCOMPARE(listed(dialog), before);
    QCOMPARE(current(dialog), QString("work"));
    // Creating "work" put a name in the list without writing a file, so the folder must still be
    // empty here.
    QCOMPARE(sessionFiles(), QStringList());
}

void tst_SessionDialog::fontsAndButtons()
{
    QVERIFY(SessionManager::createSession("work"));
    {
        SessionDialog dialog;
        auto list = dialog.findChild<QListWidget *>("sessionList");
        QCOMPARE(listed(dialog), QStringList({"default", "work"}));
        QCOMPARE(current(dialog), QString("default"));
        QVERIFY(list->item(0)->font().italic());
        QVERIFY(!list->item(1)->font().italic());
        // An untouched default session is not marked as active.
        QCOMPARE(list->item(0)->font().weight(), int(QFont::Normal));
        // The default session can be cloned and switched to, but neither renamed nor deleted.
        QCOMPARE(enabledButtons(dialog), QString("Clone,Switch"));
        select(dialog, "work");
        QCOMPARE(enabledButtons(dialog), QString("Rename,Clone,Delete,Switch"));
    }

    QVERIFY(SessionManager::loadSession("work"));
    // A second dialog is built after the load, so its first selection and fonts come from the new
    // active session.
    SessionDialog dialog;
    auto list = dialog.findChild<QListWidget *>("sessionList");
    QCOMPARE(current(dialog), QString("work"));
    QCOMPARE(list->item(1)->font().weight(), int(QFont::Bold));
    QCOMPARE(list->item(0)->font().weight(), int(QFont::Normal));
    // Delete is off for the active session, while Rename stays on.
    QCOMPARE(enabledButtons(dialog), QString("Rename,Clone,Switch"));
}

void tst_SessionDialog::createAndSwitch()
{
    SessionDialog dialog;
    dialog.show();
    {
        ModalSteps steps({typeAndPress("kept", "OK")});
        click(dialog, "btCreateNew");
    }
    // OK creates and selects the session but leaves the dialog open and the active session as it
    // was; "Switch To" below also loads it and closes the dialog.
    QCOMPARE(current(dialog), QString("kept"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(SessionManager::activeSession(), QString("default"));

    {
        ModalSteps steps({typeAndPress("work", "Switch To")});
        click(dialog, "btCreateNew");
    }
    QCOMPARE(SessionManager::activeSession(), QString("work"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    auto list = dialog.findChild<QListWidget *>("sessionList");
    // The list is brought up to date even though the dialog is closing, so the new active session
    // is already bold.
    QCOMPARE(list->findItems("work", Qt::MatchExactly).value(0)->font().weight(),
             int(QFont::Bold));
}

void tst_SessionDialog::renameAndDeleteClearSelection()
{
    QVERIFY(SessionManager::createSession("work"));
    QVERIFY(SessionManager::createSession("old"));
    SessionDialog dialog;
    select(dialog, "work");
    {
        ModalSteps steps({typeAndPress("job", "OK")});
        click(dialog, "btRename");
        QCOMPARE(steps.titles, QStringList{"Rename Session"});
    }
    QCOMPARE(listed(dialog), QStringList({"default", "job", "old"}));
    // After a rename no row is current, and with nothing selected the four buttons are disabled.
    // The same holds after the delete below.
    QCOMPARE(current(dialog), QString("<none>"));
    QCOMPARE(enabledButtons(dialog), QString());

    select(dialog, "old");
    {
        ModalSteps steps({press("Yes")});
        click(dialog, "btDelete");
        QCOMPARE(steps.texts, QStringList{"Delete session old?"});
    }
    QCOMPARE(listed(dialog), QStringList({"default", "job"}));
    QCOMPARE(enabledButtons(dialog), QString());
    QVERIFY(dialog.findChild<QListWidget *>("sessionList")->item(0)->font().italic());
}

// Two ways to switch: a double-click loads the selected "work", while cloning with "Switch To"
// loads the copy "work (2)" and not its source.
void tst_SessionDialog::switchingCloses_data()
{
    QTest::addColumn<bool>("byClone");
    QTest::addColumn<QString>("active");

    QTest::newRow("double-click") << false << "work";
    QTest::newRow("clone-switch-to") << true << "work (2)";
}

void tst_SessionDialog::switchingCloses()
{
    QFETCH(bool, byClone);
    QFETCH(QString, active);
    QVERIFY(SessionManager::createSession("work"));
    SessionDialog dialog;
    dialog.show();
    select(dialog, "work");
    auto list = dialog.findChild<QListWidget *>("sessionList");
    if (byClone) {
        ModalSteps steps({typeAndPress("work (2)", "Switch To")});
        click(dialog, "btClone");
    } else {
        // Emitting the signal stands in for the mouse, so no item position has to be worked out.
        emit list->itemDoubleClicked(list->currentItem());
    }
    QCOMPARE(SessionManager::activeSession(), active);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(list->findItems(active, Qt::MatchExactly).value(0)->font().weight(),
             int(QFont::Bold));
}

void tst_SessionDialog::autoLoadSession_data()
{
    QTest::addColumn<bool>("autoLoad");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// Checks both directions: the setter must reach the check box, and a click on the box must reach
// the getter. For the "on" row the box starts checked and the getter ends as false.
void tst_SessionDialog::autoLoadSession()
{
    QFETCH(bool, autoLoad);
    SessionDialog dialog;
    auto box = dialog.findChild<QCheckBox *>("autoLoadCheckBox");
    dialog.setAutoLoadSession(autoLoad);
    QCOMPARE(box->isChecked(), autoLoad);
    box->click();
    QCOMPARE(dialog.autoLoadSession(), !autoLoad);
}

QTEST_MAIN(tst_SessionDialog)

#include "tst_sessiondialog.moc"
