/*
 * Tests a run configuration for a program the user picks, through its factory, its dialog and its
 * settings panel, on fake projects. One environment and one registered factory are set up at the
 * start and shared by the tests; each test builds its own targets with addTarget and
 * addRunConfiguration. A test then sets values directly or types them into the widgets, and checks
 * both the raw text that is kept and the path it expands to. After each data row, leftover dialogs
 * and message boxes are closed before the environment is cleared, so the next row can use the same
 * project name again.
 */
#include <genericprojectmanager/customexecutabledialog.h>
#include <genericprojectmanager/customexecutablerunconfiguration.h>
#include <genericprojectmanager/customexecutablerunconfigurationfactory.h>

#include <testlib/commandsenvironment.h>
#include <testlib/messageboxes.h>

#include <core/outputwindow.h>
#include <projectexplorer/localenvironmentaspect.h>
#include <projectexplorer/runconfigurationaspects.h>
#include <projectexplorer/target.h>
#include <utils/environment.h>
#include <utils/pathchooser.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using GenericProjectManager::CustomExecutableRunConfiguration;
using GenericProjectManager::Internal::CustomExecutableDialog;
using GenericProjectManager::Internal::CustomExecutableRunConfigurationFactory;

namespace {

// Upper limit for output from a started program; the wait ends as soon as the text appears, so a
// passing run rarely comes near it.
const int timeoutMs = 20000;
const char NORMAL_RUN[] = "RunConfiguration.NormalRunMode";
// The settings keys are spelled out from this prefix, so a renamed key makes
// restoredAfterReopening fail instead of silently losing saved values.
const char PREFIX[] = "ProjectExplorer.CustomExecutableRunConfiguration";

// Carries the generic project's id, which is all the factory looks at.
class GenericLikeProject : public TestLib::FakeProject
{
public:
    // A different id, such as "Tarn.TarnProject", gives a project that the factory has to refuse.
    GenericLikeProject(const QString &name, const QString &projectFile,
                       Core::Id id = Core::Id("GenericProjectManager.GenericProject"))
        : FakeProject(name, {}, projectFile)
    {
        setId(id);
    }
};

// Puts a shebang line before the body and adds the owner's execute bit to the permissions the file
// already has. An existing script is replaced, because WriteOnly truncates. Returns false if
// opening, writing or changing the permissions fails.
bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        return false;
    // Closing flushes the buffered text before the script becomes executable.
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// Finds the dialogs among the application's top-level widgets, since the run configuration opens
// them itself and the tests get no pointer back. Hidden ones are skipped, so a closed dialog that
// still waits for deletion does not count as open.
QList<CustomExecutableDialog *> openDialogs()
{
    QList<CustomExecutableDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto dialog = qobject_cast<CustomExecutableDialog *>(widget);
        if (dialog && dialog->isVisible())
            dialogs << dialog;
    }
    return dialogs;
}

// The dialog must contain a QDialogButtonBox, as the lookup result is used without a null check.
// The button stays owned by its box.
QPushButton *okButton(QDialog *dialog)
{
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

} // namespace

// QtTest runs the private slots in order of declaration, once for each row that the matching _data
// slot adds. initTestCase and cleanupTestCase run once, cleanup after each row.
class tst_CustomExecutable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void defaults_data();
    void defaults();
    void resolvesExecutable_data();
    void resolvesExecutable();
    void workingDirectory_data();
    void workingDirectory();
    void restoredAfterReopening();
    void factoryServesGenericTargetsOnly_data();
    void factoryServesGenericTargetsOnly();
    void runAsksOnce_data();
    void runAsksOnce();
    void deletedWhileAsking();
    void panelAppliesAtOnce();
    void typedPathsKept_data();
    void typedPathsKept();

private:
    // A generic-like project in its own folder with a target on the test kit;
    // with a build configuration building into "<folder>/build".
    Target *addTarget(const QString &name, bool withBuildConfiguration = true,
                      Core::Id projectId = Core::Id("GenericProjectManager.GenericProject"));
    CustomExecutableRunConfiguration *addRunConfiguration(Target *target);
    // Text of the current tab in the output pane. It is empty both when there are no tabs and when
    // the current tab is not an output window, so a run that never started compares equal to an
    // empty string.
    QString currentOutput() const
    {
        auto tabs = m_env->pane->outputWidget(nullptr)->findChild<QTabWidget *>();
        auto window = tabs ? qobject_cast<Core::OutputWindow *>(tabs->currentWidget()) : nullptr;
        return window ? window->toPlainText() : QString();
    }

    // Declared before m_env so that it is destroyed after it: the environment works in this
    // folder.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::CommandsEnvironment> m_env;
    // Registered by address in the plugin manager, which does not own it, so it has to be removed
    // there before this object is destroyed.
    CustomExecutableRunConfigurationFactory m_factory;
};

