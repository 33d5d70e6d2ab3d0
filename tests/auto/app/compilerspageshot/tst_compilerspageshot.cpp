#include "startup.h"

#include <testlib/requiretool.h>
#include <testlib/toolchaineditors.h>
#include <testlib/runvortane.h>

#include <core/icore.h>
#include <projectexplorer/abiwidget.h>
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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;

namespace {

const char gxx[] = "/usr/bin/g++";

struct CompilersLook
{
    int autoDetected = -1;
    QStringList addEntries;
    QStringList manual;
    QString abiBeforePath;
    bool abiEnabledBeforePath = true;
    QString abi;
    bool abiEnabled = false;
    QStringList supportedAbis;
    QString fileName;
    QVariantMap fileData;
    QStringList kitCompilers;
};

QTreeView *compilersView(QWidget *dialog)
{
    for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
        if (view->isVisible() && view->model()
                && view->model()->headerData(1, Qt::Horizontal).toString() == "Type"
                && view->model()->index(0, 0).data().toString() == "Auto-detected") {
            return view;
        }
    }
    return nullptr;
}

// Adds a GCC chain for g++ on the Compilers page and accepts the dialog.
void addGccOnCompilersPage(CompilersLook *look, const QString &shotPath)
{
    QTimer::singleShot(300, qApp, [look, shotPath] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTreeView *view = compilersView(dialog);
        auto add = view ? view->parentWidget()->findChild<QPushButton *>("addButton") : nullptr;
        if (!add || !add->menu()) {
            dialog->reject();
            return;
        }
        QAbstractItemModel *model = view->model();
        look->autoDetected = model->rowCount(model->index(0, 0));
        for (QAction *action : add->menu()->actions()) {
            look->addEntries << action->text();
            if (action->text() == "GCC")
                action->trigger();
        }
        const QModelIndex manual = model->index(1, 0);
        for (int i = 0; i < model->rowCount(manual); ++i)
            look->manual << model->index(i, 0, manual).data().toString();

        auto abiWidget = TestLib::formField<ProjectExplorer::AbiWidget>(dialog, "&ABI:");
        auto chooser = TestLib::formField<Utils::PathChooser>(dialog, "&Compiler path:");
        if (!abiWidget || !chooser) {
            dialog->reject();
            return;
        }
        look->abiEnabledBeforePath = abiWidget->isEnabled();
        look->abiBeforePath = abiWidget->currentAbi().toString();
        chooser->setPath(QLatin1String(gxx));
        look->abiEnabled = abiWidget->isEnabled();
        look->abi = abiWidget->currentAbi().toString();
        for (const ProjectExplorer::Abi &abi : abiWidget->supportedAbis())
            look->supportedAbis << abi.toString();
        dialog->grab().save(shotPath);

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
            const QModelIndex manual = view->model()->index(1, 0);
            if (view->model()->rowCount(manual) > 0) {
                view->selectionModel()->select(view->model()->index(0, 0, manual),
                                               QItemSelectionModel::ClearAndSelect
                                               | QItemSelectionModel::Rows);
            }
        }
        for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
            if (combo->isVisible() && combo->toolTip().startsWith("The compiler to use for building.")) {
                for (int i = 0; i < combo->count(); ++i)
                    look->kitCompilers << combo->itemText(i);
            }
        }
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
    void addGccByPath();

private:
    QTemporaryDir m_root;
};

void tst_CompilersPageShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CompilersPageShot::addGccByPath()
{
    const QFileInfo compiler{QString::fromLatin1(gxx)};
    VORTANE_REQUIRE_TOOL(compiler.isFile() && compiler.isExecutable(), "g++");

    const QString shotPath = m_root.filePath("compilerspage.png");
    CompilersLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_compilerspageshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(0, qApp, [&] {
                    addGccOnCompilersPage(&look, shotPath);
                    look.fileName = ProjectExplorer::ToolChainManager::userToolChainsFile().toString();
                    Utils::PersistentSettingsReader reader;
                    if (reader.load(Utils::FileName::fromString(look.fileName)))
                        look.fileData = reader.restoreValues();
                    lookAtKitsPage(&look);
                    QCoreApplication::exit(0);
                });
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Compilers page picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(look.autoDetected, 0);
    QCOMPARE(look.addEntries, QStringList({"MinGW", "GCC", "Clang"}));
    QCOMPARE(look.manual.size(), 1);
    QVERIFY(!look.abiEnabledBeforePath);
    QVERIFY(look.abiEnabled);
    QCOMPARE(look.abi, QString("x86-linux-generic-elf-64bit"));
    QVERIFY2(look.supportedAbis.contains(look.abi), qPrintable(look.supportedAbis.join(',')));

    QVERIFY(look.fileName.startsWith(m_root.filePath("settings")));
    QCOMPARE(look.fileData.value("ToolChain.Count").toInt(), 1);
    const QVariantMap chain = look.fileData.value("ToolChain.0").toMap();
    QCOMPARE(chain.value("ProjectExplorer.GccToolChain.Path").toString(), QString(gxx));
    QCOMPARE(chain.value("ProjectExplorer.GccToolChain.TargetAbi").toString(), look.abi);
    QVERIFY2(look.kitCompilers.contains(look.manual.first()), qPrintable(look.kitCompilers.join(',')));
}

QTEST_APPLESS_MAIN(tst_CompilersPageShot)

#include "tst_compilerspageshot.moc"
