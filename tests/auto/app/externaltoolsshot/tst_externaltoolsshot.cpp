/*
 * Runs the whole program with fresh settings and checks the Tools > External menu and the settings
 * page behind its last entry. Once the core has opened, lookAtTools fills and reads the menu,
 * starts a timer and triggers the entry; the timer reads the page and closes the dialog. The
 * results go into a ToolsLook that the test function checks after the program has ended.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;

namespace {

// removeEnabled starts as true, the value the test rejects, so a page that was not read cannot
// pass as one with the button disabled.
struct ToolsLook
{
    QStringList menu;
    bool pageShown = false;
    QStringList tree;
    bool removeEnabled = true;
};

// Flattens a menu into one list: a submenu gives its title with ">", then its own entries, then
// "<", and a separator gives "---". A submenu Text with two tools, a separator and Configure...
// thus becomes "Text>", the two tools, "<", "---", "Configure...".
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            texts << "---";
        else if (action->menu())
            texts << action->menu()->title() + '>' << menuTexts(action->menu()) << "<";
        else
            texts << action->text();
    }
    return texts;
}

// Opens Tools > External > Configure... and notes what the page shows.
void lookAtTools(ToolsLook *look, const QString &shotPath)
{
    ActionContainer *tools = ActionManager::actionContainer("Vortane.Menu.Tools");
    ActionContainer *external = ActionManager::actionContainer("Vortane.Menu.Tools.External");
    if (!tools || !external)
        return;
    // Opening the Tools menu fills it, also before the window's first paint.
    emit tools->menu()->aboutToShow();
    look->menu = menuTexts(external->menu());
    // Has to be started before the trigger below, which may not return until the dialog closes.
    // The path is copied into the lambda because it runs later.
    QTimer::singleShot(300, qApp, [look, shotPath] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto tree = dialog->findChild<QTreeView *>(QLatin1String("toolTree"));
        auto remove = dialog->findChild<QPushButton *>(QLatin1String("removeButton"));
        if (tree && remove && tree->isVisible()) {
            look->pageShown = true;
            QAbstractItemModel *model = tree->model();
            // Walks the two levels of the tree. Tools get two leading spaces, so a category and a
            // tool of the same name stay distinct in the list.
            for (int c = 0; c < model->rowCount(); ++c) {
                const QModelIndex category = model->index(c, 0);
                look->tree << category.data().toString();
                for (int r = 0; r < model->rowCount(category); ++r)
                    look->tree << "  " + model->index(r, 0, category).data().toString();
            }
            look->removeEnabled = remove->isEnabled();
            dialog->grab().save(shotPath);
        }
        // Runs even if the tree or button was not found; the dialog would otherwise stay open
        // until the timeout.
        dialog->reject();
    });
    // Counts on "Configure..." being the last entry of the menu.
    external->menu()->actions().last()->trigger();
}

} // namespace

// Starts the whole program in this process and looks at the external tools.
class tst_ExternalToolsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuAndPage();

private:
    QTemporaryDir m_root;
};

void tst_ExternalToolsShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_ExternalToolsShot::menuAndPage()
{
    const QString shotPath = m_root.filePath("externaltools.png");
    ToolsLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_externaltoolsshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            // The connection is made before the core opens, as a later one would miss the signal.
            // The zero timer lets the code that emits the signal finish first.
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(0, qApp, [&] {
                    lookAtTools(&look, shotPath);
                    QCoreApplication::exit(0);
                });
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "External tools picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.menu, QStringList({"Text>", "Sort Selection", "Count Lines", "<", "---",
                                     "Configure..."}));
    QVERIFY(look.pageShown);
    // "Uncategorized" is listed although it holds no tools.
    QCOMPARE(look.tree, QStringList({"Uncategorized", "Text", "  Sort Selection",
                                     "  Count Lines"}));
    QVERIFY(!look.removeEnabled);
    QVERIFY(QFileInfo::exists(shotPath));
}

QTEST_APPLESS_MAIN(tst_ExternalToolsShot)

#include "tst_externaltoolsshot.moc"
