/*
 * Builds the page for reload, auto-save, big-file and patch command settings and moves values
 * between its widgets and the code that keeps them. widget() creates the form on demand and loads
 * the current values, apply() hands the edited ones back, and finish() destroys the page, after
 * which widget() can build a new one. The page widget may also be deleted from outside, so
 * m_widget is a guarded pointer, and apply() and updatePath() ask hasPage() before they touch the
 * form. updatePath() gives the patch command field its search path, on creation and again when the
 * version control configuration changes.
 */
#include "systemsettings.h"

#include "editormanager/editormanager_p.h"
#include "iversioncontrol.h"
#include "patchcommandsetting.h"
#include "vcsmanager.h"

#include <utils/environment.h>
#include <utils/hostosinfo.h>
#include <utils/imagecache.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Core::Internal {

// The widgets of one page instance; the page widget owns them all.
class SystemSettingsForm
{
public:
    // The widgets get the page as an ancestor, so deleting the page deletes them; the form keeps
    // plain pointers that dangle from then on.
    void setupUi(QWidget *page);

    QGroupBox *systemBox = nullptr;
    QLabel *terminalLabel = nullptr;
    QComboBox *terminalComboBox = nullptr;
    QPushButton *resetTerminalButton = nullptr;
    QLabel *externalFileBrowserLabel = nullptr;
    QLineEdit *externalFileBrowserEdit = nullptr;
    QPushButton *resetFileBrowserButton = nullptr;
    QToolButton *helpExternalFileBrowserButton = nullptr;
    QLabel *patchCommandLabel = nullptr;
    Utils::PathChooser *patchChooser = nullptr;
    QWidget *fileSystemCaseSensitivityWidget = nullptr;
    QLabel *caseSensitivityLabel = nullptr;
    QComboBox *fileSystemCaseSensitivityChooser = nullptr;
    QLabel *modifiedLabel = nullptr;
    // The index itself is the setting passed to and from EditorManagerPrivate.
    QComboBox *reloadBehavior = nullptr;
    QCheckBox *autoSaveCheckBox = nullptr;
    QLabel *autoSaveIntervalLabel = nullptr;
    QSpinBox *autoSaveInterval = nullptr;
    QCheckBox *warnBeforeOpeningBigFiles = nullptr;
    QSpinBox *bigFilesLimitSpinBox = nullptr;

private:
    void retranslateUi();
};

// Looks texts up in the SystemSettings context; the disambiguation keeps equal texts apart, such
// as the two "Reset to default." tool tips.
static QString trForm(const char *text, const char *disambiguation = nullptr)
{
    return QCoreApplication::translate("Core::Internal::SystemSettings", text, disambiguation);
}

static QSpacerItem *expandingSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The layout has no parent yet; grid->addLayout() takes it over.
static QHBoxLayout *rowLayout(const char *name)
{
    auto layout = new QHBoxLayout;
    layout->setObjectName(QLatin1String(name));
    return layout;
}

