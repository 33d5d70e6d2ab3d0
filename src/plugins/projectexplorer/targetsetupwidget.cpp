/*
 * Shows one kit's build set-ups, each with a check box, a directory field and a label for issues,
 * and reports which are checked. The data lies in parallel lists: addSetupRow() appends to all of
 * them and clearSetupRows() empties them together, so one index means the same set-up in each.
 * Checking has two levels, m_enabled with its count m_selected for the set-ups and the details
 * widget's box for the kit, and the slots keep these in step. The page listens to
 * selectedToggled() to follow changes.
 */
#include "targetsetupwidget.h"

#include "buildconfiguration.h"
#include "buildinfo.h"
#include "kit.h"
#include "kitconfigwidget.h"
#include "kitmanager.h"
#include "kitoptionspage.h"
#include "projectexplorerconstants.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/detailswidget.h>
#include <utils/fadingwidget.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

TargetSetupWidget::TargetSetupWidget(Kit *k, const QString &projectPath,
                                     const QList<BuildInfo *> &infoList)
    : m_kit(k)
{
    ORB_CHECK(m_kit);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto vboxLayout = new QVBoxLayout();
    setLayout(vboxLayout);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    m_detailsWidget = new Utils::DetailsWidget(this);
    m_detailsWidget->setUseCheckBox(true);
    m_detailsWidget->setChecked(false);
    m_detailsWidget->setSummaryFontBold(true);
    m_detailsWidget->setToolTip(m_kit->toHtml());
    vboxLayout->addWidget(m_detailsWidget);

    auto panel = new Utils::FadingWidget(m_detailsWidget);
    auto panelLayout = new QHBoxLayout(panel);
    m_manageButton = new QPushButton(KitConfigWidget::msgManage());
    panelLayout->addWidget(m_manageButton);
    m_detailsWidget->setToolWidget(panel);

    // Fills in icon and name now, as the signal connected below only reports later changes.
    handleKitUpdate(m_kit);

    auto widget = new QWidget;
    auto layout = new QVBoxLayout;
    widget->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);

    auto w = new QWidget;
    m_newBuildsLayout = new QGridLayout;
    m_newBuildsLayout->setMargin(0);
    w->setLayout(m_newBuildsLayout);
    layout->addWidget(w);

    // Matches the unchecked kit box. setKitChecked() and targetCheckBoxToggled() later switch both
    // together.
    widget->setEnabled(false);
    m_detailsWidget->setWidget(widget);

    // The row takes ownership of these set-ups, and setProjectFilePath() below deletes them and
    // asks the factory for new ones. The caller must not use the pointers in infoList after the
    // constructor.
    for (BuildInfo *info : infoList)
        addSetupRow(info, false);
    setProjectFilePath(projectPath);

    connect(m_detailsWidget, &Utils::DetailsWidget::checked,
            this, &TargetSetupWidget::targetCheckBoxToggled);
    connect(KitManager::instance(), &KitManager::kitUpdated,
            this, &TargetSetupWidget::handleKitUpdate);
    connect(m_manageButton, &QAbstractButton::clicked, this, &TargetSetupWidget::manageKit);
}

// Pointers handed out by checkedBuildInfos() become invalid here.
TargetSetupWidget::~TargetSetupWidget()
{
    qDeleteAll(m_infoList);
    m_infoList.clear();
}

Kit *TargetSetupWidget::kit()
{
    return m_kit;
}

// Afterwards setProjectFilePath() and manageKit() return early and kit updates are ignored, while
// the set-ups stay readable.
void TargetSetupWidget::dropKit()
{
    m_kit = nullptr;
}

// Empties all parallel lists in one go, since a leftover entry in one would shift its index
// against the others. It also resets m_haveImported, so the next import again unchecks what is
// offered by then.
void TargetSetupWidget::clearSetupRows()
{
    qDeleteAll(m_checkboxes);
    m_checkboxes.clear();
    qDeleteAll(m_pathChoosers);
    m_pathChoosers.clear();
    qDeleteAll(m_reportIssuesLabels);
    m_reportIssuesLabels.clear();
    qDeleteAll(m_infoList);
    m_infoList.clear();

    m_enabled.clear();
    m_issues.clear();
    m_selected = 0;
    m_haveImported = false;

    emit selectedToggled();
}

