/*
 * Checks the System settings page against the managers it edits: the form is filled from
 * EditorManagerPrivate and PatchCommandSetting, and apply() carries the edited values back. init()
 * clears the settings and builds new managers and a new page for each test, in that order. The
 * form is created on demand by widget(), which child() calls too, so a test prepares its stored
 * values before it first touches a child. Further cases cover the form's lifetime, the text search
 * of matches(), and the lookup of the patch command in folders supplied by a version control.
 */
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/iversioncontrol.h>
#include <core/patchcommandsetting.h>
#include <core/systemsettings.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/environment.h>
#include <utils/fancylineedit.h>
#include <utils/historycompleter.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// A version control that only wants some folders on PATH.
class ToolFolderVersionControl : public IVersionControl
{
public:
    QString displayName() const override { return QLatin1String("Tools"); }
    Id id() const override { return Id("Test.ToolFolders"); }
    bool managesDirectory(const QString &, QString *) const override { return false; }
    bool managesFile(const QString &, const QString &) const override { return false; }
    bool isConfigured() const override { return true; }
    bool supportsOperation(Operation) const override { return false; }
    bool vcsOpen(const QString &) override { return false; }
    bool vcsAdd(const QString &) override { return false; }
    bool vcsDelete(const QString &) override { return false; }
    bool vcsMove(const QString &, const QString &) override { return false; }
    bool vcsCreateRepository(const QString &) override { return false; }
    bool vcsAnnotate(const QString &, int) override { return false; }
    // The one answer the tests depend on; the operations above are all refused.
    QStringList additionalToolsPath() const override { return folders; }

    void setFolders(const QStringList &newFolders)
    {
        folders = newFolders;
        // Listeners learn of new folders through this signal. Emitted before anyone is connected
        // it has no effect, so the folders must then be read when the page is built.
        emit configurationChanged();
    }

private:
    QStringList folders;
};

// Writes a small script and sets the owner's execute bit, so that the file counts as a command and
// not just as a file of that name. Returns false if opening, writing or setting the permissions
// fails.
static bool writeTool(const QString &fileName)
{
    QFile tool(fileName);
    if (!tool.open(QIODevice::WriteOnly) || tool.write("#!/bin/sh\n") < 0)
        return false;
    tool.close();
    return tool.setPermissions(tool.permissions() | QFile::ExeOwner);
}

class tst_SystemSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageIdentity();
    void onlyTheEditableRowsAreShown_data();
    void onlyTheEditableRowsAreShown();
    void widgetShowsCurrentValues();
    void spinBoxesClampToTheirRange_data();
    void spinBoxesClampToTheirRange();
    void applyWithoutWidgetChangesNothing();
    void applyHandsValuesBack();
    void autoSaveTimerFollowsApply();
    void finishDropsTheWidget();
    void widgetDeletedByItsHolder();
    void matches_data();
    void matches();
    void patchCommandIsSearchedInToolFolders();
    void toolFoldersKnownBeforeThePageIsBuilt();
    void patchCommandKeepsItsHistory();
    void patchCommandIsStoredExpanded();

private:
    template <typename T>
    T *child(const char *name) const
    {
        // Builds the form if there is none yet, so the first call fixes the moment at which
        // current values are read. Yields null, with a warning, for a wrong name or type.
        T *w = m_page->widget()->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no child %s", name);
        return w;
    }
    QTimer *autoSaveTimer() const
    {
        // The timer is reached by its object name; renaming it in the manager makes this return
        // null.
        return m_editorManager->findChild<QTimer *>(QLatin1String("EditorManager::m_autoSaveTimer"));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<VcsManager> m_vcsManager;
    // Destroyed first in cleanup(), while the managers it reads from and writes to still exist.
    std::unique_ptr<SystemSettings> m_page;
};

void tst_SystemSettings::initTestCase()
{
    // Qt needs this explicit registration when a resource is linked in from a static library.
    Q_INIT_RESOURCE(systemsettings);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    auto settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    PluginManager::setSettings(settings);
    // The completer shares the settings object of the plugin manager.
    // patchCommandKeepsItsHistory() relies on that: it writes through one and reads through the
    // other.
    Utils::HistoryCompleter::setSettings(settings);
}

void tst_SystemSettings::init()
{
    // Cleared before the managers are built, so they start from their defaults. Several tests
    // count on a reload setting of 0 at this point.
    PluginManager::settings()->clear();
    m_editorManager.reset(new EditorManager(nullptr));
    m_vcsManager.reset(new VcsManager);
    m_page.reset(new SystemSettings);
}

void tst_SystemSettings::cleanup()
{
    m_page.reset();
    m_vcsManager.reset();
    m_editorManager.reset();
}

