/*
 * Starts the whole program once per theme, opens two fake projects whose names differ only in
 * case, and walks through the Projects mode as a user would. It clicks a project tab, then the Run
 * half of the kit tab, then edits the run environment through a modal dialog. Each stage needs the
 * page the one before it opened, and what it sees is collected in a ProjectsLook. The checks
 * follow after the exit, when the fake project manager has already left the object pool.
 */
#include "startup.h"

#include <testlib/fakeproject.h>
#include <testlib/runvortane.h>
#include <testlib/textrecorder.h>

#include <projectexplorer/doubletabwidget.h>
#include <projectexplorer/environmentaspect.h>
#include <projectexplorer/environmentaspectwidget.h>
#include <projectexplorer/environmentitemswidget.h>
#include <projectexplorer/environmentwidget.h>
#include <projectexplorer/iprojectmanager.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/localenvironmentaspect.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/targetselector.h>
#include <projectexplorer/targetsettingspanel.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/detailsbutton.h>
#include <utils/detailswidget.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/theme.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;
using namespace ProjectExplorer;
using ProjectExplorer::Internal::DoubleTabWidget;
using ProjectExplorer::Internal::TargetSelector;
using ProjectExplorer::Internal::TargetSettingsPanelWidget;

namespace {

// Ties three places together: the type the manager claims, the type declared in the XML file and,
// through its glob pattern, the "*.testproj" files.
const char kProjectMimeType[] = "application/x-vortane-shottest";

// Opens every existing "*.testproj" file as a fake project named after it.
class TestProjectManager : public IProjectManager
{
public:
    QString mimeType() const override { return QLatin1String(kProjectMimeType); }
    // Returns null and sets the error text if the path is not a file. Otherwise the caller gets a
    // new project whose name is the file name without its last suffix: "app.testproj" gives "app".
    Project *openProject(const QString &fileName, QString *errorString) override
    {
        if (!QFileInfo(fileName).isFile()) {
            *errorString = QLatin1String("No such project.");
            return nullptr;
        }
        return new TestLib::FakeProject(QFileInfo(fileName).completeBaseName(), {}, fileName);
    }
};

// A program of this machine whose only aspect is its run environment.
class LocalRunConfiguration : public LocalApplicationRunConfiguration
{
public:
    explicit LocalRunConfiguration(Target *target)
        : LocalApplicationRunConfiguration(target, "Test.LocalRun")
    {
        setDisplayName(QLatin1String("app"));
        // This is the aspect that lookAtProjectsMode() later finds through
        // extraAspect<EnvironmentAspect>() and fills with changes.
        addExtraAspect(new LocalEnvironmentAspect(this));
        addExtraAspects();
    }

