/*
 * Runs the whole program in this process, adds a GCC and a Clang chain by path through the options
 * dialog, then checks what the page showed, what was saved and what a kit can choose. Results
 * travel in one CompilersLook on the test function's stack, which the helpers fill by pointer from
 * inside the modal dialogs. Each helper arms a timer before it opens its dialog, since the opening
 * call keeps control until the dialog closes. The Compilers page must be accepted before the saved
 * file and the Kits page are read.
 */
#include "startup.h"

#include <testlib/cutwidgets.h>
#include <testlib/requiretool.h>
#include <testlib/toolchaineditors.h>
#include <testlib/runvortane.h>

#include <core/icore.h>
#include <projectexplorer/abiwidget.h>
#include <projectexplorer/toolchainconfigwidget.h>
#include <projectexplorer/toolchainmanager.h>

#include <utils/pathchooser.h>
#include <utils/persistentsettings.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;

namespace {

// One chain added on the page, before and after its compiler path is set.
struct AddedLook
{
    QString type;
    QString compiler;
    QString shotPath;
    // The "before path" values start out opposite to what the test expects where that is possible,
    // so a round that never ran cannot pass as a good one.
    QString abiBeforePath;
    bool abiEnabledBeforePath = true;
    QString abi;
    bool abiEnabled = false;
    QStringList supportedAbis;
    QStringList cut;
    // Top of the "Name:" field in the editor's own coordinates; -1 means it was not found and
    // fails the range check.
    int formTop = -1;
};

struct CompilersLook
{
    // -1 tells a page that was never read from one whose auto-detected group is empty, which is
    // the expected 0.
    int autoDetected = -1;
    QStringList addEntries;
    QStringList manual;
    QVector<AddedLook> added;
    QString fileName;
    QVariantMap fileData;
    QStringList kitCompilers;
};

QTreeView *compilersView(QWidget *dialog)
{
    // The options dialog holds trees of several pages, so the view is picked by being visible, by
    // its "Type" column and by its first group.
    for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
        if (view->isVisible() && view->model()
                && view->model()->headerData(1, Qt::Horizontal).toString() == "Type"
                && view->model()->index(0, 0).data().toString() == "Auto-detected") {
            return view;
        }
    }
    return nullptr;
}

// Adds a chain for each of look->added on the Compilers page and accepts the
// dialog.
void addOnCompilersPage(CompilersLook *look)
{
    // The timer fires in the dialog's own event loop. The pointer is captured as it is, so the
    // caller's object has to outlive the dialog.
    QTimer::singleShot(300, qApp, [look] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTreeView *view = compilersView(dialog);
        auto add = view ? view->parentWidget()->findChild<QPushButton *>("addButton") : nullptr;
        if (!add || !add->menu()) {
            // Closing the dialog here matters: left open, it would block the call that showed it
            // until the watchdog ends the program.
            dialog->reject();
            return;
        }
        QAbstractItemModel *model = view->model();
        // Top-level row 0 is the auto-detected group and row 1 the manual one; the chains are
        // their children.
        look->autoDetected = model->rowCount(model->index(0, 0));
        for (QAction *action : add->menu()->actions())
            look->addEntries << action->text();
        // The path is set only after the ABI state has been read, because the test compares the
        // two states. A break leaves the remaining entries at their defaults, but the dialog is
        // still accepted below.
        for (AddedLook &added : look->added) {
            for (QAction *action : add->menu()->actions()) {
                if (action->text() == added.type)
                    action->trigger();
            }
            // Looked up again in each round, after the menu action, so that the fields belong to
            // the chain just added and not to an earlier one.
            auto abiWidget = TestLib::formField<ProjectExplorer::AbiWidget>(dialog, "&ABI:");
            auto chooser = TestLib::formField<Utils::PathChooser>(dialog, "&Compiler path:");
            if (!abiWidget || !chooser)
                break;
            added.abiEnabledBeforePath = abiWidget->isEnabled();
            added.abiBeforePath = abiWidget->currentAbi().toString();
            chooser->setPath(added.compiler);
            added.abiEnabled = abiWidget->isEnabled();
            added.abi = abiWidget->currentAbi().toString();
            for (const ProjectExplorer::Abi &abi : abiWidget->supportedAbis())
                added.supportedAbis << abi.toString();
            // Climbs from the path field to the enclosing config widget, so that the layout is
            // measured on this chain's form alone and not on the whole dialog.
            QWidget *editor = chooser;
            while (editor && !qobject_cast<ProjectExplorer::ToolChainConfigWidget *>(editor))
                editor = editor->parentWidget();
            if (!editor)
                break;
            // The page takes a few rounds of layout requests to make room.
            QTest::qWaitFor([editor] { return TestLib::cutWidgets(editor).isEmpty(); }, 5000);
            dialog->grab().save(added.shotPath);
            // Measured again after the wait, whose result is not used: if the form still cuts
            // something after 5 seconds, the list names it in the failure message.
            added.cut = TestLib::cutWidgets(editor);
            auto name = TestLib::formField<QWidget>(editor, "Name:");
            // Maps the field's top left corner into the editor, so a form pushed down in its area
            // gives a larger number.
            added.formTop = name ? name->mapTo(editor, QPoint()).y() : -1;
        }
        const QModelIndex manual = model->index(1, 0);
        for (int i = 0; i < model->rowCount(manual); ++i)
            look->manual << model->index(i, 0, manual).data().toString();

        // Accepting is what hands the added chains over; the saved file is read right after this
        // dialog returns.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    ICore::showOptionsDialog("M.ProjectExplorer.ToolChainOptions");
}

// The compilers the Kits page offers for the selected kit.
void lookAtKitsPage(CompilersLook *look)
{
    QTimer::singleShot(300, qApp, [look] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
            if (!view->isVisible() || !view->model())
                continue;
            // Selects the first manual entry of each visible tree that has one, so that the kit's
            // own settings are on show before the combo boxes are searched.
            const QModelIndex manual = view->model()->index(1, 0);
            if (view->model()->rowCount(manual) > 0) {
                view->selectionModel()->select(view->model()->index(0, 0, manual),
                                               QItemSelectionModel::ClearAndSelect
                                               | QItemSelectionModel::Rows);
            }
        }
        for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
            // The combo box is recognised by the start of its tool tip, so rewording that text
            // leaves kitCompilers empty and fails the test.
            if (combo->isVisible() && combo->toolTip().startsWith("The compiler to use for building.")) {
                for (int i = 0; i < combo->count(); ++i)
                    look->kitCompilers << combo->itemText(i);
            }
        }
        // The page is only read, so its state is thrown away.
        dialog->reject();
    });
    ICore::showOptionsDialog("D.ProjectExplorer.KitsOptions");
}

} // namespace