void tst_SystemSettings::cleanupTestCase()
{
    // Takes back the pointer while the settings object still exists; m_pluginManager goes later,
    // with the test object.
    Utils::HistoryCompleter::setSettings(nullptr);
}

void tst_SystemSettings::pageIdentity()
{
    QCOMPARE(m_page->id().toString(), QString("B.Core.System"));
    QCOMPARE(m_page->category().toString(), QString("A.Core"));
    QCOMPARE(m_page->displayName(), QString("System"));
    QCOMPARE(m_page->displayCategory(), QString("Environment"));
    auto help = child<QToolButton>("helpExternalFileBrowserButton");
    QVERIFY(help);
    // An icon whose image could not be loaded has no sizes, so this also covers the resource
    // behind it.
    QVERIFY(!help->icon().availableSizes().isEmpty());
}

void tst_SystemSettings::onlyTheEditableRowsAreShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("visible");

    // The hidden rows still exist in the form: the test first requires that the child is found and
    // then that it is not visible.
    QTest::newRow("terminal") << "terminalComboBox" << false;
    QTest::newRow("terminal-label") << "terminalLabel" << false;
    QTest::newRow("terminal-reset") << "resetTerminalButton" << false;
    QTest::newRow("file-browser") << "externalFileBrowserEdit" << false;
    QTest::newRow("file-browser-reset") << "resetFileBrowserButton" << false;
    QTest::newRow("file-browser-help") << "helpExternalFileBrowserButton" << false;
    QTest::newRow("case-sensitivity") << "fileSystemCaseSensitivityWidget" << false;
    QTest::newRow("patch") << "patchChooser" << true;
    QTest::newRow("reload") << "reloadBehavior" << true;
    QTest::newRow("auto-save") << "autoSaveCheckBox" << true;
    QTest::newRow("auto-save-interval") << "autoSaveInterval" << true;
    QTest::newRow("big-files") << "warnBeforeOpeningBigFiles" << true;
    QTest::newRow("big-files-limit") << "bigFilesLimitSpinBox" << true;
}

void tst_SystemSettings::onlyTheEditableRowsAreShown()
{
    QFETCH(QString, name);
    QFETCH(bool, visible);

    QWidget *page = m_page->widget();
    // Children of a window that is not shown report isVisible() as false, which would make the
    // visible rows fail.
    page->show();
    auto widget = page->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->isVisible(), visible);
}

void tst_SystemSettings::widgetShowsCurrentValues()
{
    // All values are set before the first child() call, because that call creates the form and
    // reads them.
    EditorManagerPrivate::setReloadSetting(2);
    EditorManagerPrivate::setAutoSaveEnabled(false);
    EditorManagerPrivate::setAutoSaveInterval(17);
    EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(false);
    EditorManagerPrivate::setBigFileSizeLimit(42);
    PatchCommandSetting::setCommand("/opt/tools/gpatch");

    auto reload = child<QComboBox>("reloadBehavior");
    QVERIFY(reload);
    QStringList items;
    for (int i = 0; i < reload->count(); ++i)
        items << reload->itemText(i);
    QCOMPARE(items, QStringList({"Always Ask", "Reload All Unchanged Editors",
                                 "Ignore Modifications"}));
    // The setting is the item's index, so 2 means "Ignore Modifications". Reordering the items
    // would change the meaning of stored values.
    QCOMPARE(reload->currentIndex(), 2);
    QCOMPARE(child<QCheckBox>("autoSaveCheckBox")->isChecked(), false);
    QCOMPARE(child<QSpinBox>("autoSaveInterval")->value(), 17);
    QCOMPARE(child<QCheckBox>("warnBeforeOpeningBigFiles")->isChecked(), false);
    QCOMPARE(child<QSpinBox>("bigFilesLimitSpinBox")->value(), 42);
    QCOMPARE(child<Utils::PathChooser>("patchChooser")->path(), QString("/opt/tools/gpatch"));
    const QString patchToolTip("Command used for reverting diff chunks.");
    QCOMPARE(child<Utils::PathChooser>("patchChooser")->toolTip(), patchToolTip);
    QCOMPARE(child<QLabel>("patchCommandLabel")->toolTip(), patchToolTip);
}

void tst_SystemSettings::spinBoxesClampToTheirRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("auto-save-interval") << "autoSaveInterval" << 1 << 99 << "min";
    QTest::newRow("big-files-limit") << "bigFilesLimitSpinBox" << 1 << 500 << "MB";
}

