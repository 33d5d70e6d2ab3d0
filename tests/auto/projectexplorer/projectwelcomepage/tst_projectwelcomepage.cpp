/*
 * Tests the welcome page for projects and its two list models, one for sessions and one for recent
 * projects. The session tests work on real session files, which init writes into a fresh user
 * directory before it creates the session manager. Model calls that open a dialog do not return
 * until it closes, so a helper that answers dialogs has to be set up before the call. Tests then
 * compare the session manager's state with the number of model resets, since a view learns of a
 * change through those.
 */
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectwelcomepage.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorenvironment.h>

#include <core/icore.h>
#include <utils/persistentsettings.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Saves a session file that holds just a project list. It has to run before the SessionManager is
// created, because the list of sessions is read then; a file written later goes unnoticed until
// the next manager.
void writeSession(const QString &name, const QStringList &projects)
{
    Utils::PersistentSettingsWriter writer(SessionManager::sessionNameToFileName(name),
                                           QLatin1String("OrbelinSession"));
    QVERIFY(writer.save({{"ProjectList", projects}}, nullptr));
}

// Answers the next session name dialog: notes its proposal, types a name
// (unless null) and presses the button.
class NameAnswerer : public QObject
{
public:
    // Works by polling: the model call under test sits in the dialog's own event loop, where this
    // timer still fires and can reach the dialog. The object must therefore exist before that call
    // and live until it returns.
    NameAnswerer(const QString &typed, const QString &button) : m_typed(typed), m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The timer may fire before the dialog is up; returning keeps it running for another
            // try 5 ms later.
            if (!dialog)
                return;
            // The mark is left on the dialog itself, so another answerer passes over a dialog that
            // has been dealt with and may still be closing.
            if (dialog->property("answered").toBool())
                return;
            auto edit = dialog->findChild<QLineEdit *>();
            if (!edit)
                return;  // not the name dialog
            dialog->setProperty("answered", true);
            // Stopped before the button is pressed, because a click can run further events and the
            // timer must not come round again meanwhile.
            m_timer.stop();  // one dialog only
            title = dialog->windowTitle();
            // Read before any typing, so it holds what the dialog proposed and not the answer.
            proposal = edit->text();
            // A null string keeps the proposal, while an empty but not null one clears the field:
            // QString() accepts "work (2)", and "" leaves no name at all.
            if (!m_typed.isNull())
                edit->setText(m_typed);
            // Button texts can carry an ampersand that marks the shortcut letter; it is removed
            // first, so "&OK" matches "OK".
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                if (b->text().remove('&') == m_button)
                    return b->click();
            }
            // No button has the wanted text. Rejecting the dialog lets the blocked call return,
            // and the test fails on its checks instead of hanging.
            dialog->reject();
        });
        m_timer.start(5);
    }

    QString title;
    QString proposal;

private:
    QString m_typed;
    QString m_button;
    QTimer m_timer;
};

// Rows follow the order of SessionManager::sessions(), so the name is looked up there. An unknown
// name gives row -1 and with it an invalid index.
QVariant sessionData(SessionModel &model, const QString &session, int role)
{
    const int row = SessionManager::sessions().indexOf(session);
    return model.data(model.index(row), role);
}

} // namespace

class tst_ProjectWelcomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void identity();
    void roleNames_data();
    void roleNames();
    void sessionRoles();
    void nativePath_data();
    void nativePath();
    void projectModel();
    void cloneProposesSecond();
    void emptyNameDoesNothing();
    void renamingActiveSessionLoadsIt();
    void cloneSwitchToLoadsIt();
    void deleteSession_data();
    void deleteSession();
    void loadedSessionResetsModel();
    void changedRecentProjectsResetModel();

private:
    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<SessionManager> m_session;
};

void tst_ProjectWelcomePage::initTestCase()
{
    // Must precede each use of the user directory: init deletes that directory with all its
    // contents, and test mode moves the standard locations away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-vortane-fake", "*.fake"));
}