// Returns the same pointer with its own type, so that creating, naming and assigning fit in one
// statement.
template <typename W>
static W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void SystemSettingsForm::setupUi(QWidget *page)
{
    // A name given by the caller is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QLatin1String("Core__Internal__SystemSettings"));
    page->resize(527, 469);
    auto verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));

    systemBox = named(new QGroupBox(page), "systemBox");
    auto grid = new QGridLayout(systemBox);
    grid->setObjectName(QLatin1String("gridLayout"));

    terminalLabel = named(new QLabel(systemBox), "terminalLabel");
    grid->addWidget(terminalLabel, 0, 0);
    terminalComboBox = named(new QComboBox(systemBox), "terminalComboBox");
    terminalComboBox->setEditable(true);
    grid->addWidget(terminalComboBox, 0, 1);
    resetTerminalButton = named(new QPushButton(systemBox), "resetTerminalButton");
    grid->addWidget(resetTerminalButton, 0, 2);

    externalFileBrowserLabel = named(new QLabel(systemBox), "externalFileBrowserLabel");
    grid->addWidget(externalFileBrowserLabel, 1, 0);
    externalFileBrowserEdit = named(new QLineEdit(systemBox), "externalFileBrowserEdit");
    grid->addWidget(externalFileBrowserEdit, 1, 1);
    resetFileBrowserButton = named(new QPushButton(systemBox), "resetFileBrowserButton");
    grid->addWidget(resetFileBrowserButton, 1, 2);
    helpExternalFileBrowserButton = named(new QToolButton(systemBox),
                                          "helpExternalFileBrowserButton");
    helpExternalFileBrowserButton->setIcon(
        Utils::ImageCache::icon(QLatin1String(":/core/images/help.png")));
    grid->addWidget(helpExternalFileBrowserButton, 1, 3);

    patchCommandLabel = named(new QLabel(systemBox), "patchCommandLabel");
    grid->addWidget(patchCommandLabel, 2, 0);
    patchChooser = named(new Utils::PathChooser(systemBox), "patchChooser");
    // Covers columns 1 and 2, the width of the edit field and reset button in the rows above.
    grid->addWidget(patchChooser, 2, 1, 1, 2);

    fileSystemCaseSensitivityWidget = named(new QWidget(systemBox),
                                            "fileSystemCaseSensitivityWidget");
    auto caseLayout = new QHBoxLayout(fileSystemCaseSensitivityWidget);
    caseLayout->setObjectName(QLatin1String("horizontalLayout"));
    caseLayout->setContentsMargins(0, 0, 0, 0);
    caseSensitivityLabel = named(new QLabel(fileSystemCaseSensitivityWidget), "label");
    caseLayout->addWidget(caseSensitivityLabel);
    fileSystemCaseSensitivityChooser = named(new QComboBox(fileSystemCaseSensitivityWidget),
                                             "fileSystemCaseSensitivityChooser");
    caseLayout->addWidget(fileSystemCaseSensitivityChooser);
    caseLayout->addItem(expandingSpacer());
    grid->addWidget(fileSystemCaseSensitivityWidget, 3, 0, 1, 4);

    auto reloadRow = rowLayout("horizontalLayout_2");
    modifiedLabel = named(new QLabel(systemBox), "modifiedLabel");
    reloadRow->addWidget(modifiedLabel);
    reloadBehavior = named(new QComboBox(systemBox), "reloadBehavior");
    reloadRow->addWidget(reloadBehavior);
    reloadRow->addItem(expandingSpacer());
    grid->addLayout(reloadRow, 4, 0, 1, 4);

    auto autoSaveRow = rowLayout("horizontalLayout_5");
    autoSaveCheckBox = named(new QCheckBox(systemBox), "autoSaveCheckBox");
    autoSaveCheckBox->setChecked(true);
    autoSaveRow->addWidget(autoSaveCheckBox);
    autoSaveRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    autoSaveIntervalLabel = named(new QLabel(systemBox), "autoSaveIntervalLabel");
    autoSaveRow->addWidget(autoSaveIntervalLabel);
    autoSaveInterval = named(new QSpinBox(systemBox), "autoSaveInterval");
    // In minutes. setValue() clamps to this range: a setting of 120 would show as 99, and apply()
    // would hand back 99.
    autoSaveInterval->setRange(1, 99);
    autoSaveRow->addWidget(autoSaveInterval);
    autoSaveRow->addItem(expandingSpacer());
    grid->addLayout(autoSaveRow, 5, 0, 1, 4);

    auto bigFileRow = rowLayout("horizontalLayout_4");
    warnBeforeOpeningBigFiles = named(new QCheckBox(systemBox), "warnBeforeOpeningBigFiles");
    warnBeforeOpeningBigFiles->setChecked(true);
    bigFileRow->addWidget(warnBeforeOpeningBigFiles);
    bigFilesLimitSpinBox = named(new QSpinBox(systemBox), "bigFilesLimitSpinBox");
    // In megabytes, clamped in the same way: 600 becomes 500. The start value 5 lasts only until
    // widget() loads the setting.
    bigFilesLimitSpinBox->setRange(1, 500);
    bigFilesLimitSpinBox->setValue(5);
    bigFileRow->addWidget(bigFilesLimitSpinBox);
    bigFileRow->addItem(expandingSpacer());
    grid->addLayout(bigFileRow, 6, 0, 1, 4);

    verticalLayout->addWidget(systemBox);
    // Takes the spare height, so the group box stays at the top.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Must come before the index is set, because it fills the combo box; an empty one has no index
    // 0 to select.
    retranslateUi();
    reloadBehavior->setCurrentIndex(0);
}