void tst_CustomExecutable::initTestCase()
{
    // Has to come before the environment and the settings are touched, so that standard locations
    // already point to the test folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_env = std::make_unique<TestLib::CommandsEnvironment>(m_dir.path());
    TestLib::CommandsEnvironment::resetSettings();
    // Restoring a target looks for factories among the registered objects; without this,
    // restoredAfterReopening would not get its run configuration back.
    ExtensionSystem::PluginManager::addObject(&m_factory);
}

// Also runs after a failed check, which leaves the test function early and may leave a dialog
// open.
void tst_CustomExecutable::cleanup()
{
    // openDialogs returns its own list, so rejecting a dialog does not disturb the loop.
    for (CustomExecutableDialog *dialog : openDialogs())
        dialog->reject();
    TestLib::closeBoxes();
    QVERIFY(m_env->clear());
}

void tst_CustomExecutable::cleanupTestCase()
{
    // Unregisters the factory while it is still alive, then drops the environment before the
    // temporary folder goes.
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    m_env.reset();
}

Target *tst_CustomExecutable::addTarget(const QString &name, bool withBuildConfiguration,
                                        Core::Id projectId)
{
    const QString folder = m_dir.filePath(name);
    // Creates the project folder and its build folder in one call; it succeeds as well if they
    // exist from an earlier row.
    QDir().mkpath(folder + "/build");
    auto project = new GenericLikeProject(name, folder + '/' + name + ".orbelin", projectId);
    auto target = new Target(project, m_env->kit);
    // Added before there is a run configuration, because the default working directory depends on
    // it, as defaults() checks. Tests that read activeBuildConfiguration() need this branch.
    if (withBuildConfiguration) {
        auto bc = new TestLib::FakeBuildConfiguration(target, "Test.BuildConfiguration");
        bc->setBuildDirectory(Utils::FileName::fromString(folder + "/build"));
        target->addBuildConfiguration(bc);
    }
    project->addTarget(target);
    // The session owns the project from here on.
    SessionManager::addProject(project);
    return target;
}

// The target takes over the run configuration, so callers must not delete it.
CustomExecutableRunConfiguration *tst_CustomExecutable::addRunConfiguration(Target *target)
{
    auto rc = new CustomExecutableRunConfiguration(target);
    target->addRunConfiguration(rc);
    return rc;
}

void tst_CustomExecutable::defaults_data()
{
    QTest::addColumn<bool>("withBuildConfiguration");
    QTest::addColumn<QString>("workingDirectory");

    // The defaults are macros, kept unexpanded: the build folder if there is a build
    // configuration, else the source folder.
    QTest::newRow("build-configuration") << true << "%{buildDir}";
    QTest::newRow("no-build-configuration") << false << "%{sourceDir}";
}

void tst_CustomExecutable::defaults()
{
    QFETCH(bool, withBuildConfiguration);
    QFETCH(QString, workingDirectory);

    CustomExecutableRunConfiguration *rc = addRunConfiguration(
            addTarget("p", withBuildConfiguration));
    QCOMPARE(rc->baseWorkingDirectory(), workingDirectory);
    QCOMPARE(rc->displayName(), QString("Custom Executable"));
    // Without a program there is nothing to run: not configured, and the resolved path is empty.
    QVERIFY(!rc->isConfigured());
    QCOMPARE(rc->executable(), QString());

    QSignalSpy changed(rc, &CustomExecutableRunConfiguration::changed);
    // No such file exists, yet the configuration counts as configured: entered text is enough.
    rc->setExecutable("/nowhere/tools/app");
    QCOMPARE(rc->displayName(), QString("Run /nowhere/tools/app"));
    QVERIFY(rc->isConfigured());
    // Setting the same value again must not signal, so two calls give a count of 1.
    rc->setExecutable("/nowhere/tools/app");
    QCOMPARE(changed.count(), 1);
}