void tst_ProjectWelcomePage::init()
{
    // Starts from an empty directory, so sessions created, renamed or cloned by the test before do
    // not show up in this one.
    QDir(Core::ICore::userResourcePath()).removeRecursively();
    QVERIFY(QDir().mkpath(Core::ICore::userResourcePath()));
    writeSession("work", {"/src/app/app.tarn", "/src/lib/lib.tarn"});
    // This session has no projects, so tests can load it, or a clone of it, without project files
    // having to exist.
    writeSession("other", {});
    m_session.reset(new SessionManager);
}

void tst_ProjectWelcomePage::cleanup()
{
    // The manager goes before its directory does, so it never runs with its files removed
    // underneath it.
    m_session.reset();
    QDir(Core::ICore::userResourcePath()).removeRecursively();
}

void tst_ProjectWelcomePage::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_ProjectWelcomePage::identity()
{
    ProjectWelcomePage page;
    QCOMPARE(page.title(), QString("Projects"));
    QCOMPARE(page.priority(), 20);
    QCOMPARE(page.id(), Core::Id("Develop"));
    QVERIFY(!page.hasSearchBar());
    QVERIFY(page.pageLocation().isLocalFile());
    QVERIFY(page.pageLocation().toLocalFile().endsWith("/welcomescreen/develop.qml"));

    page.resetModels();  // no models yet: nothing to do
    QVERIFY(!page.sessionModel());
    // The models come into being here and not in the constructor, which is why resetModels had
    // nothing to do before. They are children of the page and are deleted with it.
    page.attachHost(nullptr);
    QVERIFY(page.sessionModel());
    QVERIFY(page.projectModel());
    QCOMPARE(page.sessionModel()->parent(), &page);
    QCOMPARE(page.projectModel()->parent(), &page);
    QSignalSpy reset(page.sessionModel(), &QAbstractItemModel::modelReset);
    QSignalSpy projectsReset(page.projectModel(), &QAbstractItemModel::modelReset);
    page.resetModels();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(projectsReset.count(), 1);
}

void tst_ProjectWelcomePage::roleNames_data()
{
    QTest::addColumn<bool>("sessions");
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("name");

    // Roles are written as plain numbers: 0 is Qt::DisplayRole and 257 is Qt::UserRole + 1. Moving
    // an entry in a model's role enum therefore fails here, even if C++ callers that use the enum
    // names would still compile.
    QTest::newRow("session name") << true << 0 << QByteArray("sessionName");
    QTest::newRow("default") << true << 257 << QByteArray("defaultSession");
    QTest::newRow("last") << true << 258 << QByteArray("lastSession");
    QTest::newRow("active") << true << 259 << QByteArray("activeSession");
    QTest::newRow("paths") << true << 260 << QByteArray("projectsPath");
    QTest::newRow("names") << true << 261 << QByteArray("projectsName");
    QTest::newRow("display name") << false << 0 << QByteArray("displayName");
    QTest::newRow("file path") << false << 257 << QByteArray("filePath");
    QTest::newRow("pretty file path") << false << 258 << QByteArray("prettyFilePath");
}

void tst_ProjectWelcomePage::roleNames()
{
    QFETCH(bool, sessions);
    QFETCH(int, role);
    QFETCH(QByteArray, name);

    SessionModel sessionModel;
    ProjectModel projectModel({});
    const QHash<int, QByteArray> names = sessions ? sessionModel.roleNames()
                                                  : projectModel.roleNames();
    QCOMPARE(names.value(role), name);
    // The sizes match the six session rows and three project rows of the data, so names inherited
    // from the base model, or added without a row here, are noticed.
    QCOMPARE(names.size(), sessions ? 6 : 3);
}

