/*
 * Builds the popup of the project button: up to five columns (project, kit, build, deploy, run), a
 * summary of what the hidden columns would show, and the button's heading, icon and tool tip.
 * Session, project and target signals arrive in slots that keep lists, column visibility and texts
 * up to date; m_project and m_target say what the lists currently show. A choice in a list goes
 * out to the session or the target, whose change signals then update the popup. relayout() places
 * the children by hand, before a show and on layout requests.
 */
#include "miniprojecttargetselector.h"

#include "buildconfiguration.h"
#include "deployconfiguration.h"
#include "genericlistwidget.h"
#include "kit.h"
#include "kitareawidget.h"
#include "kitmanager.h"
#include "project.h"
#include "projectlistwidget.h"
#include "runconfiguration.h"
#include "sessionmanager.h"
#include "target.h"

#include <core/icore.h>
#include <core/modemanager.h>

#include <utils/fileutils.h>
#include <utils/imagecache.h>
#include <utils/styledbar.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>

using Utils::Theme;

namespace ProjectExplorer {
namespace Internal {

namespace {

// Copies the list element by element, since a QList of derived pointers does not convert to a
// QList of base pointers. The order is kept, and an empty list gives an empty one.
template <typename T>
QList<ProjectConfiguration *> asConfigurations(const QList<T *> &list)
{
    QList<ProjectConfiguration *> result;
    result.reserve(list.size());
    for (T *item : list)
        result.append(item);
    return result;
}

// Finds the highest number of configurations that a single target has, over the targets of all
// open projects: targets with 2, 3 and 1 give 3, and no project gives 0. Callers name T themselves
// because it cannot be deduced from a member function pointer passed as a std::function.
template <typename T>
int largestCountOf(const std::function<QList<T *>(Target *)> &configurations)
{
    int largest = 0;
    for (Project *project : SessionManager::projects()) {
        for (Target *target : project->targets())
            largest = qMax(largest, configurations(target).size());
    }
    return largest;
}

} // namespace

// The style's icon is read when the button first paints it, not at start-up.
static QIcon computerIcon()
{
    return Utils::ImageCache::deferredIcon([] {
        return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    });
}

// Dresses the button without a popup: being static, it can run at start-up, before a selector
// exists.
void MiniProjectTargetSelector::setUpProjectAction(QAction *projectAction)
{
    projectAction->setProperty("titledAction", true);
    updateProjectAction(projectAction, computerIcon());
}

MiniProjectTargetSelector::MiniProjectTargetSelector(QAction *projectAction,
                                                     QWidget *parent)
    : QWidget(parent), m_projectAction(projectAction)
{
    QPalette p = palette();
    const QColor textColor = Utils::globalThemeColor(Theme::MiniProjectTargetSelectorTextColor);
    const QColor summaryColor
            = Utils::globalThemeColor(Theme::MiniProjectTargetSelectorSummaryBackgroundColor);
    p.setColor(QPalette::WindowText, textColor);
    p.setColor(QPalette::Text, textColor);
    p.setColor(QPalette::ButtonText, textColor);
    p.setColor(QPalette::Window, summaryColor);
    p.setColor(QPalette::Base, summaryColor);
    // name() gives the colour as #rrggbb without its alpha, so the button colour is opaque, as is
    // the summary's background in the style sheet below, built from the same string.
    p.setColor(QPalette::Button, QColor(summaryColor.name()));
    setPalette(p);
    setProperty("panelwidget", true);
    // Matches what paintEvent() draws: one pixel for the lines along the top and right edges,
    // eight for the strip at the bottom.
    setContentsMargins(0, 1, 1, 8);
    // As a Qt::Popup it closes by itself when the user clicks outside it.
    setWindowFlags(Qt::Popup);

    m_computerIcon = computerIcon();
    m_projectAction->setIcon(m_computerIcon);
    m_projectAction->setProperty("titledAction", true);

    m_kitAreaWidget = new KitAreaWidget(this);

    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setMargin(3);
    m_summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_summaryLabel->setStyleSheet(QString::fromLatin1("background: %1;").arg(summaryColor.name()));
    // A style sheet's widget no longer inherits the popup's text colours.
    m_summaryLabel->setPalette(p);
    m_summaryLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_summaryLabel->setTextInteractionFlags(m_summaryLabel->textInteractionFlags()
                                            | Qt::LinksAccessibleByMouse);

    // Both vectors are indexed by column. m_listWidgets[PROJECT] stays null because the project
    // list has a type of its own, so code that may meet PROJECT has to go through list().
    m_listWidgets.resize(LAST);
    m_titleWidgets.resize(LAST);
    m_titleWidgets[PROJECT] = createTitleBar(tr("Project"));
    m_projectListWidget = new ProjectListWidget(this);
    const QStringList titles = {tr("Kit"), tr("Build"), tr("Deploy"), tr("Run")};
    // titles has no entry for PROJECT, hence i - 1: TARGET takes "Kit" at 0 and RUN takes "Run" at
    // 3. All titles and lists must exist before projectAdded() below, which sets the visibility of
    // the columns.
    for (int i = TARGET; i < LAST; ++i) {
        m_titleWidgets[i] = createTitleBar(titles.at(i - 1));
        m_listWidgets[i] = new GenericListWidget(this);
    }

    // Made when first wanted, when projects may be open already.
    for (Project *project : SessionManager::projects())
        projectAdded(project);
    // While the loop ran, m_project and m_target were still null, so watchTarget() only made
    // connections; the lists are filled from here.
    changeStartupProject(SessionManager::startupProject());
    if (m_project)
        activeTargetChanged(m_project->activeTarget());

    connect(m_summaryLabel, &QLabel::linkActivated,
            this, &MiniProjectTargetSelector::switchToProjectsMode);

    // Qt does not call a connection made during an emission within that same emission. When
    // projectAdded is what creates the popup, that project therefore has to come from the loop
    // above.
    SessionManager *session = SessionManager::instance();
    connect(session, &SessionManager::startupProjectChanged,
            this, &MiniProjectTargetSelector::changeStartupProject);
    connect(session, &SessionManager::projectAdded,
            this, &MiniProjectTargetSelector::projectAdded);
    connect(session, &SessionManager::projectRemoved,
            this, &MiniProjectTargetSelector::projectRemoved);
    connect(session, &SessionManager::projectDisplayNameChanged,
            this, &MiniProjectTargetSelector::updateActionAndSummary);
    if (KitManager *kitManager = KitManager::instance())
        connect(kitManager, &KitManager::kitUpdated, this, &MiniProjectTargetSelector::kitChanged);

    // Each list reports a plain ProjectConfiguration; one slot per column is what lets the
    // setActive functions cast it back to the right type.
    connect(m_listWidgets[TARGET], &GenericListWidget::changeActiveProjectConfiguration,
            this, &MiniProjectTargetSelector::setActiveTarget);
    connect(m_listWidgets[BUILD], &GenericListWidget::changeActiveProjectConfiguration,
            this, &MiniProjectTargetSelector::setActiveBuildConfiguration);
    connect(m_listWidgets[DEPLOY], &GenericListWidget::changeActiveProjectConfiguration,
            this, &MiniProjectTargetSelector::setActiveDeployConfiguration);
    connect(m_listWidgets[RUN], &GenericListWidget::changeActiveProjectConfiguration,
            this, &MiniProjectTargetSelector::setActiveRunConfiguration);
}

ListWidget *MiniProjectTargetSelector::list(int column) const
{
    if (column == PROJECT)
        return m_projectListWidget;
    return m_listWidgets.at(column);
}

QWidget *MiniProjectTargetSelector::createTitleBar(const QString &title)
{
    auto bar = new Utils::StyledBar(this);
    bar->setSingleRow(true);
    auto layout = new QVBoxLayout(bar);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);
    auto label = new QLabel(title);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    layout->addWidget(label);
    // The height follows the bold font, for example 16 + 12 = 28. The bars share one font, so
    // relayout() can take the first bar's height for the whole row.
    bar->setFixedHeight(label->fontMetrics().height() + 12);
    return bar;
}

// Following the session

void MiniProjectTargetSelector::projectAdded(Project *project)
{
    // Every project is watched, not just the startup project, because the column visibility
    // depends on the targets of all of them.
    connect(project, &Project::addedTarget, this, &MiniProjectTargetSelector::slotAddedTarget);
    connect(project, &Project::removedTarget,
            this, &MiniProjectTargetSelector::slotRemovedTarget);
    for (Target *target : project->targets())
        watchTarget(target);
    updateAllColumnsVisibility();
}

void MiniProjectTargetSelector::projectRemoved(Project *project)
{
    // Undoes projectAdded() one connection at a time. Qt does not merge equal connections, so one
    // left here would make its slot run twice per signal if the project were added again.
    disconnect(project, &Project::addedTarget,
               this, &MiniProjectTargetSelector::slotAddedTarget);
    disconnect(project, &Project::removedTarget,
               this, &MiniProjectTargetSelector::slotRemovedTarget);
    for (Target *target : project->targets())
        unwatchTarget(target);
    updateAllColumnsVisibility();
}

void MiniProjectTargetSelector::slotAddedTarget(Target *target)
{
    watchTarget(target);
    // The number of projects is the same as before, so the PROJECT column needs no update.
    updateTargetColumnsVisibility();
}

void MiniProjectTargetSelector::slotRemovedTarget(Target *target)
{
    unwatchTarget(target);
    updateTargetColumnsVisibility();
}

void MiniProjectTargetSelector::watchTarget(Target *target)
{
    // Connected for each target, active or not: the slots decide by the configuration's target
    // whether a list changes, while the column counts need them all.
    connect(target, &Target::addedBuildConfiguration,
            this, &MiniProjectTargetSelector::slotAddedBuildConfiguration);
    connect(target, &Target::removedBuildConfiguration,
            this, &MiniProjectTargetSelector::slotRemovedBuildConfiguration);
    connect(target, &Target::addedDeployConfiguration,
            this, &MiniProjectTargetSelector::slotAddedDeployConfiguration);
    connect(target, &Target::removedDeployConfiguration,
            this, &MiniProjectTargetSelector::slotRemovedDeployConfiguration);
    connect(target, &Target::addedRunConfiguration,
            this, &MiniProjectTargetSelector::slotAddedRunConfiguration);
    connect(target, &Target::removedRunConfiguration,
            this, &MiniProjectTargetSelector::slotRemovedRunConfiguration);

    // The kit list holds the startup project's targets only.
    if (target->project() == m_project)
        m_listWidgets[TARGET]->addConfiguration(target);
    // The target may already have configurations, added before the connections above were made.
    // The entry functions skip them unless this target is the active one.
    for (BuildConfiguration *bc : target->buildConfigurations())
        addBuildConfigurationEntry(bc);
    for (DeployConfiguration *dc : target->deployConfigurations())
        addDeployConfigurationEntry(dc);
    for (RunConfiguration *rc : target->runConfigurations())
        addRunConfigurationEntry(rc);
}

void MiniProjectTargetSelector::unwatchTarget(Target *target)
{
    // Has to mirror watchTarget(): each connection made there ends here, and the entries added
    // there are taken out again.
    disconnect(target, &Target::addedBuildConfiguration,
               this, &MiniProjectTargetSelector::slotAddedBuildConfiguration);
    disconnect(target, &Target::removedBuildConfiguration,
               this, &MiniProjectTargetSelector::slotRemovedBuildConfiguration);
    disconnect(target, &Target::addedDeployConfiguration,
               this, &MiniProjectTargetSelector::slotAddedDeployConfiguration);
    disconnect(target, &Target::removedDeployConfiguration,
               this, &MiniProjectTargetSelector::slotRemovedDeployConfiguration);
    disconnect(target, &Target::addedRunConfiguration,
               this, &MiniProjectTargetSelector::slotAddedRunConfiguration);
    disconnect(target, &Target::removedRunConfiguration,
               this, &MiniProjectTargetSelector::slotRemovedRunConfiguration);

    if (target->project() == m_project)
        m_listWidgets[TARGET]->removeConfiguration(target);
    for (BuildConfiguration *bc : target->buildConfigurations())
        removeBuildConfigurationEntry(bc);
    for (DeployConfiguration *dc : target->deployConfigurations())
        removeDeployConfigurationEntry(dc);
    for (RunConfiguration *rc : target->runConfigurations())
        removeRunConfigurationEntry(rc);
}

void MiniProjectTargetSelector::addBuildConfigurationEntry(BuildConfiguration *bc)
{
    // Only configurations of the active target are listed; those of other targets are passed over,
    // and all of them are while m_target is null. The other add and remove functions keep the same
    // rule.
    if (bc->target() == m_target)
        m_listWidgets[BUILD]->addConfiguration(bc);
}

void MiniProjectTargetSelector::addDeployConfigurationEntry(DeployConfiguration *dc)
{
    if (dc->target() == m_target)
        m_listWidgets[DEPLOY]->addConfiguration(dc);
}

void MiniProjectTargetSelector::addRunConfigurationEntry(RunConfiguration *rc)
{
    if (rc->target() == m_target)
        m_listWidgets[RUN]->addConfiguration(rc);
}

void MiniProjectTargetSelector::removeBuildConfigurationEntry(BuildConfiguration *bc)
{
    if (bc->target() == m_target)
        m_listWidgets[BUILD]->removeConfiguration(bc);
}

void MiniProjectTargetSelector::removeDeployConfigurationEntry(DeployConfiguration *dc)
{
    if (dc->target() == m_target)
        m_listWidgets[DEPLOY]->removeConfiguration(dc);
}

void MiniProjectTargetSelector::removeRunConfigurationEntry(RunConfiguration *rc)
{
    if (rc->target() == m_target)
        m_listWidgets[RUN]->removeConfiguration(rc);
}

void MiniProjectTargetSelector::slotAddedBuildConfiguration(BuildConfiguration *bc)
{
    addBuildConfigurationEntry(bc);
    // Worked out again even if the entry was skipped: a second build configuration in another
    // project is enough to show the column everywhere.
    updateColumnVisibility(BUILD);
}

void MiniProjectTargetSelector::slotRemovedBuildConfiguration(BuildConfiguration *bc)
{
    removeBuildConfigurationEntry(bc);
    updateColumnVisibility(BUILD);
}

void MiniProjectTargetSelector::slotAddedDeployConfiguration(DeployConfiguration *dc)
{
    addDeployConfigurationEntry(dc);
    updateColumnVisibility(DEPLOY);
}

void MiniProjectTargetSelector::slotRemovedDeployConfiguration(DeployConfiguration *dc)
{
    removeDeployConfigurationEntry(dc);
    updateColumnVisibility(DEPLOY);
}

void MiniProjectTargetSelector::slotAddedRunConfiguration(RunConfiguration *rc)
{
    addRunConfigurationEntry(rc);
    updateColumnVisibility(RUN);
}

void MiniProjectTargetSelector::slotRemovedRunConfiguration(RunConfiguration *rc)
{
    removeRunConfigurationEntry(rc);
    updateColumnVisibility(RUN);
}

void MiniProjectTargetSelector::changeStartupProject(Project *project)
{
    // The old project's signal is cut first; otherwise a later target change there would put its
    // target into the lists of the new project.
    if (m_project) {
        disconnect(m_project, &Project::activeTargetChanged,
                   this, &MiniProjectTargetSelector::activeTargetChanged);
    }
    // Set before the lists are filled, because watchTarget() and setActiveTarget() take m_project
    // to be the project whose targets are listed.
    m_project = project;
    if (m_project) {
        connect(m_project, &Project::activeTargetChanged,
                this, &MiniProjectTargetSelector::activeTargetChanged);
        // Moves the popup to the new project's active target and refills the build, deploy and run
        // lists; the kit list is replaced after that.
        activeTargetChanged(m_project->activeTarget());
        m_listWidgets[TARGET]->setConfigurations(asConfigurations(m_project->targets()),
                                                 m_project->activeTarget());
    } else {
        // Passing null disconnects the old target and clears the three lists that belong to it.
        activeTargetChanged(nullptr);
        m_listWidgets[TARGET]->setConfigurations({}, nullptr);
    }
    updateActionAndSummary();
}

void MiniProjectTargetSelector::activeTargetChanged(Target *target)
{
    // Each disconnect here pairs with a connect further down: a target that is no longer active
    // must not change the button or the lists.
    if (m_target) {
        disconnect(m_target, &ProjectConfiguration::displayNameChanged,
                   this, &MiniProjectTargetSelector::updateActionAndSummary);
        disconnect(m_target, &Target::toolTipChanged,
                   this, &MiniProjectTargetSelector::updateActionAndSummary);
        disconnect(m_target, &Target::iconChanged,
                   this, &MiniProjectTargetSelector::updateActionAndSummary);
        disconnect(m_target, &Target::activeBuildConfigurationChanged,
                   this, &MiniProjectTargetSelector::activeBuildConfigurationChanged);
        disconnect(m_target, &Target::activeDeployConfigurationChanged,
                   this, &MiniProjectTargetSelector::activeDeployConfigurationChanged);
        disconnect(m_target, &Target::activeRunConfigurationChanged,
                   this, &MiniProjectTargetSelector::activeRunConfigurationChanged);
    }

    m_target = target;
    // No target means no kit for the kit area.
    m_kitAreaWidget->setKit(m_target ? m_target->kit() : nullptr);
    m_listWidgets[TARGET]->setActiveConfiguration(m_target);

    // The members have different types, so the list is spelled with their common base. They still
    // point to the previous target's configurations here and must be cut off before they are
    // overwritten below.
    for (ProjectConfiguration *pc : std::initializer_list<ProjectConfiguration *>{
             m_buildConfiguration, m_deployConfiguration, m_runConfiguration}) {
        if (pc)
            disconnect(pc, &ProjectConfiguration::displayNameChanged,
                       this, &MiniProjectTargetSelector::updateActionAndSummary);
    }

    if (m_target) {
        m_listWidgets[BUILD]->setConfigurations(
                    asConfigurations(m_target->buildConfigurations()),
                    m_target->activeBuildConfiguration());
        m_listWidgets[DEPLOY]->setConfigurations(
                    asConfigurations(m_target->deployConfigurations()),
                    m_target->activeDeployConfiguration());
        m_listWidgets[RUN]->setConfigurations(asConfigurations(m_target->runConfigurations()),
                                              m_target->activeRunConfiguration());
        // Remembered so that the next change can disconnect exactly these. Each may be null when
        // the target has no active configuration of that kind.
        m_buildConfiguration = m_target->activeBuildConfiguration();
        m_deployConfiguration = m_target->activeDeployConfiguration();
        m_runConfiguration = m_target->activeRunConfiguration();
        for (ProjectConfiguration *pc : std::initializer_list<ProjectConfiguration *>{
                 m_buildConfiguration, m_deployConfiguration, m_runConfiguration}) {
            if (pc)
                connect(pc, &ProjectConfiguration::displayNameChanged,
                        this, &MiniProjectTargetSelector::updateActionAndSummary);
        }

        connect(m_target, &ProjectConfiguration::displayNameChanged,
                this, &MiniProjectTargetSelector::updateActionAndSummary);
        connect(m_target, &Target::toolTipChanged,
                this, &MiniProjectTargetSelector::updateActionAndSummary);
        connect(m_target, &Target::iconChanged,
                this, &MiniProjectTargetSelector::updateActionAndSummary);
        connect(m_target, &Target::activeBuildConfigurationChanged,
                this, &MiniProjectTargetSelector::activeBuildConfigurationChanged);
        connect(m_target, &Target::activeDeployConfigurationChanged,
                this, &MiniProjectTargetSelector::activeDeployConfigurationChanged);
        connect(m_target, &Target::activeRunConfigurationChanged,
                this, &MiniProjectTargetSelector::activeRunConfigurationChanged);
    } else {
        // Without a target the columns are emptied and the members reset, which leaves the next
        // call nothing to disconnect.
        m_listWidgets[BUILD]->setConfigurations({}, nullptr);
        m_listWidgets[DEPLOY]->setConfigurations({}, nullptr);
        m_listWidgets[RUN]->setConfigurations({}, nullptr);
        m_buildConfiguration = nullptr;
        m_deployConfiguration = nullptr;
        m_runConfiguration = nullptr;
    }
    updateActionAndSummary();
}

// Follows the shown configuration of one kind: its name is on the button.
template <typename T>
static void followConfiguration(MiniProjectTargetSelector *selector, T *&shown, T *next,
                                void (MiniProjectTargetSelector::*update)())
{
    // shown refers to the caller's member, so the assignment below changes the popup's own
    // pointer. The previous configuration must still exist at this point, as disconnect() reads
    // it; null is accepted on either side.
    if (shown)
        QObject::disconnect(shown, &ProjectConfiguration::displayNameChanged, selector, update);
    shown = next;
    if (shown)
        QObject::connect(shown, &ProjectConfiguration::displayNameChanged, selector, update);
}

// Reached through the target's signal, whether the choice was made in this popup or elsewhere. The
// list then moves to the new entry and the texts are rebuilt; deploy and run work the same way.
void MiniProjectTargetSelector::activeBuildConfigurationChanged(BuildConfiguration *bc)
{
    followConfiguration(this, m_buildConfiguration, bc,
                        &MiniProjectTargetSelector::updateActionAndSummary);
    m_listWidgets[BUILD]->setActiveConfiguration(bc);
    updateActionAndSummary();
}

void MiniProjectTargetSelector::activeDeployConfigurationChanged(DeployConfiguration *dc)
{
    followConfiguration(this, m_deployConfiguration, dc,
                        &MiniProjectTargetSelector::updateActionAndSummary);
    m_listWidgets[DEPLOY]->setActiveConfiguration(dc);
    updateActionAndSummary();
}

void MiniProjectTargetSelector::activeRunConfigurationChanged(RunConfiguration *rc)
{
    followConfiguration(this, m_runConfiguration, rc,
                        &MiniProjectTargetSelector::updateActionAndSummary);
    m_listWidgets[RUN]->setActiveConfiguration(rc);
    updateActionAndSummary();
}

void MiniProjectTargetSelector::kitChanged(Kit *kit)
{
    // The texts name the active target's kit alone, so changes to other kits are skipped.
    if (m_target && m_target->kit() == kit)
        updateActionAndSummary();
}

// Column visibility: shown for every project once any project offers a choice.

void MiniProjectTargetSelector::updateColumnVisibility(Column column)
{
    // The count is the largest one found in any project, not the startup project's. With projects
    // of 1, 1 and 3 targets the kit column counts 3 and is shown, even while a project with a
    // single target is active. The columns thus do not come and go when the startup project
    // changes.
    int count = 0;
    switch (column) {
    case PROJECT:
        count = SessionManager::projects().size();
        break;
    case TARGET:
        for (Project *project : SessionManager::projects())
            count = qMax(count, project->targets().size());
        break;
    case BUILD:
        count = largestCountOf<BuildConfiguration>(&Target::buildConfigurations);
        break;
    case DEPLOY:
        count = largestCountOf<DeployConfiguration>(&Target::deployConfigurations);
        break;
    case RUN:
        count = largestCountOf<RunConfiguration>(&Target::runConfigurations);
        break;
    // LAST is the number of columns, not a column, and as an index it would run past the end of
    // m_listWidgets.
    case LAST:
        return;
    }
    ListWidget *columnList = list(column);
    columnList->setVisible(count > 1);
    // relayout() takes the largest of these counts to choose the popup's height.
    columnList->setLargestCount(count);
    m_titleWidgets.at(column)->setVisible(count > 1);
    // The summary names what the hidden columns hold, so it has to change with them.
    refreshSummary();
}

void MiniProjectTargetSelector::updateAllColumnsVisibility()
{
    updateColumnVisibility(PROJECT);
    updateTargetColumnsVisibility();
}

void MiniProjectTargetSelector::updateTargetColumnsVisibility()
{
    // These columns depend on the projects' targets; PROJECT depends on the number of projects
    // alone.
    for (Column column : {TARGET, BUILD, DEPLOY, RUN})
        updateColumnVisibility(column);
}

// Choices made in the lists

void MiniProjectTargetSelector::setActiveTarget(ProjectConfiguration *pc)
{
    // The static_cast relies on the kit list being filled with Target objects only. m_project is
    // the project they belong to.
    SessionManager::setActiveTarget(m_project, static_cast<Target *>(pc), SetActive::Cascade);
}

void MiniProjectTargetSelector::setActiveBuildConfiguration(ProjectConfiguration *pc)
{
    // The build list is filled with BuildConfiguration objects only, and the deploy and run lists
    // keep to their own types in the same way.
    SessionManager::setActiveBuildConfiguration(m_target, static_cast<BuildConfiguration *>(pc),
                                                SetActive::Cascade);
}

void MiniProjectTargetSelector::setActiveDeployConfiguration(ProjectConfiguration *pc)
{
    SessionManager::setActiveDeployConfiguration(m_target,
                                                 static_cast<DeployConfiguration *>(pc),
                                                 SetActive::Cascade);
}

void MiniProjectTargetSelector::setActiveRunConfiguration(ProjectConfiguration *pc)
{
    // Goes to the target directly, not through SessionManager, so the null check is made here.
    if (m_target)
        m_target->setActiveRunConfiguration(static_cast<RunConfiguration *>(pc));
}

// Texts of the button and the summary. Names come from project files, so
// they are escaped wherever they end up in rich text.

void MiniProjectTargetSelector::updateActionAndSummary()
{
    // Button and summary both read the session afresh, so this can follow any signal without being
    // told what changed.
    updateProjectAction(m_projectAction, m_computerIcon);
    refreshSummary();
}

void MiniProjectTargetSelector::updateProjectAction(QAction *projectAction,
                                                   const QIcon &computerIcon)
{
    // Keeps the heading from being empty when there is no startup project.
    QString projectName = QLatin1String(" ");
    QString fileName;
    QString targetName;
    QString targetToolTipText;
    QString buildConfig;
    QString deployConfig;
    QString runConfig;
    // Kept unless an active target supplies its own icon further down.
    QIcon targetIcon = computerIcon;

    Project *project = SessionManager::startupProject();
    if (project) {
        projectName = project->displayName();
        // The path is shown only to tell projects apart: if two open projects are called "app",
        // the tool tip adds the file of the startup one. One match is enough, so the search stops
        // there.
        for (Project *p : SessionManager::projects()) {
            if (p != project && p->displayName() == projectName) {
                fileName = project->projectFilePath().toUserOutput();
                break;
            }
        }
        if (Target *target = project->activeTarget()) {
            targetName = target->displayName();
            if (BuildConfiguration *bc = target->activeBuildConfiguration())
                buildConfig = bc->displayName();
            if (DeployConfiguration *dc = target->activeDeployConfiguration())
                deployConfig = dc->displayName();
            if (RunConfiguration *rc = target->activeRunConfiguration())
                runConfig = rc->displayName();
            targetToolTipText = target->toolTip();
            targetIcon = centeredTargetIcon(target->icon(), target->overlayIcon());
        }
    }

    projectAction->setProperty("heading", projectName);
    // The button's second line names the active build configuration; a project that still needs
    // configuring says so instead.
    if (project && project->requiresConfiguration())
        projectAction->setProperty("subtitle", tr("Unconfigured"));
    else
        projectAction->setProperty("subtitle", buildConfig);
    projectAction->setIcon(targetIcon);

    // A part without text gets no line, so a project without a target has no empty "Kit:" or
    // "Run:" rows.
    QStringList lines;
    lines << tr("<b>Project:</b> %1").arg(projectName.toHtmlEscaped());
    if (!fileName.isEmpty())
        lines << tr("<b>Path:</b> %1").arg(fileName.toHtmlEscaped());
    if (!targetName.isEmpty())
        lines << tr("<b>Kit:</b> %1").arg(targetName.toHtmlEscaped());
    if (!buildConfig.isEmpty())
        lines << tr("<b>Build:</b> %1").arg(buildConfig.toHtmlEscaped());
    if (!deployConfig.isEmpty())
        lines << tr("<b>Deploy:</b> %1").arg(deployConfig.toHtmlEscaped());
    if (!runConfig.isEmpty())
        lines << tr("<b>Run:</b> %1").arg(runConfig.toHtmlEscaped());
    if (!targetToolTipText.isEmpty())
        lines << targetToolTipText;
    projectAction->setToolTip(tr("<html><nobr>%1</html>")
                              .arg(lines.join(QLatin1String("<br/>"))));
}

void MiniProjectTargetSelector::refreshSummary()
{
    QString summary;
    if (Project *startup = SessionManager::startupProject()) {
        const auto escaped = [](ProjectConfiguration *pc) {
            return pc->displayName().toHtmlEscaped();
        };
        // isHidden() tells whether updateColumnVisibility() hid the column itself, so it also
        // works while the popup is closed; isVisible() would be false for all columns then.
        if (m_projectListWidget->isHidden())
            summary.append(tr("Project: <b>%1</b><br/>")
                           .arg(startup->displayName().toHtmlEscaped()));
        // With one project, one kit, two build configurations and one each for deploy and run, the
        // summary lists Project, Kit, Deploy and Run, and the build column shows the choice.
        if (Target *target = startup->activeTarget()) {
            if (m_listWidgets[TARGET]->isHidden())
                summary.append(tr("Kit: <b>%1</b><br/>").arg(escaped(target)));
            if (m_listWidgets[BUILD]->isHidden() && target->activeBuildConfiguration())
                summary.append(tr("Build: <b>%1</b><br/>")
                               .arg(escaped(target->activeBuildConfiguration())));
            if (m_listWidgets[DEPLOY]->isHidden() && target->activeDeployConfiguration())
                summary.append(tr("Deploy: <b>%1</b><br/>")
                               .arg(escaped(target->activeDeployConfiguration())));
            if (m_listWidgets[RUN]->isHidden() && target->activeRunConfiguration())
                summary.append(tr("Run: <b>%1</b><br/>")
                               .arg(escaped(target->activeRunConfiguration())));
        } else if (startup->requiresConfiguration()) {
            // Assigned, not appended: the message replaces a project line added above. Its link
            // leads to switchToProjectsMode(), and its text takes three lines, for which
            // relayout() makes room.
            summary = tr("<style type=text/css>"
                         "a:link {color: rgb(128, 128, 255, 240);}</style>"
                         "The project <b>%1</b> is not yet configured<br/><br/>"
                         "You can configure it in the <a href=\"projectmode\">Projects mode</a><br/>")
                    .arg(startup->displayName().toHtmlEscaped());
        } else {
            // Blank lines keep the summary's height.
            for (int i = TARGET; i < LAST; ++i) {
                if (m_listWidgets[i]->isHidden())
                    summary.append(QLatin1String("<br/>"));
            }
        }
    }
    // Without a startup project the text is empty.
    m_summaryLabel->setText(summary);
}

void MiniProjectTargetSelector::switchToProjectsMode()
{
    // The mode changes beneath the popup, which then has to close for the user to see it.
    Core::ModeManager::activateMode(Core::Id("Project"));
    hide();
}

QIcon MiniProjectTargetSelector::centeredTargetIcon(const QIcon &icon, const QIcon &overlay)
{
    // The canvas is 32 logical pixels a side. At a device pixel ratio of 2 that is 64 by 64 real
    // pixels, which keeps the icon sharp.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(32, 32) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const auto paintCentered = [&painter](const QIcon &source) {
        // The icon may be smaller than asked for. Its size is divided by its own ratio before
        // centring: 48 real pixels at ratio 2 are 24 logical ones, placed at (32 - 24) / 2 = 4.
        const QPixmap p = source.pixmap(32, QIcon::Normal, QIcon::Off);
        const qreal pr = p.devicePixelRatio();
        painter.drawPixmap(int((32 - p.width() / pr) / 2), int((32 - p.height() / pr) / 2), p);
    };
    // Drawn first, so that the overlay lies on top.
    paintCentered(icon);
    if (!overlay.isNull())
        paintCentered(overlay);
    // The painter has to let go of the pixmap before the icon is made from it.
    painter.end();
    return QIcon(pixmap);
}