void SystemSettingsForm::retranslateUi()
{
    systemBox->setTitle(trForm("System"));
    terminalLabel->setText(trForm("Terminal:"));
    resetTerminalButton->setToolTip(trForm("Reset to default.", "Terminal"));
    resetTerminalButton->setText(trForm("Reset"));
    externalFileBrowserLabel->setText(trForm("External file browser:"));
    resetFileBrowserButton->setToolTip(trForm("Reset to default.", "File Browser"));
    resetFileBrowserButton->setText(trForm("Reset"));
    helpExternalFileBrowserButton->setText(trForm("?"));
    patchCommandLabel->setText(trForm("Patch command:"));
    caseSensitivityLabel->setToolTip(
        trForm("<html>Influences how file names are matched to decide if they are the same."));
    caseSensitivityLabel->setText(trForm("File system case sensitivity:"));
    modifiedLabel->setText(trForm("When files are externally modified:"));
    // Without clear() a second run would append the three entries again. Their order is part of
    // the setting, since only the index is handed over: 0 asks, 1 reloads unchanged editors, 2
    // ignores. Reordering them would change what an existing value means.
    reloadBehavior->clear();
    reloadBehavior->addItem(trForm("Always Ask"));
    reloadBehavior->addItem(trForm("Reload All Unchanged Editors"));
    reloadBehavior->addItem(trForm("Ignore Modifications"));
    autoSaveCheckBox->setToolTip(
        trForm("Automatically creates temporary copies of modified files. If Orbelin is "
               "restarted after a crash or power failure, it asks whether to recover the "
               "auto-saved content."));
    autoSaveCheckBox->setText(trForm("Auto-save modified files"));
    autoSaveIntervalLabel->setText(trForm("Interval:"));
    autoSaveInterval->setSuffix(trForm("min"));
    warnBeforeOpeningBigFiles->setText(trForm("Warn before opening text files greater than"));
    bigFilesLimitSpinBox->setSuffix(trForm("MB"));
}