void tst_CustomExecutable::resolvesExecutable_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("expected");  // "<build>" is the working folder

    // Where sh lives differs between machines, so the expected path is looked up rather than
    // written out.
    const QString onPath = Utils::Environment::systemEnvironment().searchInPath("sh").toString();
    // This name normally exists on the path too, which shows that the working folder is searched
    // first.
    QTest::newRow("working-folder-before-path") << "ls" << "<build>/ls";
    QTest::newRow("path") << "sh" << onPath;
    QTest::newRow("relative-with-folder") << "sub/tool" << "<build>/sub/tool";
    QTest::newRow("macro") << "%{buildDir}/sub/tool" << "<build>/sub/tool";
    // What cannot be found resolves to an empty string, with or without a folder part.
    QTest::newRow("missing") << "no-such-tool" << "";
    QTest::newRow("missing-with-folder") << "C:/tools/app.exe" << "";
}

void tst_CustomExecutable::resolvesExecutable()
{
    QFETCH(QString, entered);
    QFETCH(QString, expected);

    Target *target = addTarget("p");
    const QString build = target->activeBuildConfiguration()->buildDirectory().toString();
    QVERIFY(QDir().mkpath(build + "/sub"));
    QVERIFY(writeScript(build + "/ls", "exit 0\n"));
    QVERIFY(writeScript(build + "/sub/tool", "exit 0\n"));

    CustomExecutableRunConfiguration *rc = addRunConfiguration(target);
    rc->setExecutable(entered);
    // The replacement only affects rows with "<build>"; the path found for sh and the empty string
    // stay as they are.
    QCOMPARE(rc->executable(), QString(expected).replace("<build>", build));
}

void tst_CustomExecutable::workingDirectory_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("expected");  // "<project>" is the project folder

    QTest::newRow("build-dir") << "%{buildDir}" << "<project>/build";
    // Expands to "<project>/./build/..//x"; cleaning drops ".", cancels "build/.." and joins the
    // double slash, which leaves "<project>/x".
    QTest::newRow("source-dir-cleaned") << "%{sourceDir}/./build/..//x" << "<project>/x";
    QTest::newRow("environment") << "$CUSTOM_EXECUTABLE_TEST/y" << "/from/env/y";
    // Empty stays empty and does not fall back to the build or source folder.
    QTest::newRow("empty") << "" << "";
}

void tst_CustomExecutable::workingDirectory()
{
    QFETCH(QString, entered);
    QFETCH(QString, expected);

    CustomExecutableRunConfiguration *rc = addRunConfiguration(addTarget("p"));
    // The variable is set only in the run configuration's environment aspect, so the "environment"
    // row passes only if expansion uses that rather than the test process's own environment.
    rc->extraAspect<EnvironmentAspect>()->setUserEnvironmentChanges(
            {Utils::EnvironmentItem("CUSTOM_EXECUTABLE_TEST", "/from/env")});
    rc->setBaseWorkingDirectory(entered);
    QCOMPARE(rc->workingDirectory(),
             QString(expected).replace("<project>", m_dir.filePath("p")));
}

