/*
 * Drives the settings page and its form as a user would and checks what reaches the plugin's
 * record, the document manager and the stored settings. The plugin manager and document manager
 * live for the whole run, while init and cleanup give every test row its own plugin and page. Most
 * page tests follow one path: set the current values, ask for the widget so that the form shows
 * them, change child widgets found by object name, then call apply. Other tests use the form
 * widget without the page, or the read and write functions directly. The switch table ties record
 * fields, check boxes and stored keys together for one test that runs through all of them.
 */
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/projectexplorersettingspage.h>

#include <core/documentmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <iterator>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

// Lets the record travel in a QVariant, which the "record" column of roundTrip needs.
Q_DECLARE_METATYPE(ProjectExplorer::Internal::ProjectExplorerSettings)

namespace {

// Must equal the page's own default character for character, since the reset button tests compare
// against it with case taken into account.
const char defaultTemplate[]
    = "../build-%{CurrentProject:Name}-%{CurrentKit:FileSystemName}-%{CurrentBuild:Name}";

// Gives every field a value other than its default, so a field that is lost on the way shows as a
// difference. The limit of 1500 lies within the 500 to 1000000 of the spin box, which would
// otherwise alter it in roundTrip.
ProjectExplorerSettings flipped()
{
    ProjectExplorerSettings pes;
    pes.buildBeforeDeploy = false;
    pes.deployBeforeRun = false;
    pes.saveBeforeBuild = true;
    pes.showCompilerOutput = true;
    pes.showRunOutput = false;
    pes.showDebugOutput = true;
    pes.cleanOldAppOutput = true;
    pes.mergeStdErrAndStdOut = true;
    pes.wrapAppOutput = false;
    pes.useJom = false;
    pes.autoRestoreLastSession = true;
    pes.promptToStopRunControl = true;
    pes.maxAppOutputLines = 1500;
    pes.stopBeforeBuild = ProjectExplorerSettings::StopAll;
    pes.environmentId = QUuid::createUuid();
    return pes;
}

// Each switch: its field, the check box that shows it and its stored key.
using Flag = bool ProjectExplorerSettings::*;
// A null box marks a switch that the form does not show. The name also becomes part of a file name
// in switches, so it must be unique and fit for that.
const struct { const char *name; Flag flag; const char *box; const char *key; } switchTable[] = {
    {"build-before-deploy", &ProjectExplorerSettings::buildBeforeDeploy,
     "buildProjectBeforeDeployCheckBox", "BuildBeforeDeploy"},
    {"deploy-before-run", &ProjectExplorerSettings::deployBeforeRun,
     "deployProjectBeforeRunCheckBox", "DeployBeforeRun"},
    {"save-before-build", &ProjectExplorerSettings::saveBeforeBuild, "saveAllFilesCheckBox",
     "SaveBeforeBuild"},
    {"compile-output", &ProjectExplorerSettings::showCompilerOutput, "showCompileOutputCheckBox",
     "ShowCompilerOutput"},
    {"run-output", &ProjectExplorerSettings::showRunOutput, "showRunOutputCheckBox",
     "ShowRunOutput"},
    {"debug-output", &ProjectExplorerSettings::showDebugOutput, "showDebugOutputCheckBox",
     "ShowDebugOutput"},
    {"clean-output", &ProjectExplorerSettings::cleanOldAppOutput, "cleanOldAppOutputCheckBox",
     "CleanOldAppOutput"},
    {"merge-output", &ProjectExplorerSettings::mergeStdErrAndStdOut,
     "mergeStdErrAndStdOutCheckBox", "MergeStdErrAndStdOut"},
    {"wrap-output", &ProjectExplorerSettings::wrapAppOutput, "wrapAppOutputCheckBox",
     "WrapAppOutput"},
    {"jom", &ProjectExplorerSettings::useJom, "jomCheckbox", "UseJom"},
    {"prompt-to-stop", &ProjectExplorerSettings::promptToStopRunControl,
     "promptToStopRunControlCheckBox", "PromptToStopRunControl"},
    {"restore-session", &ProjectExplorerSettings::autoRestoreLastSession, nullptr,
     "AutoRestoreLastSession"},
};

// Looks through all descendants, and findChild gives null if object name or type does not match.
// The names used in the tests are therefore tied to those in the form.
template <typename W>
W *child(QWidget *widget, const char *name)
{
    return widget->findChild<W *>(QLatin1String(name));
}

} // namespace