// Starts the whole program in this process and adds a compiler on the
// Compilers page of Tools > Options.
class tst_CompilersPageShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addGccAndClangByPath();

private:
    QTemporaryDir m_root;
};

void tst_CompilersPageShot::initTestCase()
{
    // Moves the writable standard locations to test folders, so the run stays out of the user's
    // own settings. It has to happen before the program starts and asks for them.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CompilersPageShot::addGccAndClangByPath()
{
    CompilersLook look;
    for (const char *type : {"GCC", "Clang"}) {
        AddedLook added;
        added.type = QLatin1String(type);
        // For "GCC" this gives /usr/bin/g++ and a picture named gcc-compilerspage.png; for
        // "Clang", /usr/bin/clang++ and clang-compilerspage.png.
        added.compiler = added.type == "GCC" ? "/usr/bin/g++" : "/usr/bin/clang++";
        added.shotPath = m_root.filePath(added.type.toLower() + "-compilerspage.png");
        const QFileInfo compiler(added.compiler);
        VORTANE_REQUIRE_TOOL(compiler.isFile() && compiler.isExecutable(),
                             compiler.fileName().toLatin1().constData());
        look.added << added;
    }

    const QString settingsPath = m_root.filePath("settings");
    const int exitCode = TestLib::runVortaneWith(
        "tst_compilerspageshot", {"-settingspath", settingsPath}, [&] {
            // This function runs after the enclosing one has returned. Its references stay valid
            // because look and settingsPath belong to the test function, which waits in
            // runVortaneWith.
            TestLib::afterStartUp(0, [&] {
                addOnCompilersPage(&look);
                look.fileName = ProjectExplorer::ToolChainManager::userToolChainsFile().toString();
                Utils::PersistentSettingsReader reader;
                // Read while the program is still running, so the file must have been written by
                // accepting the page and not by quitting.
                if (reader.load(Utils::FileName::fromString(look.fileName)))
                    look.fileData = reader.restoreValues();
                lookAtKitsPage(&look);
                QCoreApplication::exit(0);
            });
            // Watchdog: a hanging start or dialog ends with exit code 2 after 30 seconds, which
            // the comparison with 0 below reports.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QCOMPARE(look.autoDetected, 0);
    QCOMPARE(look.addEntries, QStringList({"MinGW", "GCC", "Clang"}));
    QCOMPARE(look.manual, QStringList({"GCC", "Clang"}));
    QCOMPARE(look.fileData.value("ToolChain.Count").toInt(), 2);
    // Shows that the chains went to the folder given by -settingspath.
    QVERIFY(look.fileName.startsWith(settingsPath));
    for (int i = 0; i < look.added.size(); ++i) {
        const AddedLook &added = look.added.at(i);
        qInfo().noquote() << added.type << "picture:" << added.shotPath;
        QVERIFY(QFileInfo::exists(added.shotPath));
        QVERIFY(!added.abiEnabledBeforePath);
        QVERIFY(added.abiEnabled);
        QCOMPARE(added.abi, QString("x86-linux-generic-elf-64bit"));
        QVERIFY2(added.supportedAbis.contains(added.abi),
                 qPrintable(added.supportedAbis.join(',')));
        // The form neither scrolls nor cuts a label, button or box, and starts
        // at the top of its area.
        QVERIFY2(added.cut.isEmpty(), qPrintable(added.type + ":\n" + added.cut.join('\n')));
        QVERIFY2(added.formTop >= 0 && added.formTop <= 12,
                 qPrintable(added.type + ": " + QString::number(added.formTop)));

        // Entries are numbered in the order of adding: ToolChain.0 is the GCC chain and
        // ToolChain.1 the Clang one. Both keep their path under the same GccToolChain key.
        const QVariantMap chain = look.fileData.value(QString("ToolChain.%1").arg(i)).toMap();
        QCOMPARE(chain.value("ProjectExplorer.GccToolChain.Path").toString(), added.compiler);
        QCOMPARE(chain.value("ProjectExplorer.GccToolChain.TargetAbi").toString(), added.abi);
        QVERIFY2(look.kitCompilers.contains(look.manual.at(i)),
                 qPrintable(look.manual.at(i) + " in " + look.kitCompilers.join(',')));
    }
}

// Makes no application object of its own. A process can have only one, and qApp is used here only
// in functions that run inside the started program.
QTEST_APPLESS_MAIN(tst_CompilersPageShot)

#include "tst_compilerspageshot.moc"
