/*
 * Runs the whole program once, drives it as a user would and checks afterwards what was seen.
 * loadBuildBreakRun writes a project and starts the program; once that is up, lookAtProject loads,
 * builds, breaks and runs the project and stores its findings in a Look. The checks follow when
 * the program has ended, so they work on stored values and not on live widgets. The steps build on
 * one another: the first build must leave outputs before the source is broken, and the source is
 * repaired before the run.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>
#include <testlib/useractions.h>

#include <core/icore.h>
#include <core/ioutputpane.h>
#include <core/outputwindow.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/sessionmanager.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;

namespace {

// Holds values that stay readable after the program has ended. A step that isn't reached leaves
// its default, and failure is empty unless lookAtProject gave up early.
struct Look
{
    QString failure;
    QString selectorToolTip;
    QString kitName;
    QString compileOutput;
    bool built = false;
    QList<Task> errors;
    QString issuesText;
    bool ran = false;
    QString appOutput;
    QStringList shots;
};

QString shoot(const QString &folder, const QString &name)
{
    const QString path = folder + '/' + name + ".png";
    // Lets pending events and repaints through before the window is grabbed.
    QTest::qWait(300);
    return Core::ICore::mainWindow()->grab().save(path) ? path : QString();
}

// The mode bar's project button: its tool tip names the kit and the build.
QString selectorToolTip()
{
    for (QToolButton *button : Core::ICore::mainWindow()->findChildren<QToolButton *>()) {
        // The button is recognised by a property of its default action. Buttons without a default
        // action are passed over, and an empty text comes back if none fits.
        if (button->defaultAction() && button->defaultAction()->property("heading").isValid())
            return button->defaultAction()->toolTip();
    }
    return QString();
}

// As a user does it: loads the fixture through "Load Project...", builds
// with Ctrl+B, breaks a source and builds again, then runs with Ctrl+R.
Look lookAtProject(const QString &root, const QString &shots)
{
    Look look;
    const QString src = root + "/src";
    Kit *kit = TarnProjectTest::defaultKitWithGcc();
    if (!kit) {
        look.failure = "no default kit";
        return look;
    }

    TestLib::loadProjectThroughDialog(src + "/TARN");
    // Null both when no project was opened and when the startup project is of another kind.
    auto project = qobject_cast<TarnProject *>(SessionManager::startupProject());
    if (!project) {
        look.failure = "the project did not open";
        return look;
    }
    Core::ICore::mainWindow()->resize(1200, 850);
    // Both conditions are needed: before the parse begins the project isn't parsing either, but it
    // has no root module yet.
    if (!QTest::qWaitFor([project] { return project->hasRootModule() && !project->isParsing(); },
                         10000)) {
        look.failure = "the project was not parsed: "
                       + tarn::formatMessages(project->tarnProject().getErrors());
        return look;
    }
    look.selectorToolTip = selectorToolTip();
    look.kitName = kit->displayName();
    look.shots << shoot(shots, "loaded");

    look.built = TestLib::buildWithCtrlB();
    look.compileOutput = TestLib::outputPaneText("Compile Output");
    TestLib::outputPane("Compile Output")->popup(Core::IOutputPane::ModeSwitch);
    look.shots << shoot(shots, "built");

    // Equal seconds count as up to date: the outputs go back in time.
    const QString buildDir = project->activeTarget()->activeBuildConfiguration()->buildDirectory()
                                 .toString();
    // An object built in the same second as its source would pass as current, and the broken
    // source would not be compiled. With the outputs 100 seconds back, a source written now is
    // clearly newer.
    QDirIterator outputs(buildDir, QDir::Files, QDirIterator::Subdirectories);
    while (outputs.hasNext()) {
        QFile file(outputs.next());
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::currentDateTime().addSecs(-100), QFileDevice::FileModificationTime);
    }
    const QString broken = src + "/core/s2.cpp";
    const QByteArray good = TarnProjectTest::readFile(broken);
    // "nothing" is declared nowhere, which gives the compiler error that the test looks for in the
    // Issues pane.
    TarnProjectTest::writeFile(broken, "#include \"shared.h\"\nint s2(void) {\n  return nothing;\n}\n");
    // Ends the connection when this function returns, as the lambda refers to look. Connecting
    // after the first build keeps that build's tasks out of the list.
    QObject context;
    QObject::connect(TaskHub::instance(), &TaskHub::taskAdded, &context, [&look](const Task &task) {
        if (task.type == Task::Error)
            look.errors << task;
    });
    TestLib::buildWithCtrlB();
    TestLib::outputPane("Issues")->popup(Core::IOutputPane::ModeSwitch);
    look.issuesText = TestLib::outputPaneText("Issues");
    look.shots << shoot(shots, "issues");

    TarnProjectTest::writeFile(broken, good);
    QFile(broken).setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    look.ran = TestLib::pressShortcutOf("ProjectExplorer.Run", "Ctrl+R");
    // Each poll stores the latest text, so after a timeout the test can still show what the
    // program had printed.
    QTest::qWaitFor([&look] {
        look.appOutput = TestLib::outputPaneText("Application Output");
        return look.appOutput.contains("36");
    }, 60000);
    look.shots << shoot(shots, "run");
    return look;
}

} // namespace

// What a user sees of a Tarn project in the whole program.
class tst_TarnProjectShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadBuildBreakRun();

private:
    QTemporaryDir m_root;
};

void tst_TarnProjectShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_TarnProjectShot::loadBuildBreakRun()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/ar"), "ar");
    // The compiler's error is compared with a path below this one, so links in the temporary path
    // are resolved first.
    const QString root = QFileInfo(m_root.path()).canonicalFilePath();
    QVERIFY(TarnProjectTest::writeFullProject(root + "/src"));

    Look look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_tarnprojectshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            TestLib::afterStartUp(200, [&] {
                look = lookAtProject(root, root);
                QCoreApplication::exit(0);
            });
            // A deadline of 280 seconds for the whole session. Its exit code 2 tells a hang from a
            // normal end.
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    // Printed ahead of the checks, so the paths appear even if one of them fails.
    for (const QString &shot : qAsConst(look.shots))
        qInfo().noquote() << "picture:" << shot;
    QCOMPARE(exitCode, 0);
    // Giving up early still exits with 0, so the exit code alone doesn't show it.
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));

    QVERIFY2(look.selectorToolTip.contains("<b>Build:</b> Debug"), qPrintable(look.selectorToolTip));
    QVERIFY2(look.selectorToolTip.contains("<b>Kit:</b> " + look.kitName),
             qPrintable(look.selectorToolTip));

    QVERIFY2(look.built, qPrintable(look.compileOutput));
    QVERIFY2(look.compileOutput.contains("    # running one"), qPrintable(look.compileOutput));

    QVERIFY(!look.errors.isEmpty());
    QCOMPARE(look.errors.first().file.toString(), root + "/src/core/s2.cpp");
    QVERIFY2(look.issuesText.contains("was not declared in this scope"), qPrintable(look.issuesText));

    QVERIFY(look.ran);
    QVERIFY2(look.appOutput.contains("36"), qPrintable(look.appOutput));
    // One picture each for loaded, built, issues and run. shoot returns an empty path if saving
    // failed, which the loop below catches.
    QCOMPARE(look.shots.size(), 4);
    for (const QString &shot : qAsConst(look.shots))
        QVERIFY(!shot.isEmpty());
}

// Creates no application object: the one that the callbacks reach through qApp comes into being
// inside runVortaneWith.
QTEST_APPLESS_MAIN(tst_TarnProjectShot)

#include "tst_tarnprojectshot.moc"