// Layout: no layout manager, every child is placed here.

QVector<int> MiniProjectTargetSelector::spreadColumnWidths(QVector<int> widths, int minWidth,
                                                           int maxWidth)
{
    // Fits the sum of the shown columns between minWidth and maxWidth by levelling: the narrowest
    // columns grow together, or the widest shrink together, until they meet the next one. Entries
    // of -1 are hidden columns and pass through unchanged. A sum below minWidth grows, even if
    // that takes it past maxWidth.
    int total = 0;
    QVector<int> shown;
    for (int i = 0; i < widths.size(); ++i) {
        if (widths.at(i) == -1)
            continue;
        total += widths.at(i);
        shown.append(i);
    }
    // With no column shown the vector of indices is empty, and first() below would have nothing to
    // read.
    if (total == 0)
        return widths;

    const bool grow = total < minWidth;
    if (!grow && total <= maxWidth)
        return widths;
    // The pixels still to add or take away. Shrinking 700, 400, 300 to 1000 takes away 400: the
    // widest drops to 400, then the two at 400 lose 50 each, which gives 350, 350, 300.
    int missing = grow ? minWidth - total : total - maxWidth;

    // Puts the columns that move first at the front. A group moves at most as far as the next
    // width, so the loop keeps this order and one sort is enough.
    std::stable_sort(shown.begin(), shown.end(), [&widths, grow](int a, int b) {
        return grow ? widths.at(a) < widths.at(b) : widths.at(a) > widths.at(b);
    });

    // Each round moves the leading group of equal widths to the next width, or as far as the
    // pixels go. Growing 100, 100, 150, 200 to 700 needs 150 more: the two 100s take 50 each, then
    // three columns at 150 take 50 / 3 = 16 each, giving 166, 166, 166, 200. The 2 pixels left
    // cannot be shared evenly, so step is 0 and the loop ends; the sum may miss its goal by less
    // than the group's size.
    forever {
        const int first = widths.at(shown.first());
        int same = 1;
        while (same < shown.size() && widths.at(shown.at(same)) == first)
            ++same;
        const int next = same < shown.size() ? widths.at(shown.at(same))
                                             : (grow ? INT_MAX : 0);
        const int step = qMin(grow ? next - first : first - next, missing / same);
        if (step == 0)
            return widths;
        for (int i = 0; i < same; ++i)
            widths[shown.at(i)] += grow ? step : -step;
        missing -= same * step;
        if (missing == 0)
            return widths;
    }
}