// "Build & Run" > "General": the project explorer's record and the document
// manager's folders, committed on apply.
class tst_ProjectExplorerSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void switches_data();
    void switches();
    void pageAndForm();
    void unchangedApplyEmitsNothing();
    void resetButton_data();
    void resetButton();
    void outputLimit_data();
    void outputLimit();
    void stopBeforeBuild_data();
    void stopBeforeBuild();
    void directories();
    void storedRecord_data();
    void storedRecord();

private:
    // Repeated calls return the same widget until the page is finished; the next call after that
    // builds a new form from the current values.
    QWidget *pageWidget() { return m_page->widget(); }

    // Members are destroyed in reverse order, so the temporary folder outlives the managers, the
    // plugin and the page that may still use files in it.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::DocumentManager> m_documentManager;
    std::unique_ptr<ProjectExplorerPlugin> m_plugin;
    std::unique_ptr<ProjectExplorerSettingsPage> m_page;
};

void tst_ProjectExplorerSettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    // Keeps the settings in the temporary folder, away from those of the user running the test.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("config/user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new Core::DocumentManager(nullptr));
}

// Runs before each test row. The page works on the plugin's record, so the plugin is created first
// and, in cleanup, destroyed last.
void tst_ProjectExplorerSettingsPage::init()
{
    m_plugin.reset(new ProjectExplorerPlugin);
    m_page.reset(new ProjectExplorerSettingsPage);
}

void tst_ProjectExplorerSettingsPage::cleanup()
{
    // Deletes the form while page and plugin still exist. Some tests have called finish themselves
    // by now, so a second call has to be harmless.
    m_page->finish();
    m_page.reset();
    m_plugin.reset();
}

void tst_ProjectExplorerSettingsPage::roundTrip_data()
{
    QTest::addColumn<ProjectExplorerSettings>("record");
    QTest::newRow("defaults") << ProjectExplorerSettings();
    QTest::newRow("all-flipped") << flipped();
}

// What the form does not show (the environment id, the session switch) comes
// back as it was given.
void tst_ProjectExplorerSettingsPage::roundTrip()
{
    QFETCH(ProjectExplorerSettings, record);
    ProjectExplorerSettingsWidget widget;
    widget.setSettings(record);
    // Equality spans the whole record, including the two fields that have no widget. The id is
    // then compared on its own to give a clearer message.
    QVERIFY(widget.settings() == record);
    QCOMPARE(widget.settings().environmentId, record.environmentId);
}

void tst_ProjectExplorerSettingsPage::switches_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(switchTable)); ++i)
        QTest::newRow(switchTable[i].name) << i;
}