SystemSettings::SystemSettings()
{
    setId("B.Core.System");
    setDisplayName(tr("System"));
    setCategory("A.Core");
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

// Covers a page destroyed without a finish() call; after one, both pointers are null and the
// deletes do nothing.
SystemSettings::~SystemSettings()
{
    finish();
}

// Both halves count: finish() clears both pointers, an outside deletion only m_widget.
bool SystemSettings::hasPage() const
{
    // The page widget may have been deleted by whoever held it; its form went with it.
    return m_form && m_widget;
}

QWidget *SystemSettings::widget()
{
    // There is one page at a time: repeated calls return the same widget with the user's edits
    // intact.
    if (m_widget)
        return m_widget;

    // Still set if the page was deleted from outside; the form holds only plain pointers, so
    // deleting it touches no widget.
    delete m_form;
    m_form = new SystemSettingsForm;
    m_widget = new QWidget;
    m_form->setupUi(m_widget);

    // Values are loaded after setupUi(), whose own start values would otherwise win.
    m_form->reloadBehavior->setCurrentIndex(EditorManagerPrivate::reloadSetting());

    const QList<QWidget *> unusedRows = {
        m_form->terminalLabel, m_form->terminalComboBox, m_form->resetTerminalButton,
        m_form->externalFileBrowserLabel, m_form->externalFileBrowserEdit,
        m_form->resetFileBrowserButton, m_form->helpExternalFileBrowserButton};
    // Hidden widgets take no space in the grid, so these rows vanish instead of leaving gaps.
    for (QWidget *widget : unusedRows)
        widget->hide();

    const QString patchToolTip = tr("Command used for reverting diff chunks.");
    m_form->patchCommandLabel->setToolTip(patchToolTip);
    m_form->patchChooser->setToolTip(patchToolTip);
    m_form->patchChooser->setExpectedKind(Utils::PathChooser::ExistingCommand);
    m_form->patchChooser->setHistoryCompleter(QLatin1String("General.PatchCommand.History"));
    m_form->patchChooser->setPath(PatchCommandSetting::command());

    m_form->autoSaveCheckBox->setChecked(EditorManagerPrivate::autoSaveEnabled());
    m_form->autoSaveInterval->setValue(EditorManagerPrivate::autoSaveInterval());
    m_form->warnBeforeOpeningBigFiles->setChecked(
        EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled());
    m_form->bigFilesLimitSpinBox->setValue(EditorManagerPrivate::bigFileSizeLimit());
    m_form->fileSystemCaseSensitivityWidget->hide();

    // Needed once here: the signal below reports only later changes, and without a VcsManager it
    // is not connected at all.
    updatePath();
    if (VcsManager *vcs = VcsManager::instance()) {
        // The connection belongs to this object and outlives the page, so a page built after
        // finish() would connect again; UniqueConnection keeps updatePath() from running twice per
        // change.
        connect(vcs, &VcsManager::configurationChanged, this, &SystemSettings::updatePath,
                Qt::UniqueConnection);
    }
    return m_widget;
}

// Hands over each value whether or not it was edited. With no page there are no edits, and reading
// the form would follow null or dangling pointers.
void SystemSettings::apply()
{
    if (!hasPage())
        return;
    EditorManagerPrivate::setReloadSetting(m_form->reloadBehavior->currentIndex());
    PatchCommandSetting::setCommand(m_form->patchChooser->fileName().toString());
    EditorManagerPrivate::setAutoSaveEnabled(m_form->autoSaveCheckBox->isChecked());
    EditorManagerPrivate::setAutoSaveInterval(m_form->autoSaveInterval->value());
    EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(
        m_form->warnBeforeOpeningBigFiles->isChecked());
    EditorManagerPrivate::setBigFileSizeLimit(m_form->bigFilesLimitSpinBox->value());
}

// Deleting the page clears m_widget by itself, as it is a QPointer; m_form is a raw pointer and
// must be reset by hand, or the next call would delete it twice.
void SystemSettings::finish()
{
    delete m_widget.data();
    delete m_form;
    m_form = nullptr;
}

void SystemSettings::showHelpForFileBrowser()
{
}

void SystemSettings::resetFileBrowser()
{
}

void SystemSettings::resetTerminal()
{
}

// Can run with no page, since finish() does not cut the connection made in widget().
void SystemSettings::updatePath()
{
    if (!hasPage())
        return;
    // Starts from a fresh system environment each time, so folders of an earlier configuration do
    // not pile up.
    Utils::Environment env = Utils::Environment::systemEnvironment();
    // The folders become separate PATH entries only with the host's own separator.
    const QChar separator = Utils::HostOsInfo::isWindowsHost() ? QLatin1Char(';')
                                                               : QLatin1Char(':');
    // On Linux, /opt/a and /opt/b are joined to /opt/a:/opt/b.
    env.appendToPath(VcsManager::additionalToolsPath().join(separator));
    m_form->patchChooser->setEnvironment(env);
}

} // namespace Core::Internal
