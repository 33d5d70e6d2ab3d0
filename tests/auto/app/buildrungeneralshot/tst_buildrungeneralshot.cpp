/*
 * Runs the complete program inside the test process and drives its dialogs through timers and
 * callbacks. Each run fills local variables while the program is up, and the test checks them
 * after the run has returned. For the restart, the test starts its own binary again with an
 * environment variable that carries the settings path; that variable also decides which test
 * functions skip themselves. The first process thus writes the settings and the second one reads
 * them back.
 */
#include "startup.h"

#include <testlib/childprocesses.h>
#include <testlib/cutwidgets.h>
#include <testlib/dialoganswerer.h>
#include <testlib/runvortane.h>

#include <core/icore.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <utils/fancylineedit.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;

namespace {

// Serves as flag and value at once: being set marks the restarted process, and its content is the
// settings path to open there.
const char settingsVariable[] = "VORTANE_BUILDRUNGENERALSHOT_SETTINGS";
const char pageId[] = "A.ProjectExplorer.ProjectExplorer";

// Plain copies of what the page showed, so that the checks can run after the dialog and the
// program are gone.
struct GeneralLook
{
    QStringList groups;
    bool saveAllFiles = false;
    QString stopBeforeBuild;
    QStringList cut;
};

// Opens Tools > Options at "Build & Run" > "General" and lets `act` work on it.
void onGeneralPage(const std::function<void(QDialog *)> &act)
{
    // The timer is armed before the dialog opens, because it has to fire from the event loop that
    // runs while the dialog is up. If no modal dialog is active after 300 ms, act is not called
    // and the caller's variables keep their initial values.
    QTimer::singleShot(300, qApp, [act] {
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            act(dialog);
    });
    ICore::showOptionsDialog(pageId);
}

// Reads the page without changing it. Problems with the layout are gathered as texts in look->cut,
// so an empty list means that everything fitted.
void lookAt(QDialog *dialog, GeneralLook *look, const QString &pageShotPath = QString())
{
    // The search covers the whole dialog, including pages that are not on show, hence the test for
    // visibility.
    for (QGroupBox *box : dialog->findChildren<QGroupBox *>()) {
        if (box->isVisible())
            look->groups << box->title();
    }
    look->saveAllFiles
        = dialog->findChild<QCheckBox *>(QStringLiteral("saveAllFilesCheckBox"))->isChecked();
    look->stopBeforeBuild
        = dialog->findChild<QComboBox *>(QStringLiteral("stopBeforeBuildComboBox"))->currentText();
    // The page may scroll down in its area, but shows the jom text and the
    // build directory row whole and never scrolls sideways.
    QWidget *page = dialog->findChild<QCheckBox *>(QStringLiteral("saveAllFilesCheckBox"));
    // Climbs from the check box to the scrolled content widget. The parent of that widget is the
    // scroll area's viewport, and the viewport's parent is the QScrollArea itself, so the match is
    // made on the grandparent.
    while (page && !qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget()))
        page = page->parentWidget();
    if (!page)
        return;
    for (const char *name : {"jomCheckbox", "jomLabel", "buildDirLabel", "buildDirectoryEdit",
                             "resetButton"}) {
        auto widget = page->findChild<QWidget *>(QLatin1String(name));
        // A widget that cannot be found counts as a problem too, giving for example "jomLabel:
        // missing".
        const QString reason = widget ? TestLib::cutReason(widget, page) : QString("missing");
        if (!reason.isEmpty())
            look->cut << QLatin1String(name) + QLatin1String(": ") + reason;
    }
    if (!pageShotPath.isEmpty())
        page->grab().save(pageShotPath);
    const QWidget *viewport = page->parentWidget();
    // Content wider than the viewport needs a horizontal scroll bar: a page of 720 in a viewport
    // of 700 adds "the page scrolls sideways: 720 in 700".
    if (page->width() > viewport->width())
        look->cut << QString("the page scrolls sideways: %1 in %2").arg(page->width())
                         .arg(viewport->width());
}

int runVortane(const QString &settingsPath, const std::function<void()> &onOpened)
{
    return TestLib::runVortaneUntilOpened("tst_buildrungeneralshot", settingsPath, onOpened);
}

} // namespace

// Starts the whole program in this process: a change on "Build & Run" >
// "General" survives a restart, and the process dialog lists, filters and
// kills a local `sleep`.
class tst_BuildRunGeneralShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changeGeneralPage();
    void restartShowsChange();
    void processDialog();

private:
    QTemporaryDir m_root;
};