// One field flipped at a time: its own box shows it and hands it back, and the
// stored key carries it across a restart.
void tst_ProjectExplorerSettingsPage::switches()
{
    QFETCH(int, index);
    const auto &s = switchTable[index];
    ProjectExplorerSettings pes;
    // The member pointer selects the field named by the table row. Flipping it away from the
    // default means an ignored field cannot pass unnoticed.
    pes.*s.flag = !(pes.*s.flag);

    // The session switch has no box, so for that row the test goes straight to the stored key.
    if (s.box) {
        ProjectExplorerSettingsWidget widget;
        widget.setSettings(pes);
        auto box = child<QCheckBox>(&widget, s.box);
        QCOMPARE(box->isChecked(), pes.*s.flag);
        QVERIFY(widget.settings() == pes);
        // A click turns the box back, and settings() must follow the box at that moment rather
        // than return the record it was given.
        box->click();
        QCOMPARE(widget.settings().*s.flag, !(pes.*s.flag));
    }

    QSettings settings(m_dir.filePath(QString("switch-%1.ini").arg(s.name)),
                       QSettings::IniFormat);
    // The key is spelled out and set by hand, then read through the function. Writing is checked
    // against the same spelling further down. A key renamed in both functions alike would still
    // pass a plain round trip but fails here.
    settings.setValue(QString("ProjectExplorer/Settings/%1").arg(s.key), pes.*s.flag);
    QCOMPARE(readProjectExplorerSettings(&settings).*s.flag, pes.*s.flag);
    // Removes the value set by hand, so the next check can only find what the write function
    // stored.
    settings.clear();
    writeProjectExplorerSettings(pes, &settings);
    QCOMPARE(settings.value(QString("ProjectExplorer/Settings/%1").arg(s.key)).toBool(),
             pes.*s.flag);
    // Shows that the comparison notices this one field, which the equality checks in the other
    // tests rely on.
    ProjectExplorerSettings other = pes;
    other.*s.flag = !(other.*s.flag);
    QVERIFY(other != pes);
}

void tst_ProjectExplorerSettingsPage::pageAndForm()
{
    QCOMPARE(m_page->id(), Core::Id("A.ProjectExplorer.ProjectExplorer"));
    QCOMPARE(m_page->displayName(), QString("General"));
    QCOMPARE(m_page->category(), Core::Id("K.ProjectExplorer"));
    QCOMPARE(m_page->displayCategory(), QString("Build & Run"));

    // A QPointer turns null when its widget is deleted, which the last check of this test uses.
    QPointer<QWidget> widget = pageWidget();
    QCOMPARE(m_page->widget(), widget.data());
    // Asks whether the box would be visible if the form were. A plain isVisible would be false
    // here, as the form is never shown.
    QVERIFY(child<QCheckBox>(widget, "jomCheckbox")->isVisibleTo(widget));
    QVERIFY(child<QLabel>(widget, "jomLabel")->isVisibleTo(widget));
    // Variables can be put into the build directory template.
    QVERIFY(child<QLineEdit>(widget, "buildDirectoryEdit")
                ->property("Vortane.VariableSupport").value<QWidget *>());

    // The form has to be gone as soon as finish returns. No event loop runs in between, so a
    // deletion put off until later would fail the check.
    m_page->finish();
    QVERIFY(!widget);
}

void tst_ProjectExplorerSettingsPage::unchangedApplyEmitsNothing()
{
    // Starting from the current record keeps its id, as an update that carries another id is
    // ignored.
    ProjectExplorerSettings pes = ProjectExplorerPlugin::projectExplorerSettings();
    // This field is not on the form, and 2000 lies within the limits of the spin box. Applying the
    // untouched form must therefore give back an equal record.
    pes.autoRestoreLastSession = true;
    pes.maxAppOutputLines = 2000;
    ProjectExplorerPlugin::updateProjectExplorerSettings(pes);
    // Created after the update above, so the signal from the preparation is not counted.
    QSignalSpy changed(m_plugin.get(), &ProjectExplorerPlugin::settingsChanged);

    // Asked for just to create the form, so that apply works on filled widgets that nobody has
    // touched.
    pageWidget();
    m_page->apply();

    QCOMPARE(changed.count(), 0);
    QVERIFY(ProjectExplorerPlugin::projectExplorerSettings() == pes);

    child<QCheckBox>(pageWidget(), "saveAllFilesCheckBox")->click();
    m_page->apply();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ProjectExplorerPlugin::projectExplorerSettings().saveBeforeBuild,
             !pes.saveBeforeBuild);
    // The hidden field has to survive a real change as well. A form that built its record from the
    // widgets alone would reset it to false.
    QCOMPARE(ProjectExplorerPlugin::projectExplorerSettings().autoRestoreLastSession, true);
}