// What the project's settings keep comes back in the next session's target.
void tst_CustomExecutable::restoredAfterReopening()
{
    Target *target = addTarget("p");
    CustomExecutableRunConfiguration *rc = addRunConfiguration(target);
    rc->setExecutable("tools/app");
    rc->setCommandLineArguments("-v %{buildDir}");
    rc->setBaseWorkingDirectory("%{sourceDir}/run");
    rc->setRunMode(ApplicationLauncher::Console);
    // Made active so that the reopened target's active run configuration is the one to check.
    target->setActiveRunConfiguration(rc);

    // Both maps are copied before closeAllProjects, after which target and rc must no longer be
    // used.
    const QVariantMap stored = target->toMap();
    const QVariantMap rcMap = rc->toMap();
    // The raw text is stored: "%{buildDir}" stays a macro, so it can expand differently later.
    QCOMPARE(rcMap.value(QString(PREFIX) + ".Executable").toString(), QString("tools/app"));
    QCOMPARE(rcMap.value(QString(PREFIX) + ".Arguments").toString(), QString("-v %{buildDir}"));
    QCOMPARE(rcMap.value(QString(PREFIX) + ".WorkingDirectory").toString(),
             QString("%{sourceDir}/run"));
    QCOMPARE(rcMap.value(QString(PREFIX) + ".UseTerminal").toBool(), true);

    SessionManager::closeAllProjects();
    // Same name and project file as before, like opening the project again.
    auto project = new GenericLikeProject("p", m_dir.filePath("p/p.orbelin"));
    Target *reopened = project->restoreTarget(stored);
    QVERIFY(reopened);
    project->addTarget(reopened);
    SessionManager::addProject(project);

    auto restored = qobject_cast<CustomExecutableRunConfiguration *>(
            reopened->activeRunConfiguration());
    QVERIFY(restored);
    QCOMPARE(restored->rawExecutable(), QString("tools/app"));
    QCOMPARE(restored->displayName(), QString("Run tools/app"));
    QCOMPARE(restored->extraAspect<ArgumentsAspect>()->unexpandedArguments(),
             QString("-v %{buildDir}"));
    QCOMPARE(restored->baseWorkingDirectory(), QString("%{sourceDir}/run"));
    QCOMPARE(restored->runMode(), ApplicationLauncher::Console);

    // A map from before the working directory was stored.
    QVariantMap old = rcMap;
    old.remove(QString(PREFIX) + ".WorkingDirectory");
    // Restored directly through the factory and not added to the target, so the test deletes it
    // below.
    RunConfiguration *fromOld = m_factory.restore(reopened, old);
    QVERIFY(fromOld);
    // The missing key reads as an empty directory, not as the default a new configuration gets.
    QCOMPARE(static_cast<CustomExecutableRunConfiguration *>(fromOld)->workingDirectory(),
             QString());
    delete fromOld;
}

void tst_CustomExecutable::factoryServesGenericTargetsOnly_data()
{
    QTest::addColumn<QString>("projectId");
    QTest::addColumn<bool>("served");

    QTest::newRow("generic") << "GenericProjectManager.GenericProject" << true;
    QTest::newRow("other-project") << "Tarn.TarnProject" << false;
}

void tst_CustomExecutable::factoryServesGenericTargetsOnly()
{
    QFETCH(QString, projectId);
    QFETCH(bool, served);

    // The source always belongs to a generic project; only the receiving target varies between
    // rows.
    CustomExecutableRunConfiguration *source = addRunConfiguration(addTarget("a"));
    source->setExecutable("app");
    Target *other = addTarget("b", true, Core::Id::fromString(projectId));
    const QVariantMap map = source->toMap();

    QCOMPARE(m_factory.canRestore(other, map), served);
    QCOMPARE(m_factory.canClone(other, source), served);
    QVariantMap foreign = map;
    // The right target is not enough: a map with another configuration's id is refused in both
    // rows.
    foreign.insert("ProjectExplorer.ProjectConfiguration.Id", "Other.RunConfiguration");
    QVERIFY(!m_factory.canRestore(other, foreign));
    // Never offered for adding.
    QVERIFY(m_factory.availableCreationIds(other, IRunConfigurationFactory::CreatedByUser)
                    .isEmpty());
    QVERIFY(m_factory.availableCreationIds(other, IRunConfigurationFactory::CreatedAutomatically)
                    .isEmpty());
    // Creating is refused even for the factory's own id, also on a generic target.
    QVERIFY(!m_factory.create(other, CustomExecutableRunConfiguration::runConfigurationId()));

    // A refused clone is null. A successful one is not added to the target, so the pointer owns
    // it.
    std::unique_ptr<RunConfiguration> clone(m_factory.clone(other, source));
    QCOMPARE(bool(clone), served);
    if (served) {
        QCOMPARE(static_cast<CustomExecutableRunConfiguration *>(clone.get())->rawExecutable(),
                 QString("app"));
    }
}

// Run on an unconfigured one asks for the program; a second Run only brings
// the same dialog to the front. OK runs what was entered, Cancel nothing.
void tst_CustomExecutable::runAsksOnce_data()
{
    QTest::addColumn<bool>("accept");

    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
}