QVector<int> MiniProjectTargetSelector::columnWidths(int minWidth, int maxWidth) const
{
    // -1 marks a hidden column, for spreadColumnWidths() and relayout() alike.
    QVector<int> widths(LAST, -1);
    for (int i = PROJECT; i < LAST; ++i) {
        if (list(i)->isHidden())
            continue;
        // Before the fitting, a column is as wide as the largest of its list's preferred width,
        // its title and 100 pixels.
        widths[i] = qMax(list(i)->preferredWidth(),
                         qMax(m_titleWidgets.at(i)->sizeHint().width(), 100));
    }
    return spreadColumnWidths(widths, minWidth, maxWidth);
}

void MiniProjectTargetSelector::relayout(bool keepSize)
{
    // Both bars are looked up again on later calls until they are found.
    if (!m_statusBar)
        m_statusBar = Core::ICore::statusBar();
    if (!m_actionBar) {
        if (QWidget *window = Core::ICore::mainWindow())
            m_actionBar = window->findChild<QWidget *>(QLatin1String("actionbar"));
    }

    m_kitAreaWidget->move(0, 0);
    // Read before anything moves: the old position and height are needed below to keep the size of
    // an open popup.
    const int oldSummaryLabelY = m_summaryLabel->y();
    const int oldSummaryLabelHeight = m_summaryLabel->height();

    const int kitAreaHeight = m_kitAreaWidget->isHidden()
            ? 0 : m_kitAreaWidget->sizeHint().height();
    const int summaryLabelY = kitAreaHeight + 1;

    int hiddenColumns = 0;
    for (int i = PROJECT; i < LAST; ++i) {
        if (list(i)->isHidden())
            ++hiddenColumns;
    }
    const int lineHeight = m_summaryLabel->fontMetrics().height();
    const int margin = m_summaryLabel->margin();
    // LAST is also the number of columns, so this means that none is shown. It has to be settled
    // before hiddenColumns may be raised to 3 below.
    const bool onlySummary = hiddenColumns == LAST;
    int summaryLabelHeight = 0;
    if (onlySummary) {
        // One summary line for each of the five hidden columns.
        summaryLabelHeight = 5 * lineHeight + 2 * margin;
    } else {
        if (hiddenColumns < 3) {
            // The message about an unconfigured project takes three lines, so room for them is
            // kept if any open project needs it, even when fewer columns are hidden.
            const QList<Project *> projects = SessionManager::projects();
            if (std::any_of(projects.cbegin(), projects.cend(),
                            [](Project *p) { return p->requiresConfiguration(); }))
                hiddenColumns = 3;
        }
        // With a line height of 16 and a margin of 3, two lines give 2 * 16 + 6 = 38. With nothing
        // to tell, the summary takes no room, margins included.
        summaryLabelHeight = hiddenColumns == 0 ? 0 : hiddenColumns * lineHeight + 2 * margin;
    }
    // While the popup is open the summary may grow but not shrink, so the lists below it do not
    // jump upwards.
    if (keepSize && oldSummaryLabelHeight > summaryLabelHeight)
        summaryLabelHeight = oldSummaryLabelHeight;
    m_summaryLabel->move(0, summaryLabelY);

    // 210 serves when there is no visible action bar to align with. Otherwise the status bar's
    // height is taken off, because the popup stands on top of the status bar.
    int alignedWithActionHeight = 210;
    if (m_actionBar && m_actionBar->isVisible())
        alignedWithActionHeight = m_actionBar->height() - (m_statusBar ? m_statusBar->height() : 0);
    const int bottomMargin = 9;

    if (onlySummary) {
        // Turns the popup's height back into the height without the kit area; the label stood one
        // pixel below that area. With a kit area of 40 and a height of 300 the label is at 41, and
        // 300 - 41 + 1 = 260.
        const int heightWithoutKitArea = keepSize
                ? height() - oldSummaryLabelY + 1
                : qMax(summaryLabelHeight + bottomMargin, alignedWithActionHeight);
        m_summaryLabel->resize(m_summaryLabel->sizeHint().width(),
                               heightWithoutKitArea - bottomMargin);
        m_kitAreaWidget->resize(m_kitAreaWidget->sizeHint());
        setFixedSize(m_summaryLabel->width() + 1, heightWithoutKitArea + kitAreaHeight);
    } else {
        int largest = 0;
        for (int i = PROJECT; i < LAST; ++i)
            largest = qMax(largest, list(i)->largestCount());
        const int titleHeight = m_titleWidgets.first()->height();

        int heightWithoutKitArea = 0;
        if (keepSize) {
            heightWithoutKitArea = height() - oldSummaryLabelY + 1;
        } else {
            // Allows 30 pixels for each entry of the longest column, within one to two times the
            // base height. With a base of 210 and titles of 28, 10 entries ask for 28 + 300 + 9 =
            // 337 and get it, 5 ask for 187 and get 210, and 20 ask for 637 and get 420. The
            // summary comes on top of that.
            heightWithoutKitArea = summaryLabelHeight
                    + qBound(alignedWithActionHeight, titleHeight + 30 * largest + bottomMargin,
                             2 * alignedWithActionHeight);
        }

        const int titleY = summaryLabelY + summaryLabelHeight;
        const int listY = titleY + titleHeight;
        // Ends the lists eight pixels above the popup's lower edge, where paintEvent() draws the
        // bottom strip.
        const int listHeight = heightWithoutKitArea + kitAreaHeight - bottomMargin - listY + 1;

        // The summary and the kit area span all columns, so the columns together must be at least
        // as wide as either of them.
        int minWidth = qMax(qMax(m_summaryLabel->sizeHint().width(), 250),
                            m_kitAreaWidget->sizeHint().width());
        // While the popup is open, the lists' present widths are a lower limit too, so that it
        // does not narrow under the mouse.
        if (keepSize) {
            int oldTotalListWidths = m_projectListWidget->isHidden()
                    ? 0 : m_projectListWidget->width();
            for (int i = TARGET; i < LAST; ++i)
                oldTotalListWidths += m_listWidgets.at(i)->width();
            minWidth = qMax(minWidth, oldTotalListWidths);
        }

        const QVector<int> widths = columnWidths(minWidth, 1000);
        int x = 0;
        for (int i = PROJECT; i < LAST; ++i) {
            // A hidden column has width -1, so x grows by -1 + 1 = 0 and the next column takes its
            // place. Shown columns of 250 and 300 end with x = 251 + 301 = 552; the summary and
            // the kit area then get 551.
            const int optimalWidth = widths.at(i);
            ListWidget *columnList = list(i);
            columnList->resize(optimalWidth, listHeight);
            columnList->move(x, listY);
            m_titleWidgets.at(i)->resize(optimalWidth, titleHeight);
            m_titleWidgets.at(i)->move(x, titleY);
            x += optimalWidth + 1; // one pixel for the separator or the right border
        }

        m_summaryLabel->resize(x - 1, summaryLabelHeight);
        m_kitAreaWidget->resize(x - 1, kitAreaHeight);
        setFixedSize(x, heightWithoutKitArea + kitAreaHeight);
    }

    if (m_statusBar) {
        // Puts the popup's lower left corner on the status bar's upper left one. This comes last
        // because height() must already be the size set above.
        QPoint moveTo = m_statusBar->mapToGlobal(QPoint(0, 0));
        moveTo -= QPoint(0, height());
        move(moveTo);
    }
}