void tst_BuildRunGeneralShot::initTestCase()
{
    // Qt's test mode moves the standard locations to separate test folders, which keeps the user's
    // own configuration out of the run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_BuildRunGeneralShot::changeGeneralPage()
{
    if (qEnvironmentVariableIsSet(settingsVariable))
        QSKIP("The restarted program only looks.");

    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("buildrungeneral.png");
    const QString pageShotPath = m_root.filePath("buildrungeneral-page.png");
    GeneralLook before;
    QString program;
    const int exitCode = runVortane(settingsPath, [&] {
        // Read while the program is up, since applicationFilePath() needs an application object
        // and the test's main creates none.
        program = QCoreApplication::applicationFilePath();
        onGeneralPage([&](QDialog *dialog) {
            // Looks before the clicks, so that `before` holds the values of a fresh settings
            // folder.
            lookAt(dialog, &before, pageShotPath);
            dialog->findChild<QCheckBox *>(QStringLiteral("saveAllFilesCheckBox"))->click();
            auto combo = dialog->findChild<QComboBox *>(QStringLiteral("stopBeforeBuildComboBox"));
            // findText() gives -1 for an unknown text, which would clear the selection; the
            // restarted process would then not see "All".
            combo->setCurrentIndex(combo->findText(QStringLiteral("All")));
            dialog->grab().save(shotPath);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    });

    qInfo().noquote() << "General page picture:" << shotPath;
    qInfo().noquote() << "Whole General page picture:" << pageShotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(before.groups, QStringList({"Projects Directory", "Build and Run"}));
    QVERIFY(!before.saveAllFiles);
    QCOMPARE(before.stopBeforeBuild, QStringLiteral("Same Project"));
    QVERIFY2(before.cut.isEmpty(), qPrintable(before.cut.join('\n')));

    QProcess restart;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the full environment plus this one variable, and so opens the same
    // settings folder.
    environment.insert(settingsVariable, settingsPath);
    restart.setProcessEnvironment(environment);
    restart.setProcessChannelMode(QProcess::ForwardedChannels);
    // Naming the function makes Qt Test run just that one, next to initTestCase().
    restart.start(program, {"restartShowsChange"});
    QVERIFY(restart.waitForFinished(60000));
    QCOMPARE(restart.exitStatus(), QProcess::NormalExit);
    // Qt Test's exit code counts the failed tests, so 0 means that the child saw the changed
    // values.
    QCOMPARE(restart.exitCode(), 0);
}

// The second half of changeGeneralPage(), skipped unless the variable is set. It closes the dialog
// with reject(), so that looking does not write anything.
void tst_BuildRunGeneralShot::restartShowsChange()
{
    const QString settingsPath = qEnvironmentVariable(settingsVariable);
    if (settingsPath.isEmpty())
        QSKIP("Started by changeGeneralPage.");

    GeneralLook after;
    const int exitCode = runVortane(settingsPath, [&] {
        onGeneralPage([&](QDialog *dialog) {
            lookAt(dialog, &after);
            dialog->reject();
        });
    });
    QCOMPARE(exitCode, 0);
    QVERIFY(after.saveAllFiles);
    QCOMPARE(after.stopBeforeBuild, QStringLiteral("All"));
}

void tst_BuildRunGeneralShot::processDialog()
{
    if (qEnvironmentVariableIsSet(settingsVariable))
        QSKIP("The restarted program only looks.");

    // A copy of `sleep` under a name of its own lets the filter single out this process even if
    // other sleeps are running.
    const QString sleep = TestLib::uniqueCopy(QStandardPaths::findExecutable("sleep"),
                                              m_root.path(), QStringLiteral("shotnap"));
    TestLib::ChildProcesses children = TestLib::startChildren(sleep, {"300"}, 1);
    QCOMPARE(children.size(), size_t(1));
    const qint64 pid = children.front()->processId();
    const QString shotPath = m_root.filePath("processes.png");
    // The initial values are the opposite of what is expected at the end. If a QTRY macro leaves
    // the callback early, the checks below fail instead of passing on untouched variables.
    int listed = -1;
    int shownByFilter = -1;
    bool ownRowSelectable = true;
    QStringList boxes;
    bool ended = false;
    const int exitCode = runVortane(m_root.filePath("processsettings"), [&] {
        using namespace ProjectExplorer;
        DeviceProcessesDialog dialog(ICore::mainWindow());
        dialog.addCloseButton();
        dialog.setDevice(DeviceManager::instance()->find(Constants::DESKTOP_DEVICE_ID));
        dialog.resize(700, 500);
        dialog.show();
        auto view = dialog.findChild<QTreeView *>();
        QTRY_VERIFY(TestLib::rowOfProcess(view->model(), pid) >= 0);
        listed = view->model()->rowCount();
        const int own = TestLib::rowOfProcess(view->model(), QCoreApplication::applicationPid());
        // A missing row counts as selectable and so fails the check; the program's own process has
        // to be listed, but must not be open to selection.
        ownRowSelectable = own < 0
                || view->model()->flags(view->model()->index(own, 0)) & Qt::ItemIsSelectable;

        // Upper case on purpose: the process name has "shotnap" in lower case, so a match shows
        // that the filter ignores case.
        dialog.findChild<Utils::FancyLineEdit *>()->setText(QStringLiteral("SHOTNAP"));
        shownByFilter = view->model()->rowCount();
        view->selectionModel()->select(view->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect
                                       | QItemSelectionModel::Rows);
        dialog.grab().save(shotPath);

        // Has to exist before the click to record the titles of boxes that come up; the list is
        // expected to stay empty.
        TestLib::DialogAnswerer answerer;
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("&Kill Process"))
                button->click();
        }
        ended = children.front()->waitForFinished(5000);
        // The filter is still set, so zero rows means that the killed process has left the list.
        QTRY_COMPARE(view->model()->rowCount(), 0);
        boxes = answerer.titles;
        dialog.findChild<Utils::FancyLineEdit *>()->clear();
    });

    qInfo().noquote() << "Process dialog picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(QFileInfo::exists(shotPath));
    QVERIFY(listed > 1);
    QVERIFY(!ownRowSelectable);
    QCOMPARE(shownByFilter, 1);
    QVERIFY(ended);
    QCOMPARE(boxes, QStringList());
}

// Creates no application object, because the program started inside the test brings its own and Qt
// allows one at a time.
QTEST_APPLESS_MAIN(tst_BuildRunGeneralShot)

#include "tst_buildrungeneralshot.moc"