void tst_CustomExecutable::runAsksOnce()
{
    QFETCH(bool, accept);

    Target *target = addTarget("p");
    const QString build = target->activeBuildConfiguration()->buildDirectory().toString();
    // Found in the working folder before the one on the path.
    QVERIFY(writeScript(build + "/ls", "echo \"custom ran $*\"\n"));
    CustomExecutableRunConfiguration *rc = addRunConfiguration(target);

    // Returns while the dialog is still open, which is what makes a second Run possible.
    Internal::executeRunConfiguration(rc, NORMAL_RUN);
    QCOMPARE(openDialogs().size(), 1);
    // Guarded, because the dialog is deleted once it is answered; the pointer then turns null.
    QPointer<CustomExecutableDialog> dialog = openDialogs().first();
    QCOMPARE(dialog->windowTitle(), QString("Custom Executable"));
    Internal::executeRunConfiguration(rc, NORMAL_RUN);
    // Compares the pointer as well as the count, so a replaced dialog would fail too.
    QCOMPARE(openDialogs(), QList<CustomExecutableDialog *>({dialog.data()}));
    QCOMPARE(TestLib::visibleBoxTexts(), QStringList());

    auto choosers = dialog->findChildren<Utils::PathChooser *>();
    // The program's chooser comes first, the working directory's second; the panel has the same
    // order, and later tests rely on it.
    QCOMPARE(choosers.size(), 2);
    Utils::PathChooser *executable = choosers.at(0);
    QVERIFY(!okButton(dialog)->isEnabled());
    executable->lineEdit()->setText("ls");
    QVERIFY(okButton(dialog)->isEnabled());
    auto arguments = dialog->findChildren<QLineEdit *>();
    QLineEdit *argumentsEdit = nullptr;
    // The choosers contain line edits of their own, so the arguments field is found as the one
    // that belongs to neither.
    for (QLineEdit *edit : arguments) {
        if (edit != choosers.at(0)->lineEdit() && edit != choosers.at(1)->lineEdit())
            argumentsEdit = edit;
    }
    QVERIFY(argumentsEdit);
    argumentsEdit->setText("one two");
    QVERIFY(okButton(dialog)->isEnabled());
    // Only the program decides about OK: clearing it disables the button, and editing the
    // arguments afterwards must not enable it again.
    executable->lineEdit()->clear();
    QVERIFY(!okButton(dialog)->isEnabled());
    argumentsEdit->setText("one two three");
    QVERIFY(!okButton(dialog)->isEnabled());
    executable->lineEdit()->setText("ls");
    // Nothing reaches the run configuration before OK.
    QVERIFY(!rc->isConfigured());
    QCOMPARE(rc->commandLineArguments(), QString());

    if (accept)
        okButton(dialog)->click();
    else
        dialog->reject();
    // The dialog may be deleted only when events are processed, so this waits instead of checking
    // at once.
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(rc->isConfigured(), accept);
    if (!accept) {
        QCOMPARE(rc->rawExecutable(), QString());
        QCOMPARE(rc->commandLineArguments(), QString());
        QCOMPARE(currentOutput(), QString());
        return;
    }
    QCOMPARE(rc->rawExecutable(), QString("ls"));
    QCOMPARE(rc->displayName(), QString("Run ls"));
    QCOMPARE(rc->commandLineArguments(), QString("one two three"));
    // The script prints its arguments through $*, so this text proves that the working folder's
    // "ls" ran with all three, and not the system's.
    QTRY_VERIFY_WITH_TIMEOUT(currentOutput().contains("custom ran one two three"), timeoutMs);
}

// The project explorer's wait must end before the dialog goes.
void tst_CustomExecutable::deletedWhileAsking()
{
    Target *target = addTarget("p");
    CustomExecutableRunConfiguration *rc = addRunConfiguration(target);
    // Leaves the target with a run configuration after the first one is removed.
    addRunConfiguration(target);
    QCOMPARE(rc->ensureConfigured(), RunConfiguration::Waiting);
    // value(0) gives null for an empty list, so a missing dialog fails the next check instead of
    // crashing.
    QPointer<CustomExecutableDialog> dialog = openDialogs().value(0);
    QVERIFY(dialog);
    QSignalSpy finished(rc, &RunConfiguration::configurationFinished);
    target->removeRunConfiguration(rc);
    // The spy keeps its own record, so it can be read after the run configuration has been
    // removed.
    QCOMPARE(finished.count(), 1);
    // Checked without waiting: the dialog has to be gone by the time the removal returns.
    QVERIFY(dialog.isNull());
}