// Showing and hiding

void MiniProjectTargetSelector::setVisible(bool visible)
{
    // show(), hide() and toggleVisible() all end up here. Size and place are worked out first, so
    // that the popup appears where it belongs instead of jumping there.
    relayout(false);
    QWidget::setVisible(visible);
    // Keeps the button's checked state equal to the popup's, also when the popup closes without a
    // click on the button.
    m_projectAction->setChecked(visible);
    if (!visible)
        return;
    // A column that had the focus before keeps it if it is still shown.
    if (focusWidget() && focusWidget()->isVisibleTo(this))
        return;
    // Lasts only if no other column is shown: the loop below moves the focus on to the first shown
    // column after PROJECT.
    if (!m_projectListWidget->isHidden())
        m_projectListWidget->setFocus(Qt::OtherFocusReason);
    for (int i = TARGET; i < LAST; ++i) {
        if (!m_listWidgets.at(i)->isHidden()) {
            m_listWidgets.at(i)->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void MiniProjectTargetSelector::toggleVisible()
{
    setVisible(!isVisible());
}

void MiniProjectTargetSelector::nextOrShow()
{
    // The first use only opens the popup. Further ones move one row down in the focused column and
    // wrap from the last row to the first.
    if (!isVisible()) {
        show();
        return;
    }
    // From now on letting go of the modifier keys closes the popup, see keyReleaseEvent(), but not
    // within 800 ms of the latest step, so that the user can see what was selected.
    m_hideOnRelease = true;
    m_earliestHidetime = QDateTime::currentDateTime().addMSecs(800);
    if (auto focused = qobject_cast<ListWidget *>(focusWidget())) {
        if (focused->currentRow() < focused->count() - 1)
            focused->setCurrentRow(focused->currentRow() + 1);
        else
            focused->setCurrentRow(0);
    }
}

void MiniProjectTargetSelector::delayedHide()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A step made while a timer runs moves m_earliestHidetime, so the timer checks again and waits
    // anew. If the keys are released 300 ms after the step, 500 are left and the timer is set to
    // 550; the extra 50 keeps it from firing just too early.
    if (now < m_earliestHidetime) {
        QTimer::singleShot(int(now.msecsTo(m_earliestHidetime)) + 50,
                           this, &MiniProjectTargetSelector::delayedHide);
        return;
    }
    hide();
}

bool MiniProjectTargetSelector::event(QEvent *event)
{
    // Without a layout manager, Qt sends this event when a child calls updateGeometry(), as
    // ListWidget does for a new count or width. The popup is open then, so its size is kept.
    if (event->type() == QEvent::LayoutRequest) {
        relayout(true);
        return true;
    }
    // Accepting the override makes Qt deliver Escape as an ordinary key press, so that
    // keyPressEvent() can close the popup and no shortcut takes the key.
    if (event->type() == QEvent::ShortcutOverride
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void MiniProjectTargetSelector::mousePressEvent(QMouseEvent *event)
{
    // A press outside that closes the popup must not reach the project
    // button too, or it would open the popup again.
    setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(event);
}

static bool isClosingKey(int key)
{
    // Shared by the press and release handlers, so that both agree on which keys belong to the
    // popup.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space
            || key == Qt::Key_Escape;
}

void MiniProjectTargetSelector::keyPressEvent(QKeyEvent *event)
{
    if (isClosingKey(event->key()))
        hide();
    else
        QWidget::keyPressEvent(event);
}

void MiniProjectTargetSelector::keyReleaseEvent(QKeyEvent *event)
{
    if (m_hideOnRelease) {
        // The popup closes on the release after which no modifier is held. The release of Alt can
        // still report Alt as held, so it is let through as well.
        if (event->modifiers() == Qt::NoModifier
                || (event->modifiers() == Qt::AltModifier
                    && (event->key() == Qt::Key_Alt || event->key() == -1))) {
            delayedHide();
            m_hideOnRelease = false;
        }
    }
    // Their presses were dealt with in keyPressEvent(), so the releases end here too.
    if (isClosingKey(event->key()))
        return;
    QWidget::keyReleaseEvent(event);
}

void MiniProjectTargetSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background
            = Utils::globalThemeColor(Theme::MiniProjectTargetSelectorBackgroundColor);
    // relayout() leaves one pixel free beside each shown column, where this fill shows through as
    // the separator.
    painter.setBrush(background);
    painter.drawRect(0, 0, width(), height());
    // The lines along the top and right edges take the background colour instead of the painter's
    // default pen.
    painter.setPen(background);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);

    const Utils::Theme *theme = Utils::globalTheme();
    if (theme && theme->flag(Utils::Theme::DrawTargetSelectorBottom)) {
        // Loaded once, when a theme first asks for the strip; later paints reuse the image.
        static const QImage image(QLatin1String(":/projectexplorer/images/targetpanel_bottom.png"));
        Utils::StyleHelper::drawCornerImage(image, &painter, QRect(0, height() - 8, width(), 8),
                                            1, 1, 1, 1);
    }
}

} // namespace Internal
} // namespace ProjectExplorer