void tst_ProjectWelcomePage::sessionRoles()
{
    SessionModel model;
    QCOMPARE(model.rowCount(), SessionManager::sessions().size());
    QVERIFY(SessionManager::sessions().contains("work"));
    // Nothing has been loaded, so the "default" session is both the default one and the active
    // one.
    QVERIFY(sessionData(model, "default", 257).toBool());
    QVERIFY(!sessionData(model, "work", 257).toBool());
    QVERIFY(sessionData(model, "default", 259).toBool());
    QVERIFY(!sessionData(model, "work", 259).toBool());
    // No remembered start-up session.
    QVERIFY(!sessionData(model, "default", 258).toBool());
    QVERIFY(!sessionData(model, "work", 258).toBool());
    QCOMPARE(sessionData(model, "work", Qt::DisplayRole).toString(), QString("work"));
    QCOMPARE(sessionData(model, "work", 260).toStringList(),
             QStringList({"/src/app/app.tarn", "/src/lib/lib.tarn"}));
    // The names are the last parts of the paths, in the same order, so entry i of one list belongs
    // to entry i of the other.
    QCOMPARE(sessionData(model, "work", 261).toStringList(), QStringList({"app.tarn", "lib.tarn"}));
    // One past the last role of the model: an unknown role has to give an invalid value.
    QVERIFY(!sessionData(model, "work", 262).isValid());
}

void tst_ProjectWelcomePage::nativePath_data()
{
    QTest::addColumn<int>("osType");
    QTest::addColumn<QString>("expected");
    // The system is an argument and not taken from the host, so both forms can be checked on one
    // machine. Only the separators differ; the space in "a b" stays and nothing is quoted.
    QTest::newRow("linux") << int(Utils::OsTypeLinux) << "/src/a b/app.tarn";
    QTest::newRow("windows") << int(Utils::OsTypeWindows) << "\\src\\a b\\app.tarn";
}

void tst_ProjectWelcomePage::nativePath()
{
    QFETCH(int, osType);
    QFETCH(QString, expected);
    QCOMPARE(SessionModel::nativePath("/src/a b/app.tarn", Utils::OsType(osType)), expected);
}

void tst_ProjectWelcomePage::projectModel()
{
    QList<QPair<QString, QString>> recent{{"/src/app/app.tarn", "app"}, {"/x/y.tarn", "y"}};
    // The model gets a function and no list. The lambda refers to the local variable, so later
    // changes to it are what the model sees.
    ProjectModel model([&recent] { return recent; });
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1), Qt::DisplayRole).toString(), QString("y"));
    QCOMPARE(model.data(model.index(0), 257).toString(), QString("/src/app/app.tarn"));
    QCOMPARE(model.data(model.index(0), 258).toString(), QString("/src/app/app.tarn"));
    QVERIFY(!model.data(model.index(0), 259).isValid());
    // Taken while there are two rows. Once one is removed this index still says row 1 of a list
    // with one entry, and data must answer with an invalid value instead of reading past the end.
    const QModelIndex last = model.index(1);
    recent.removeFirst();  // read afresh on every call
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!model.data(last, Qt::DisplayRole).isValid());
}

void tst_ProjectWelcomePage::cloneProposesSecond()
{
    SessionModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Null text keeps the proposed name, so the clone gets exactly what the dialog offered.
    NameAnswerer answer(QString(), "OK");
    model.cloneSession("work");
    QCOMPARE(answer.title, QString("New session name"));
    QCOMPARE(answer.proposal, QString("work (2)"));
    QVERIFY(SessionManager::sessions().contains("work (2)"));
    QCOMPARE(reset.count(), 1);
    // "OK" makes the clone without loading it; the active session stays "default".
    QCOMPARE(SessionManager::activeSession(), QString("default"));
}

// The name dialog itself numbers a taken name; what can still come back
// unusable is an empty one, or a cancel.
void tst_ProjectWelcomePage::emptyNameDoesNothing()
{
    SessionModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const QStringList before = SessionManager::sessions();
    {
        // The scope ends this answerer and its timer before the next is made, so two of them never
        // wait for the same dialog.
        NameAnswerer answer("", "OK");
        model.cloneSession("work");
    }
    {
        NameAnswerer answer(QString(), "Cancel");
        model.renameSession("work");
        // A rename proposes the present name, whereas a clone proposes a numbered one. The check
        // also proves that the dialog did open before it was cancelled.
        QCOMPARE(answer.proposal, QString("work"));
    }
    QCOMPARE(SessionManager::sessions(), before);
    QCOMPARE(reset.count(), 0);
}