void tst_SystemSettings::spinBoxesClampToTheirRange()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, suffix);

    auto spin = m_page->widget()->findChild<QSpinBox *>(name);
    QVERIFY(spin);
    QCOMPARE(spin->suffix(), suffix);
    // Both ends are tried one step outside the range. For autoSaveInterval, 0 becomes 1 and 99 + 1
    // = 100 becomes 99.
    spin->setValue(0);
    QCOMPARE(spin->value(), minimum);
    spin->setValue(maximum + 1);
    QCOMPARE(spin->value(), maximum);
}

void tst_SystemSettings::applyWithoutWidgetChangesNothing()
{
    // Uses 1 and not the default 0, so that a reset to the default would be noticed too.
    EditorManagerPrivate::setReloadSetting(1);
    // No form has been requested yet, so there is nothing to hand back, and the patch command key,
    // cleared in init(), must stay absent.
    m_page->apply();
    QCOMPARE(EditorManagerPrivate::reloadSetting(), 1);
    QVERIFY(!PluginManager::settings()->contains("General/PatchCommand"));
}

void tst_SystemSettings::applyHandsValuesBack()
{
    // This first child() call creates the form; the later ones find the same form, so the edits
    // add up until apply().
    child<QComboBox>("reloadBehavior")->setCurrentIndex(1);
    child<Utils::PathChooser>("patchChooser")->setPath("/opt/tools/gpatch");
    child<QSpinBox>("autoSaveInterval")->setValue(9);
    child<QCheckBox>("warnBeforeOpeningBigFiles")->setChecked(false);
    child<QSpinBox>("bigFilesLimitSpinBox")->setValue(250);

    m_page->apply();

    QCOMPARE(EditorManagerPrivate::reloadSetting(), 1);
    // Read from the settings file's key, so this also shows that apply() stores the command and
    // does not just keep it in memory.
    QCOMPARE(PluginManager::settings()->value("General/PatchCommand").toString(),
             QString("/opt/tools/gpatch"));
    QCOMPARE(EditorManagerPrivate::autoSaveInterval(), 9);
    QCOMPARE(EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled(), false);
    QCOMPARE(EditorManagerPrivate::bigFileSizeLimit(), 250);
}

void tst_SystemSettings::autoSaveTimerFollowsApply()
{
    QTimer *timer = autoSaveTimer();
    QVERIFY(timer);
    // After the cleared settings auto save is on by default, so the timer runs before anything is
    // applied.
    QVERIFY(timer->isActive());

    auto autoSave = child<QCheckBox>("autoSaveCheckBox");
    autoSave->setChecked(false);
    m_page->apply();
    QVERIFY(!EditorManagerPrivate::autoSaveEnabled());
    QVERIFY(!timer->isActive());

    // apply() leaves the form in place, so the check box fetched earlier can be used for a second
    // round.
    autoSave->setChecked(true);
    child<QSpinBox>("autoSaveInterval")->setValue(7);
    m_page->apply();
    QVERIFY(timer->isActive());
    // The form counts minutes and the timer milliseconds: 7 * 60000 = 420000.
    QCOMPARE(timer->interval(), 7 * 60000);
}

void tst_SystemSettings::finishDropsTheWidget()
{
    // A QPointer, because finish() is expected to delete the widget and the test has to notice it.
    // Until then, repeated widget() calls return the same object.
    QPointer<QWidget> first = m_page->widget();
    QCOMPARE(m_page->widget(), first.data());
    child<QComboBox>("reloadBehavior")->setCurrentIndex(2);

    m_page->finish();
    QVERIFY(first.isNull());
    m_page->apply(); // the edited form is gone; nothing of it may reach the manager
    QCOMPARE(EditorManagerPrivate::reloadSetting(), 0);

    QWidget *second = m_page->widget();
    QVERIFY(second);
    // The new form is filled from the manager, which still has 0, and not from the 2 chosen in the
    // dropped form.
    QCOMPARE(second->findChild<QComboBox *>("reloadBehavior")->currentIndex(), 0);
}

void tst_SystemSettings::widgetDeletedByItsHolder()
{
    // A dialog that owns the page's scroll area may delete the widget before finish().
    child<QComboBox>("reloadBehavior")->setCurrentIndex(2);
    // The page must notice that its widget was deleted from outside: apply() then has nothing to
    // read, and the next widget() call builds a new form.
    delete m_page->widget();

    m_page->apply();
    QCOMPARE(EditorManagerPrivate::reloadSetting(), 0);
    QVERIFY(m_page->widget());
    QVERIFY(child<QComboBox>("reloadBehavior"));
    // finish() also has to work on a form that replaced a deleted one.
    m_page->finish();
}