void tst_ProjectExplorerSettingsPage::resetButton_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("default") << QString::fromLatin1(defaultTemplate) << false;
    // The replacement is case-sensitive and hits one place: "../build-" becomes "../Build-", while
    // "CurrentBuild" already has its capital. That single letter is enough to enable the button.
    QTest::newRow("other-case") << QString::fromLatin1(defaultTemplate).replace("build", "Build")
                                << true;
    // An empty text counts as different from the default, so it can be reset too.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("own") << QStringLiteral("out/%{CurrentBuild:Name}") << true;
}

void tst_ProjectExplorerSettingsPage::resetButton()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    auto edit = child<QLineEdit>(pageWidget(), "buildDirectoryEdit");
    auto reset = child<QPushButton>(pageWidget(), "resetButton");

    // A line edit announces a change only when its text really differs. Passing through "x" makes
    // sure that the next line is a change, even if the form already held that text.
    edit->setText(QStringLiteral("x"));
    edit->setText(text);
    QCOMPARE(reset->isEnabled(), enabled);

    // In the default row the button is disabled at this point, and clicking a disabled button does
    // nothing. The other text enables it first.
    edit->setText(QStringLiteral("x"));
    reset->click();
    QCOMPARE(edit->text(), QString::fromLatin1(defaultTemplate));
    QVERIFY(!reset->isEnabled());
}

void tst_ProjectExplorerSettingsPage::outputLimit_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // The stored number may lie outside the limits of the box, which shows the nearest one: 100
    // appears as 500 and 2000000 as 1000000.
    QTest::newRow("below") << 100 << 500;
    QTest::newRow("inside") << 4000 << 4000;
    QTest::newRow("above") << 2000000 << 1000000;
}

void tst_ProjectExplorerSettingsPage::outputLimit()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    ProjectExplorerSettings pes = ProjectExplorerPlugin::projectExplorerSettings();
    pes.maxAppOutputLines = stored;
    // The value has to be in the record before the form is asked for, as the box is filled from it
    // then.
    ProjectExplorerPlugin::updateProjectExplorerSettings(pes);

    auto box = child<QSpinBox>(pageWidget(), "maxAppOutputBox");
    QCOMPARE(box->minimum(), 500);
    QCOMPARE(box->maximum(), 1000000);
    QCOMPARE(box->singleStep(), 500);
    QCOMPARE(box->value(), shown);
    // Apply stores what the box shows, so a record with 100 holds 500 afterwards although nobody
    // edited the field.
    m_page->apply();
    QCOMPARE(ProjectExplorerPlugin::projectExplorerSettings().maxAppOutputLines, shown);
}

void tst_ProjectExplorerSettingsPage::stopBeforeBuild_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("stored");
    // The text is what the user sees in the combo box, the number is what the record holds.
    // Finding the entry by text keeps the test independent of the order in the box.
    QTest::newRow("none") << QStringLiteral("None") << 0;
    QTest::newRow("same-project") << QStringLiteral("Same Project") << 1;
    QTest::newRow("all") << QStringLiteral("All") << 2;
}

void tst_ProjectExplorerSettingsPage::stopBeforeBuild()
{
    QFETCH(QString, choice);
    QFETCH(int, stored);
    auto combo = child<QComboBox>(pageWidget(), "stopBeforeBuildComboBox");
    // A text that is not found gives index -1, which clears the selection instead of choosing an
    // entry.
    combo->setCurrentIndex(combo->findText(choice));
    m_page->apply();
    QCOMPARE(int(ProjectExplorerPlugin::projectExplorerSettings().stopBeforeBuild), stored);
}