void tst_ProjectWelcomePage::renamingActiveSessionLoadsIt()
{
    // Makes "other" the active session, so the rename below hits the one in use.
    QVERIFY(SessionManager::loadSession("other"));
    SessionModel model;
    {
        NameAnswerer answer("job", "OK");
        model.renameSession("other");
    }
    QCOMPARE(SessionManager::activeSession(), QString("job"));
    QVERIFY(!SessionManager::sessions().contains("other"));

    // Another session renamed: nothing loaded.
    {
        NameAnswerer answer("plain", "OK");
        model.renameSession("work");
    }
    QCOMPARE(SessionManager::activeSession(), QString("job"));
    QVERIFY(SessionManager::sessions().contains("plain"));
}

void tst_ProjectWelcomePage::cloneSwitchToLoadsIt()
{
    SessionModel model;
    {
        // "Switch To" does what "OK" does and then loads the new session, so the clone ends up
        // active and its source remains.
        NameAnswerer answer("copy", "Switch To");
        model.cloneSession("other");  // no projects to open
    }
    QCOMPARE(SessionManager::activeSession(), QString("copy"));
    QVERIFY(SessionManager::sessions().contains("other"));
}

void tst_ProjectWelcomePage::deleteSession_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
}

// The question shows the name as plain text: it comes from a file name.
void tst_ProjectWelcomePage::deleteSession()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);

    // Holds a tag and an entity, so a text shown as rich text would read differently from the
    // name.
    const QString name = "<b>x &amp; y";
    writeSession(name, {});
    // Destroyed in a step of its own: reset(new SessionManager) alone would build the second
    // manager while the first is still alive.
    m_session.reset();  // the next one lists the session files afresh
    m_session.reset(new SessionManager);
    QVERIFY(SessionManager::sessions().contains(name));
    SessionModel model;
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    TestLib::DialogAnswerer answerer({answer});
    model.deleteSession(name);
    QCOMPARE(answerer.titles, QStringList("Delete Session"));
    QCOMPARE(answerer.texts, QStringList("Delete session " + name + "?"));
    QCOMPARE(answerer.textFormats.value(0), Qt::PlainText);
    QCOMPARE(SessionManager::sessions().contains(name), !deleted);
    // The file is checked as well as the list, since a session left on disk would come back with
    // the next manager.
    QCOMPARE(QFileInfo::exists(SessionManager::sessionNameToFileName(name).toString()), !deleted);
    QCOMPARE(reset.count(), deleted ? 1 : 0);
    // Each begin of a reset has to have its end; with "No" there is neither.
    QCOMPARE(aboutToReset.count(), reset.count());
    QVERIFY(SessionManager::sessions().contains("work"));
}

void tst_ProjectWelcomePage::loadedSessionResetsModel()
{
    SessionModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The model is told nothing directly; it has to notice the load through the session manager
    // and reset once.
    QVERIFY(SessionManager::loadSession("other"));
    QCOMPARE(reset.count(), 1);
}

void tst_ProjectWelcomePage::changedRecentProjectsResetModel()
{
    // Created before the model, so the sender of the signal is there when the model is set up.
    ProjectExplorerPlugin plugin;
    QList<QPair<QString, QString>> recent;
    ProjectModel model([&recent] { return recent; });
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Changing the list alone tells the model nothing; the signal sent next is what causes the one
    // reset.
    recent.append(qMakePair(QString("/src/app/app.tarn"), QString("app")));
    emit plugin.recentProjectsChanged();
    QCOMPARE(reset.count(), 1);
}

QTEST_MAIN(tst_ProjectWelcomePage)

#include "tst_projectwelcomepage.moc"