    QWidget *createConfigurationWidget() override { return nullptr; }
    // Nothing in this test launches the program; only its settings are shown.
    QString executable() const override { return QLatin1String("/bin/true"); }
    ApplicationLauncher::Mode runMode() const override { return ApplicationLauncher::Gui; }
    QString workingDirectory() const override { return QDir::tempPath(); }
    QString commandLineArguments() const override { return QString(); }
};

// False if the file cannot be opened or not all bytes are taken. Empty contents succeed, as 0
// bytes equal size 0, and leave an empty file, which is all a test project needs.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The defaults are the opposite of what the test expects, enabledBefore being true for example, so
// each early return in the functions below ends in a failed check.
struct ProjectsLook
{
    QString themeId;
    bool enabledBefore = true;
    bool enabledAfter = false;
    bool modeShown = false;
    QStringList drawnTabs;
    QStringList tabs;
    QString startupAfterClick;
    QStringList subTabs;
    int kitTabs = 0;
    QStringList drawnKitTab;
    QStringList buttons;
    // The Run side of the kit tab and its run environment.
    int runSubIndex = -1;
    bool environmentShown = false;
    QStringList drawnRunSettings;
    QString summary;
    bool batchEditShown = false;
    QString dialogTitle;
    QString dialogText;
    QString summaryAfterEdit;
    QStringList changesAfterEdit;
};

// The point of the first tab of the bar that hits the given tab.
QPoint tabPoint(const DoubleTabWidget *tabs, int index)
{
    // Tries points from left to right, with y at 2, 6, 10, 14, 18 and 22 in every second column.
    // Asking the widget itself avoids fixed tab widths, which change with font and theme.
    for (int x = 0; x < tabs->width(); x += 2) {
        for (int y = 2; y < 24; y += 4) {
            const auto hit = tabs->hitTest(QPoint(x, y));
            if (hit.first == DoubleTabWidget::HitTab && hit.second == index)
                return QPoint(x, y);
        }
    }
    // Lies outside the widget, so a click there chooses no tab.
    return QPoint(-1, -1);
}

// Paints the widget onto a recorder instead of a screen. The result holds the texts that were
// really drawn, which can differ from those the widget stores.
QStringList drawnTexts(QWidget *widget)
{
    TestLib::TextRecorder recorder(widget->size());
    widget->render(&recorder);
    return recorder.texts();
}

// Clicks the Run half of the kit tab, then edits the run environment in its
// text form through Batch Edit...: the line typed in adds "path".
void lookAtRunSettings(ProjectsLook *look, QWidget *modeWidget, TargetSelector *selector,
                       const QString &runShotPath, const QString &dialogShotPath)
{
    // From y 26 down a tab is split into Build and Run; from the right, Run comes first.
    for (int x = selector->width() - 1; x >= 0 && selector->currentSubIndex() != 1; x -= 4)
        QTest::mouseClick(selector, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    // Lets the switch to the Run side finish before its widgets are searched.
    QCoreApplication::processEvents();
    look->runSubIndex = selector->currentSubIndex();

    // The mode can hold several environment widgets, also on hidden pages; only a visible one
    // belongs to the page just opened.
    EnvironmentAspectWidget *shown = nullptr;
    for (auto widget : modeWidget->findChildren<EnvironmentAspectWidget *>()) {
        if (widget->isVisible())
            shown = widget;
    }
    if (!shown)
        return;
    auto details = shown->environmentWidget()->findChild<Utils::DetailsWidget *>();
    look->environmentShown = details && details->isVisible();
    if (!details)
        return;
    look->summary = details->summaryText();

    // The user opens the details to reach the buttons.
    if (auto toggle = details->findChild<Utils::DetailsButton *>())
        toggle->click();
    QCoreApplication::processEvents();
    // Drawn from the parent, so that headings around the environment widget are recorded as well.
    look->drawnRunSettings = drawnTexts(shown->parentWidget());
    ICore::mainWindow()->grab().save(runShotPath);

    QPushButton *batchEdit = nullptr;
    for (QPushButton *button : shown->findChildren<QPushButton *>()) {
        // Translated in the same context as the button, so the match also holds in a translated
        // program. The "&" is part of the button's text.
        if (button->text() == EnvironmentWidget::tr("&Batch Edit..."))
            batchEdit = button;
    }
    if (!batchEdit)
        return;
    look->batchEditShown = batchEdit->isVisible();

    // The click on Batch Edit opens a modal dialog and does not return before that is closed. The
    // answer therefore has to come from a timer that is already running and fires in the dialog's
    // own event loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto dialog = qobject_cast<EnvironmentItemsDialog *>(QApplication::activeModalWidget());
        // Not open yet: the timer tries again 20 ms later.
        if (!dialog)
            return;
        // Stopped before the dialog is used, because sending keys can process events and would let
        // the timer answer a second time.
        answer.stop();
        look->dialogTitle = dialog->windowTitle();
        auto editor = dialog->findChild<QPlainTextEdit *>();
        auto buttons = dialog->findChild<QDialogButtonBox *>();
        // Closes the dialog even though it cannot be filled in; otherwise the click that opened it
        // would never return.
        if (!editor || !buttons)
            return dialog->reject();
        look->dialogText = editor->toPlainText();
        dialog->grab().save(dialogShotPath);
        // Return at the end of the text starts a new line, so the two existing changes are kept
        // and the third is added below them.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "path=/opt/shot");
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    answer.start(20);
    QTest::mouseClick(batchEdit, Qt::LeftButton);
    // Needed when no dialog appeared and the timer is still running.
    answer.stop();
    look->summaryAfterEdit = details->summaryText();
    // Read from the aspect and not from the widget, to show that the edit reached the data.
    look->changesAfterEdit = Utils::EnvironmentItem::toStringList(
        shown->aspect()->userEnvironmentChanges());
}

void lookAtProjectsMode(ProjectsLook *look, const QString &dir, const QString &shotPath,
                        const QString &runShotPath, const QString &dialogShotPath)
{
    look->themeId = Utils::globalTheme() ? Utils::globalTheme()->id() : QString();
    IMode *mode = ModeManager::mode("Project");
    if (!mode)
        return;
    // Read before any project is open, when the mode must still be disabled.
    look->enabledBefore = mode->isEnabled();

    // The names differ only in case, so the test needs a file system that keeps such files apart.
    const auto result = ProjectExplorerPlugin::openProjects({dir + "/app.testproj",
                                                             dir + "/App.testproj"});
    Project *app = result.projects().value(0);
    // Both projects are needed: the first gets the kit, the second becomes the startup project.
    // value(0) gives null on an empty list.
    if (!app || result.projects().size() != 2)
        return;
    // A kit for app, so that "Build & Run" shows its kit tab, and a program
    // to run whose environment changes are listed out of name order.
    if (Kit *kit = KitManager::defaultKit()) {
        auto target = new Target(app, kit);
        auto rc = new LocalRunConfiguration(target);
        // An entry with "=" sets a variable, one without it unsets the variable. The "<" in the
        // value is there to show that the summary escapes it for rich text.
        rc->extraAspect<EnvironmentAspect>()->setUserEnvironmentChanges(
            Utils::EnvironmentItem::fromStringList({"SHOT_VAR=a<b", "SHOT_GONE"}));
        // The target gets its run configuration before app gets the target, so whatever reacts to
        // the new target finds it complete.
        target->addRunConfiguration(rc);
        target->setActiveRunConfiguration(rc);
        app->addTarget(target);
    }
    // App, the second project, is the startup project at first, so the later click on "app" has a
    // visible effect.
    SessionManager::setStartupProject(result.projects().value(1));
    look->enabledAfter = mode->isEnabled();

    ModeManager::activateMode("Project");
    QCoreApplication::processEvents();
    look->modeShown = ModeManager::currentMode() == mode && mode->widget()->isVisible();
    auto tabs = mode->widget()->findChild<DoubleTabWidget *>();
    if (!tabs)
        return;
    // The names are taken twice, here as the widget holds them and below as it paints them.
    for (int i = 0; i < tabs->tabCount(); ++i)
        look->tabs << tabs->tabDisplayName(i);
    look->drawnTabs = drawnTexts(tabs);

    // The user chooses "app" on the bar.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabPoint(tabs, 1));
    // The click changes the startup project and the page; pending events are handled before either
    // is read.
    QCoreApplication::processEvents();
    if (Project *startup = SessionManager::startupProject())
        look->startupAfterClick = startup->projectFilePath().fileName();
    look->subTabs = tabs->subTabs(tabs->currentIndex());

    // App's page, shown first, keeps its own selector hidden.
    TargetSelector *shownSelector = nullptr;
    for (TargetSelector *selector : mode->widget()->findChildren<TargetSelector *>()) {
        if (selector->isVisible()) {
            shownSelector = selector;
            look->kitTabs = selector->targetCount();
            look->drawnKitTab = drawnTexts(selector);
        }
    }
    for (QPushButton *button : mode->widget()->findChildren<QPushButton *>()) {
        // Asks whether the button would show if the mode widget does, so buttons on hidden pages
        // are left out.
        if (button->isVisibleTo(mode->widget()))
            look->buttons << button->text();
    }
    // Saved before lookAtRunSettings(), which switches the page to the Run side.
    ICore::mainWindow()->grab().save(shotPath);
    if (shownSelector)
        lookAtRunSettings(look, mode->widget(), shownSelector, runShotPath, dialogShotPath);
}

} // namespace

// Starts the whole program, opens the projects "app" and "App" of a test
// project kind and looks at the Projects mode in either theme.
class tst_ProjectsModeShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void projectsModeShowsProjects_data();
    void projectsModeShowsProjects();

private:
    QTemporaryDir m_root;
};