void tst_SystemSettings::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    // The search covers the texts of check boxes, group boxes, labels and buttons regardless of
    // case, rows hidden from the user included. Combo box items and tool tips are not part of it.
    QTest::newRow("check-box") << "greater than" << true;
    QTest::newRow("other-case") << "GREATER THAN" << true;
    QTest::newRow("group-box-title") << "System" << true;
    QTest::newRow("hidden-row-label") << "External file browser" << true;
    QTest::newRow("push-button") << "Reset" << true;
    QTest::newRow("combo-box-item") << "Ignore Modifications" << false;
    QTest::newRow("tool-tip") << "reverting diff chunks" << false;
}

void tst_SystemSettings::matches()
{
    QFETCH(QString, text);
    QFETCH(bool, found);

    // Called without asking for the form first, so matches() has to get at the texts by itself.
    QCOMPARE(m_page->matches(text), found);
}

void tst_SystemSettings::patchCommandIsSearchedInToolFolders()
{
    const QString emptyFolder = m_dir.filePath("empty");
    const QString toolFolder = m_dir.filePath("tools");
    QVERIFY(QDir().mkpath(emptyFolder));
    QVERIFY(QDir().mkpath(toolFolder));
    QVERIFY(writeTool(toolFolder + "/vortanetestpatch"));

    ToolFolderVersionControl versionControl;
    // Added to the pool before extensionsInitialized(), so that the version control is there when
    // VcsManager is told that the extensions are ready.
    PluginManager::addObject(&versionControl);
    VcsManager::extensionsInitialized();

    PatchCommandSetting::setCommand("vortanetestpatch");
    auto chooser = child<Utils::PathChooser>("patchChooser");
    // No folder is known yet, so the bare name cannot be resolved. The unusual name keeps a
    // program on the real PATH from being found instead.
    QVERIFY(!chooser->isValid());

    // The command sits in the second folder, so both must reach PATH as separate entries.
    versionControl.setFolders({emptyFolder, toolFolder});
    // The result is stored and checked after removeObject(): a failing check returns at once and
    // would leave a pointer to this stack object in the pool.
    const bool foundAfterChange = chooser->isValid();
    PluginManager::removeObject(&versionControl);
    QVERIFY(foundAfterChange);
    // Once found, the bare command name is shown as the full path of the tool.
    QCOMPARE(chooser->path(), QDir::toNativeSeparators(toolFolder + "/vortanetestpatch"));
}

void tst_SystemSettings::toolFoldersKnownBeforeThePageIsBuilt()
{
    const QString toolFolder = m_dir.filePath("early-tools");
    QVERIFY(QDir().mkpath(toolFolder));
    QVERIFY(writeTool(toolFolder + "/vortaneearlypatch"));

    ToolFolderVersionControl versionControl;
    // Set before the object is in the pool, so the page cannot depend on a later change signal and
    // must pick up the folders while it is being built.
    versionControl.setFolders({toolFolder});
    PluginManager::addObject(&versionControl);
    VcsManager::extensionsInitialized();
    PatchCommandSetting::setCommand("vortaneearlypatch");

    // Kept in a variable for the same reason as above: the object has to leave the pool whatever
    // the outcome.
    const bool found = child<Utils::PathChooser>("patchChooser")->isValid();
    PluginManager::removeObject(&versionControl);
    QVERIFY(found);
}

void tst_SystemSettings::patchCommandKeepsItsHistory()
{
    // Written before the form exists, so the completer finds it on creation. The key has a dot
    // where the setting General/PatchCommand has a slash, since a slash would start another group
    // in QSettings.
    PluginManager::settings()->setValue("CompleterHistory/General.PatchCommand.History",
                                        QStringList("/opt/old/patch"));
    QCompleter *completer = child<Utils::PathChooser>("patchChooser")->lineEdit()->completer();
    QVERIFY(completer);
    QAbstractItemModel *model = completer->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QString("/opt/old/patch"));
}

void tst_SystemSettings::patchCommandIsStoredExpanded()
{
    const QString home = Utils::Environment::systemEnvironment().value("HOME");
    // With HOME unset, the comparison below would say nothing about the expansion.
    QVERIFY(!home.isEmpty());
    child<Utils::PathChooser>("patchChooser")->setPath("${HOME}/gpatch");
    m_page->apply();
    // With HOME at /home/user the stored text is /home/user/gpatch and no longer names the
    // variable. cleanPath() evens out doubled slashes, as when HOME is "/".
    QCOMPARE(PluginManager::settings()->value("General/PatchCommand").toString(),
             QDir::cleanPath(home + "/gpatch"));
}

QTEST_MAIN(tst_SystemSettings)

#include "tst_systemsettings.moc"