// The kit counts as checked only if its own box is checked and at least one set-up is selected.
bool TargetSetupWidget::isKitChecked() const
{
    if (!m_detailsWidget->isChecked())
        return false;
    return !m_enabled.isEmpty() && m_selected > 0;
}

// Sets the kit's box from code without emitting selectedToggled(), so callers refresh dependent
// state themselves.
void TargetSetupWidget::setKitChecked(bool b)
{
    // No checked set-up means no checked kit.
    if (m_selected == 0)
        b = false;

    // Makes targetCheckBoxToggled() return at once if the box reports the change. The content is
    // therefore enabled or disabled by hand here.
    m_ignoreChange = true;
    m_detailsWidget->setChecked(b);
    m_detailsWidget->widget()->setEnabled(b);
    m_ignoreChange = false;
}

// Does not look at the kit's own box, so test isKitChecked() first. The row keeps ownership of the
// results.
QList<const BuildInfo *> TargetSetupWidget::checkedBuildInfos() const
{
    QList<const BuildInfo *> result;
    for (int i = 0; i < m_infoList.count(); ++i) {
        if (m_enabled.at(i))
            result.append(m_infoList.at(i));
    }
    return result;
}

// Appends a checked set-up and takes ownership of info. With importing set, the directory is
// read-only.
void TargetSetupWidget::addSetupRow(BuildInfo *info, bool importing)
{
    if (importing && !m_haveImported) {
        // The first import replaces the offered set-ups.
        for (int i = 0; i < m_enabled.count(); ++i) {
            // Must be cleared before the box is unchecked: checkBoxToggled() then finds no
            // difference and returns, and m_selected is not counted down a second time before it
            // is set to 0.
            m_enabled[i] = false;
            m_checkboxes[i]->setChecked(false);
        }
        m_selected = 0;
        m_haveImported = true;
    }

    m_enabled.append(true);
    ++m_selected;
    m_infoList.append(info);

    auto checkbox = new QCheckBox;
    checkbox->setText(info->displayName);
    checkbox->setChecked(m_enabled.last());
    checkbox->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // Each set-up takes two grid rows, the second for its issues. The third one, with two choosers
    // in the list, uses rows 4 and 5. The chooser is appended only further down, so the count
    // stays the same for all three widgets.
    m_newBuildsLayout->addWidget(checkbox, m_pathChoosers.count() * 2, 0);

    auto pathChooser = new Utils::PathChooser();
    pathChooser->setExpectedKind(Utils::PathChooser::Directory);
    pathChooser->setFileName(info->buildDirectory);
    pathChooser->setHistoryCompleter(QLatin1String("TargetSetup.BuildDir.History"));
    pathChooser->setReadOnly(importing);
    m_newBuildsLayout->addWidget(pathChooser, m_pathChoosers.count() * 2, 1);

    auto reportIssuesLabel = new QLabel;
    reportIssuesLabel->setIndent(32);
    m_newBuildsLayout->addWidget(reportIssuesLabel, m_pathChoosers.count() * 2 + 1, 0, 1, 2);
    reportIssuesLabel->setVisible(false);

    connect(checkbox, &QAbstractButton::toggled, this, &TargetSetupWidget::checkBoxToggled);
    connect(pathChooser, &Utils::PathChooser::rawPathChanged,
            this, &TargetSetupWidget::pathChanged);

    m_checkboxes.append(checkbox);
    m_pathChoosers.append(pathChooser);
    m_reportIssuesLabels.append(reportIssuesLabel);

    m_issues.append(false);
    // Comes after all the appends, because it reads the set-up, the label and the issue flag at
    // the new index.
    updateIssues(m_checkboxes.count() - 1);

    emit selectedToggled();
}

void TargetSetupWidget::expandDetails()
{
    m_detailsWidget->setState(Utils::DetailsWidget::Expanded);
}

void TargetSetupWidget::setProjectFilePath(const QString &projectPath)
{
    if (!m_kit)
        return;

    // Set before the new rows are added, as their issues are looked up with this path.
    m_projectPath = projectPath;
    clearSetupRows();

    IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(m_kit, projectPath);
    if (!factory)
        return;

    const QList<BuildInfo *> infoList = factory->availableSetups(m_kit, projectPath);
    for (BuildInfo *info : infoList)
        addSetupRow(info, false);
}