void tst_ProjectExplorerSettingsPage::directories()
{
    // The document manager is shared by all tests of this run, so the starting values are set here
    // instead of being taken for granted.
    Core::DocumentManager::setUseProjectsDirectory(true);
    Core::DocumentManager::setProjectsDirectory(m_dir.filePath("projects"));
    Core::DocumentManager::setBuildDirectory(QString::fromLatin1(defaultTemplate));
    auto chooser = child<Utils::PathChooser>(pageWidget(), "projectsDirectoryPathChooser");
    QVERIFY(chooser->isEnabled());
    QCOMPARE(chooser->path(), m_dir.filePath("projects"));

    // The two radio buttons exclude each other, and the path chooser is enabled just while the
    // directory button is the chosen one. Both directions are tried before ending on the current
    // directory.
    child<QRadioButton>(pageWidget(), "currentDirectoryRadioButton")->click();
    QVERIFY(!chooser->isEnabled());
    child<QRadioButton>(pageWidget(), "directoryRadioButton")->click();
    QVERIFY(chooser->isEnabled());
    child<QRadioButton>(pageWidget(), "currentDirectoryRadioButton")->click();
    // The chooser is disabled now, yet its path is still committed by apply. The folder is thus
    // remembered for when the option is turned on again.
    chooser->setPath(m_dir.filePath("elsewhere"));
    child<QLineEdit>(pageWidget(), "buildDirectoryEdit")->setText("out/%{CurrentBuild:Name}");

    // Until apply nothing reaches the document manager; finish drops the edits.
    QVERIFY(Core::DocumentManager::useProjectsDirectory());
    m_page->apply();
    QVERIFY(!Core::DocumentManager::useProjectsDirectory());
    QCOMPARE(Core::DocumentManager::projectsDirectory(), m_dir.filePath("elsewhere"));
    QCOMPARE(Core::DocumentManager::buildDirectory(), QStringLiteral("out/%{CurrentBuild:Name}"));

    // Drops the form, so the next request builds one from the document manager. It must show the
    // applied choice, not the starting one.
    m_page->finish();
    QVERIFY(!child<QRadioButton>(pageWidget(), "directoryRadioButton")->isChecked());
    QVERIFY(!child<Utils::PathChooser>(pageWidget(), "projectsDirectoryPathChooser")->isEnabled());
}

void tst_ProjectExplorerSettingsPage::storedRecord_data()
{
    QTest::addColumn<QVariant>("stopMode");
    QTest::addColumn<int>("read");
    // An invalid QVariant means that the key is not written at all, which must read as 1 and not
    // as 0.
    QTest::newRow("missing") << QVariant() << 1;
    QTest::newRow("none") << QVariant(0) << 0;
    QTest::newRow("all") << QVariant(2) << 2;
    QTest::newRow("seven") << QVariant(7) << 1;
    QTest::newRow("minus-one") << QVariant(-1) << 1;
}

// A change on the page survives a restart: every field is written and read back,
// and a missing environment id is made once and then kept.
void tst_ProjectExplorerSettingsPage::storedRecord()
{
    QFETCH(QVariant, stopMode);
    QFETCH(int, read);
    // One file per row, named after it, so a stop mode stored by one row cannot reach the
    // "missing" row.
    QSettings settings(m_dir.filePath(QString("%1.ini").arg(QTest::currentDataTag())),
                       QSettings::IniFormat);
    if (stopMode.isValid())
        settings.setValue("ProjectExplorer/Settings/StopBeforeBuild", stopMode);

    const ProjectExplorerSettings first = readProjectExplorerSettings(&settings);
    QCOMPARE(int(first.stopBeforeBuild), read);
    // No row stores an id, so this one was made while reading. Writing the record fixes it, and
    // the second read must return the same id for the records to be equal.
    QVERIFY(!first.environmentId.isNull());
    writeProjectExplorerSettings(first, &settings);
    QVERIFY(readProjectExplorerSettings(&settings) == first);

    ProjectExplorerSettings changed = flipped();
    // flipped() makes an id of its own. Taking over the first one keeps the identity of the stored
    // record while all other fields change.
    changed.environmentId = first.environmentId;
    writeProjectExplorerSettings(changed, &settings);
    QVERIFY(readProjectExplorerSettings(&settings) == changed);
}

// The form is made of widgets, so a full application object is needed.
QTEST_MAIN(tst_ProjectExplorerSettingsPage)

#include "tst_projectexplorersettingspage.moc"