void tst_ProjectsModeShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// Each row is one complete start of the program. The first passes no theme option and expects the
// theme "default".
void tst_ProjectsModeShot::projectsModeShowsProjects_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("theme");

    QTest::newRow("default") << QStringList() << "default";
    QTest::newRow("dark") << QStringList{"-theme", "dark"} << "dark";
}

void tst_ProjectsModeShot::projectsModeShowsProjects()
{
    QFETCH(QStringList, options);
    QFETCH(QString, theme);

    // The row's name goes into each path below, so the second start finds neither settings nor
    // projects of the first.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QString settingsPath = m_root.filePath("settings-" + name);
    const QString shotPath = m_root.filePath("projects-" + name + ".png");
    const QString runShotPath = m_root.filePath("runsettings-" + name + ".png");
    const QString dialogShotPath = m_root.filePath("batchedit-" + name + ".png");
    const QString dir = m_root.filePath("projects-" + name);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeFile(dir + "/app.testproj", {}));
    QVERIFY(writeFile(dir + "/App.testproj", {}));
    const QString types = dir + "/projecttypes.xml";
    // Maps "*.testproj" to the type the manager claims. Without this the program could not tell
    // which manager opens the files.
    QVERIFY(writeFile(types, QByteArray("<?xml version=\"1.0\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                      "  <mime-type type=\"") + kProjectMimeType + "\">\n"
                      "    <comment>Shot test project</comment>\n"
                      "    <glob pattern=\"*.testproj\"/>\n"
                      "  </mime-type>\n"
                      "</mime-info>\n"));
    // Lives on the stack, and the pool gets only its address, so it must be removed from the pool
    // before this function ends.
    TestProjectManager manager;
    ProjectsLook look;
    // Each start in this process loads the kits again.
    ProjectExplorer::Internal::resetKitLoadingForTesting();
    // The kit tab opens on the side last chosen in this process.
    TargetSettingsPanelWidget::resetLastSubIndex();

    const int exitCode = TestLib::runVortaneWith(
        "tst_projectsmodeshot", QStringList{"-settingspath", settingsPath} + options, [&] {
            // Registered before the start-up is finished, so the type is known when the projects
            // are opened.
            Utils::MimeDatabase::addMimeTypes(types);
            TestLib::afterStartUp(200, [&] {
                ExtensionSystem::PluginManager::addObject(&manager);
                lookAtProjectsMode(&look, dir, shotPath, runShotPath, dialogShotPath);
                // Taken out before the exit is triggered, so the shutdown no longer meets an
                // object that belongs to the test.
                ExtensionSystem::PluginManager::removeObject(&manager);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // A run that hangs ends with 2 after 30 seconds and fails the check of the exit code.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Projects mode pictures:" << shotPath << runShotPath << dialogShotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.themeId, theme);
    QVERIFY(!look.enabledBefore);
    QVERIFY(look.enabledAfter);
    QVERIFY(look.modeShown);
    // The projects were opened as app, then App; the tabs must show them the other way round.
    QCOMPARE(look.tabs, QStringList({"App", "app"}));
    // Also fails when "app" was not drawn: its index is then -1, and no found index is smaller.
    QVERIFY2(look.drawnTabs.indexOf("App") >= 0
                 && look.drawnTabs.indexOf("App") < look.drawnTabs.indexOf("app"),
             qPrintable(look.drawnTabs.join(", ")));
    QCOMPARE(look.startupAfterClick, QString("app.testproj"));
    QCOMPARE(look.subTabs, QStringList({"Build & Run", "Editor", "Code Style", "Dependencies"}));
    QCOMPARE(look.kitTabs, 1);
    QVERIFY2(look.drawnKitTab.contains("Build") && look.drawnKitTab.contains("Run"),
             qPrintable(look.drawnKitTab.join(", ")));
    QVERIFY2(look.buttons.contains("Add Kit") && look.buttons.contains("Manage Kits..."),
             qPrintable(look.buttons.join(", ")));
    QVERIFY(QFileInfo::exists(shotPath));

    QCOMPARE(look.runSubIndex, 1);
    QVERIFY(look.environmentShown);
    const QString base = "Use <b>Build Environment</b> and";
    const QString gone = "<br>Unset <a href=\"SHOT_GONE\"><b>SHOT_GONE</b></a>";
    const QString var = "<br>Set <a href=\"SHOT_VAR\"><b>SHOT_VAR</b></a> to <b>a&lt;b</b>";
    // SHOT_GONE comes before SHOT_VAR although the changes were set the other way round, and "a<b"
    // appears as "a&lt;b".
    QCOMPARE(look.summary, base + gone + var);
    for (const QString &text : QStringList{"Run Environment", "Build Environment", "SHOT_VAR"}) {
        QVERIFY2(look.drawnRunSettings.contains(text),
                 qPrintable(text + " not in: " + look.drawnRunSettings.join(", ")));
    }
    QVERIFY(QFileInfo::exists(runShotPath));
    QVERIFY(look.batchEditShown);
    QCOMPARE(look.dialogTitle, QString("Edit Environment"));
    // The text form has the same order by name but keeps the plain "<", since this is what the
    // user edits.
    QCOMPARE(look.dialogText, QString("SHOT_GONE\nSHOT_VAR=a<b"));
    QVERIFY(QFileInfo::exists(dialogShotPath));
    // Names keep their case on this host.
    QCOMPARE(look.changesAfterEdit, QStringList({"SHOT_GONE", "SHOT_VAR=a<b", "path=/opt/shot"}));
    // The summary read right after the dialog closed must already contain the new change, behind
    // the two unchanged ones.
    QCOMPARE(look.summaryAfterEdit,
             base + gone + var + "<br>Set <a href=\"path\"><b>path</b></a> to <b>/opt/shot</b>");
}

// No application object is made in main(), as each of the two starts brings up the program with
// its own.
QTEST_APPLESS_MAIN(tst_ProjectsModeShot)

#include "tst_projectsmodeshot.moc"