void TargetSetupWidget::handleKitUpdate(Kit *k)
{
    if (k != m_kit)
        return;

    m_detailsWidget->setIcon(k->icon());
    m_detailsWidget->setSummaryText(k->displayName());
}

void TargetSetupWidget::checkBoxToggled(bool b)
{
    auto box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    const int index = m_checkboxes.indexOf(box);
    if (index == -1)
        return;
    // Already recorded, as when addSetupRow() unchecks the boxes for a first import.
    if (m_enabled[index] == b)
        return;
    m_selected += b ? 1 : -1;
    m_enabled[index] = b;
    // The kit's box follows the first set-up checked and the last one unchecked. With two
    // selected, unchecking one gives 1 and leaves the kit alone; unchecking the other gives 0 and
    // unchecks the kit.
    if ((m_selected == 0 && !b) || (m_selected == 1 && b)) {
        emit selectedToggled();
        m_detailsWidget->setChecked(b);
    }
}

void TargetSetupWidget::pathChanged()
{
    if (m_ignoreChange)
        return;
    auto pathChooser = qobject_cast<Utils::PathChooser *>(sender());
    if (!pathChooser)
        return;
    const int index = m_pathChoosers.indexOf(pathChooser);
    if (index == -1)
        return;
    // The new directory is stored first, since updateIssues() reads it from the set-up.
    m_infoList[index]->buildDirectory = pathChooser->fileName();
    updateIssues(index);
}

void TargetSetupWidget::targetCheckBoxToggled(bool b)
{
    if (m_ignoreChange)
        return;
    m_detailsWidget->widget()->setEnabled(b);
    if (b) {
        // Opens the row if any set-up has issues, checked or not, so that its messages can be
        // seen.
        if (m_issues.contains(true))
            m_detailsWidget->setState(Utils::DetailsWidget::Expanded);
    } else {
        m_detailsWidget->setState(Utils::DetailsWidget::Collapsed);
    }
    emit selectedToggled();
}

void TargetSetupWidget::manageKit()
{
    const QList<KitOptionsPage *> pages
            = ExtensionSystem::PluginManager::objectsOfType<KitOptionsPage>();
    if (pages.isEmpty() || !m_kit)
        return;

    pages.first()->revealKit(m_kit);
    Core::ICore::showOptionsDialog(Constants::KITS_SETTINGS_PAGE_ID, parentWidget());
}

// Returns the highest severity found and the messages as markup. A warning after an error leaves
// the result at error. Tasks of other types add text but no severity, and if there are only such
// tasks updateIssues() hides the label.
QPair<int, QString> TargetSetupWidget::describeIssues(int index) const
{
    // No severity yet: below the warning level.
    int severity = -1;
    QString text;
    // Without a project path nothing can be checked, so the result means no issues.
    if (m_projectPath.isEmpty())
        return qMakePair(severity, text);

    const BuildInfo *info = m_infoList.at(index);
    const QList<Task> issues = info->reportIssues(m_projectPath, info->buildDirectory.toString());
    for (const Task &t : issues) {
        if (!text.isEmpty())
            text.append(QLatin1String("<br>"));
        if (t.type == Task::Error) {
            severity = Task::Error;
            text.append(tr("<b>Error:</b> "));
        } else if (t.type == Task::Warning) {
            if (severity != Task::Error)
                severity = Task::Warning;
            text.append(tr("<b>Warning:</b> "));
        }
        // Escaped, as the text is joined with markup.
        text.append(t.description.toHtmlEscaped());
    }
    if (!text.isEmpty())
        text.prepend(QLatin1String("<nobr>"));
    return qMakePair(severity, text);
}

void TargetSetupWidget::updateIssues(int index)
{
    const QPair<int, QString> issues = describeIssues(index);
    QLabel *label = m_reportIssuesLabels.at(index);
    label->setText(issues.second);
    const bool hasIssues = issues.first != -1;
    label->setVisible(hasIssues);
    m_issues[index] = hasIssues;
}

} // namespace Internal
} // namespace ProjectExplorer