void tst_CustomExecutable::panelAppliesAtOnce()
{
    CustomExecutableRunConfiguration *rc = addRunConfiguration(addTarget("p"));
    // The panel has no parent, so the test owns it; it goes at the end of the function, before
    // cleanup clears the project.
    std::unique_ptr<QWidget> panel(rc->createConfigurationWidget());
    auto choosers = panel->findChildren<Utils::PathChooser *>();
    QCOMPARE(choosers.size(), 2);
    QCOMPARE(choosers.at(1)->lineEdit()->text(), QString("%{buildDir}"));

    QLineEdit *edit = choosers.at(0)->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, "ap");
    QCOMPARE(rc->rawExecutable(), QString("ap"));
    QCOMPARE(rc->displayName(), QString("Run ap"));
    // Typing on in the middle: the text is not written back under the cursor.
    edit->setCursorPosition(1);
    // Inserting "x" at position 1 of "ap" gives "axp" with the cursor at 2. Writing the text back
    // with setText would move the cursor to the end, at 3.
    QTest::keyClicks(edit, "x");
    QCOMPARE(rc->rawExecutable(), QString("axp"));
    QCOMPARE(edit->cursorPosition(), 2);

    // The other direction: a change made in code shows up in the open panel.
    rc->setBaseWorkingDirectory("%{sourceDir}");
    QCOMPARE(choosers.at(1)->lineEdit()->text(), QString("%{sourceDir}"));
}

// What is stored is what was typed: a ".." after a macro or a variable
// belongs to the expanded path and must not eat the macro.
void tst_CustomExecutable::typedPathsKept_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("storedExecutable");
    QTest::addColumn<QString>("expandedWorkingDirectory"); // "<project>" replaced

    // Cleaning before expansion would cancel "%{sourceDir}/.." and store just "tool". The
    // directory "%{buildDir}/.." expands to "<project>/build/..", which is "<project>".
    QTest::newRow("panel-macro-dotdot") << false << "%{sourceDir}/../tool" << "%{buildDir}/.."
                                        << "%{sourceDir}/../tool" << "<project>";
    QTest::newRow("dialog-macro-dotdot") << true << "%{buildDir}/../tool" << "%{buildDir}/../x"
                                         << "%{buildDir}/../tool" << "<project>/x";
    QTest::newRow("panel-variable-dotdot") << false << "$HOME/../tool" << "%{sourceDir}"
                                           << "$HOME/../tool" << "<project>";
    // Unlike macros and variables, a leading "~" is replaced on entry, so the full home path is
    // stored.
    QTest::newRow("panel-home") << false << "~/bin/tool" << "%{buildDir}"
                                << QDir::homePath() + "/bin/tool" << "<project>/build";
    QTest::newRow("dialog-home") << true << "~/bin/tool" << "%{buildDir}"
                                 << QDir::homePath() + "/bin/tool" << "<project>/build";
}

void tst_CustomExecutable::typedPathsKept()
{
    QFETCH(bool, dialog);
    QFETCH(QString, executable);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, storedExecutable);
    QFETCH(QString, expandedWorkingDirectory);

    Target *target = addTarget("p");
    CustomExecutableRunConfiguration *rc = addRunConfiguration(target);
    // Each row uses either the panel, owned here, or the dialog, which deletes itself; form only
    // points to the one in use.
    std::unique_ptr<QWidget> panel;
    QPointer<CustomExecutableDialog> asking;
    QWidget *form = nullptr;
    if (dialog) {
        QCOMPARE(rc->ensureConfigured(), RunConfiguration::Waiting);
        asking = openDialogs().value(0);
        QVERIFY(asking);
        form = asking;
    } else {
        panel.reset(rc->createConfigurationWidget());
        form = panel.get();
    }
    auto choosers = form->findChildren<Utils::PathChooser *>();
    QCOMPARE(choosers.size(), 2);
    choosers.at(0)->lineEdit()->setText(executable);
    choosers.at(1)->lineEdit()->setText(workingDirectory);
    // The panel has applied the text already; the dialog passes it on only with OK, so the checks
    // wait until it has closed.
    if (dialog) {
        okButton(asking)->click();
        QTRY_VERIFY(asking.isNull());
    }
    QCOMPARE(rc->rawExecutable(), storedExecutable);
    // The directory is compared with exactly what was typed, and only workingDirectory() below
    // with the expanded path.
    QCOMPARE(rc->baseWorkingDirectory(), workingDirectory);
    expandedWorkingDirectory.replace("<project>", target->project()->projectDirectory().toString());
    QCOMPARE(rc->workingDirectory(), expandedWorkingDirectory);
}

// Creates the QApplication that the widgets need. The moc include after it is required because a
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_CustomExecutable)

#include "tst_customexecutable.moc"
