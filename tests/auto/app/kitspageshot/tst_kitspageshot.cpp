/*
 * Drives the Kits page of the options dialog in a program run inside this process, then starts the
 * test program again to see whether the kits were kept. onKitsPage schedules work on the dialog
 * and opens it; the helpers above it find widgets by their visible texts and copy what they show
 * into a KitsLook. addAndCloneKits adds and clones a kit, accepts, and launches a second process
 * with the settings folder in an environment variable. In that process restartShowsKeptKits reads
 * the variable and looks at the same settings.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>

#include <utils/persistentsettings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;

namespace {

// Carries the settings folder to the restarted process and also tells the two test functions which
// process they are in: set means the restarted one.
const char settingsVariable[] = "VORTANE_KITSPAGESHOT_SETTINGS";

// Copies of what the page showed, checked after the program has exited. compilerEnabled starts as
// true and the count as -1, so a look that never took place fails.
struct KitsLook
{
    QStringList autoDetected;
    QStringList manual;
    bool defaultInItalics = false;
    QStringList dirtyRows;
    QStringList labels;
    QString device;
    QString compiler;
    bool compilerEnabled = true;
    QString environmentButton;
    int kitsInFileAfterOk = -1;
};

// Other option pages may hold trees too, so the right one is told by being visible and having
// "Auto-detected" as its first row. An empty model gives an invalid index, whose text is empty and
// doesn't match.
QTreeView *kitsView(QWidget *dialog)
{
    for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
        if (view->isVisible() && view->model()
                && view->model()->index(0, 0).data().toString() == "Auto-detected") {
            return view;
        }
    }
    return nullptr;
}

// Group 0 is the auto-detected kits and group 1 the manual ones. Rows come in model order; those
// in a bold font also go to the list behind bold, if one is given.
QStringList groupRows(QAbstractItemModel *model, int group, QStringList *bold = nullptr)
{
    QStringList rows;
    const QModelIndex parent = model->index(group, 0);
    for (int i = 0; i < model->rowCount(parent); ++i) {
        const QModelIndex index = model->index(i, 0, parent);
        rows << index.data().toString();
        if (bold && index.data(Qt::FontRole).value<QFont>().bold())
            *bold << index.data().toString();
    }
    return rows;
}

// Skipping hidden buttons matters because several pages of the dialog can own a button with the
// same text. Null if none is visible.
QPushButton *button(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

// Searches the manual group alone. ClearAndSelect replaces the old selection, so with two rows of
// the same text the last one stays selected; with no match the selection is left as it was.
void selectRow(QTreeView *view, const QString &text)
{
    QAbstractItemModel *model = view->model();
    const QModelIndex manual = model->index(1, 0);
    for (int i = 0; i < model->rowCount(manual); ++i) {
        const QModelIndex index = model->index(i, 0, manual);
        if (index.data().toString() == text) {
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect
                                                  | QItemSelectionModel::Rows);
        }
    }
}

// The visible editor below the tree: its row labels and controls.
void lookAtEditor(QWidget *dialog, KitsLook *look)
{
    // The colon picks out the labels that name a row, and the visibility test leaves out those of
    // editors and pages not on show.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().endsWith(':'))
            look->labels << label->text();
    }
    for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
        if (!combo->isVisible())
            continue;
        // The boxes have no text of their own to go by, so their tool tips tell them apart: the
        // device by the full text, the compiler by how its tip begins.
        if (combo->toolTip() == "The device to run the applications on.")
            look->device = combo->currentText();
        if (combo->toolTip().startsWith("The compiler to use for building.")) {
            look->compiler = combo->currentText();
            look->compilerEnabled = combo->isEnabled();
        }
    }
    if (QPushButton *change = button(dialog, "Change..."))
        look->environmentButton = change->text();
}

QString kitsFile(const QString &settingsPath)
{
    return settingsPath + QLatin1String("/SkelbProject/vortane/profiles.xml");
}

// Returns -1 both when the file can't be loaded and when it has no count, which keeps these cases
// apart from a file with zero kits.
int kitsInFile(const QString &settingsPath)
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(kitsFile(settingsPath))))
        return -1;
    return reader.restoreValue("Profile.Count", -1).toInt();
}

// Opens Tools > Options at the Kits page and lets `act` work on the dialog.
void onKitsPage(const std::function<void(QDialog *, QTreeView *)> &act)
{
    // The timer has to be set before the dialog opens, because showOptionsDialog holds control
    // until the dialog closes. It fires inside the dialog's own event loop, and the lambda keeps a
    // copy of act for that moment.
    QTimer::singleShot(300, qApp, [act] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTreeView *view = kitsView(dialog);
        if (!view) {
            // Without closing the dialog here, the call that opened it would go on waiting.
            dialog->reject();
            return;
        }
        act(dialog, view);
    });
    ICore::showOptionsDialog("D.ProjectExplorer.KitsOptions");
}

int runWithKitsPage(const QString &settingsPath, const std::function<void()> &onOpened)
{
    return TestLib::runVortaneUntilOpened("tst_kitspageshot", settingsPath, onOpened);
}

} // namespace

// Starts the whole program in this process, adds and clones a kit on the Kits
// page of Tools > Options and accepts; a second start shows the kits kept.
class tst_KitsPageShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addAndCloneKits();
    // Does its work in the restarted process; in the first one the variable is unset and it skips.
    void restartShowsKeptKits();

private:
    QTemporaryDir m_root;
};

void tst_KitsPageShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_KitsPageShot::addAndCloneKits()
{
    if (qEnvironmentVariableIsSet(settingsVariable))
        QSKIP("The restarted program only looks.");

    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("kitspage.png");
    KitsLook look;
    QString program;
    const int exitCode = runWithKitsPage(settingsPath, [&] {
        // Read while the program runs, since the path needs an application object, and kept for
        // the restart after the run.
        program = QCoreApplication::applicationFilePath();
        onKitsPage([&](QDialog *dialog, QTreeView *view) {
            QAbstractItemModel *model = view->model();
            look.autoDetected = groupRows(model, 0);
            // Selecting the kit makes its editor visible, which lookAtEditor relies on.
            selectRow(view, "Desktop (default)");
            const QModelIndex desktop = model->index(0, 0, model->index(1, 0));
            look.defaultInItalics = desktop.data(Qt::FontRole).value<QFont>().italic();
            lookAtEditor(dialog, &look);

            button(dialog, "Add")->click();
            // Selects Desktop again so that Clone copies it and not the kit just added; the result
            // is "Clone of Desktop".
            selectRow(view, "Desktop (default)");
            button(dialog, "Clone")->click();
            // Read before accepting, while the two new kits are still unsaved: the test expects
            // exactly these in bold.
            look.manual = groupRows(model, 1, &look.dirtyRows);
            dialog->grab().save(shotPath);

            // Accepting comes last, since it closes the dialog that the lines above read and
            // photograph.
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        // Runs once the dialog has closed but before the program exits, so the count shows what
        // accepting wrote and not what the shutdown may write.
        look.kitsInFileAfterOk = kitsInFile(settingsPath);
    });

    qInfo().noquote() << "Kits page picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(look.autoDetected, QStringList());
    QCOMPARE(look.manual, QStringList({"Desktop (default)", "Unnamed", "Clone of Desktop"}));
    QCOMPARE(look.dirtyRows, QStringList({"Unnamed", "Clone of Desktop"}));
    QVERIFY(look.defaultInItalics);
    // Sorting makes the check independent of the order in which findChildren returns the labels. A
    // space sorts before a colon, so "Device type:" comes before "Device:".
    look.labels.sort();
    QCOMPARE(look.labels, QStringList({"Compiler:", "Debugger:", "Device type:", "Device:",
                                       "Environment:",
                                       "File system name:", "Name:", "Sysroot:"}));
    QVERIFY2(look.device.startsWith("Local PC"), qPrintable(look.device));
    QCOMPARE(look.compiler, QString("<No compiler available>"));
    QVERIFY(!look.compilerEnabled);
    QCOMPARE(look.environmentButton, QString("Change..."));
    // Closing the dialog saves the settings, the kits file among them.
    QCOMPARE(look.kitsInFileAfterOk, 3);

    QProcess restart;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(settingsVariable, settingsPath);
    restart.setProcessEnvironment(environment);
    // The second process prints its test results into this one's output, so a failure there can be
    // read here.
    restart.setProcessChannelMode(QProcess::ForwardedChannels);
    // The argument names the one test function to run. A fresh process shows that the kits come
    // from the disk and not from memory.
    restart.start(program, {"restartShowsKeptKits"});
    QVERIFY(restart.waitForFinished(60000));
    // Checked before the exit code, which has a meaning just for a process that ended normally.
    QCOMPARE(restart.exitStatus(), QProcess::NormalExit);
    QCOMPARE(restart.exitCode(), 0);
}

void tst_KitsPageShot::restartShowsKeptKits()
{
    const QString settingsPath = qEnvironmentVariable(settingsVariable);
    if (settingsPath.isEmpty())
        QSKIP("Started by addAndCloneKits.");

    QStringList manual;
    const int exitCode = runWithKitsPage(settingsPath, [&] {
        onKitsPage([&](QDialog *dialog, QTreeView *view) {
            manual = groupRows(view->model(), 1);
            // Leaves the dialog without applying anything; this run has only to look.
            dialog->reject();
        });
    });
    QCOMPARE(exitCode, 0);
    // After loading, the rows stand in alphabetical order, while the first run showed new kits in
    // the order they were added.
    QCOMPARE(manual, QStringList({"Clone of Desktop", "Desktop (default)", "Unnamed"}));
}

QTEST_APPLESS_MAIN(tst_KitsPageShot)

#include "tst_kitspageshot.moc"
