/*
 * Keeps the kit tabs, the page stack and the menus of a project's settings page in step with its
 * targets. Edits go to the project, which adds or removes the target; its signals then come back
 * to update m_targets, the selector and the menus. Choosing a tab leads from the selector to
 * currentTargetChanged(), which builds the panels and makes the target active in the session. An
 * index means the same target in m_targets and in the selector, so the two must change together.
 */
#include "targetsettingspanel.h"

#include "buildconfiguration.h"
#include "buildimporter.h"
#include "buildinfo.h"
#include "buildmanager.h"
#include "buildsettingspropertiespage.h"
#include "deployconfiguration.h"
#include "ipotentialkit.h"
#include "kit.h"
#include "kitmanager.h"
#include "kitoptionspage.h"
#include "openprojects.h"
#include "panelfactory.h"
#include "panelswidget.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "runconfiguration.h"
#include "runsettingspropertiespage.h"
#include "sessionmanager.h"
#include "target.h"
#include "targetsettingswidget.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

// 0 is the build page, 1 the run page, and -1 means that no choice is recorded. Being static, the
// value outlives a panel and is offered to the next one.
static int s_lastSubIndex = -1;

namespace {

// The expanding spacer takes the spare height, so the widget stays at the top instead of being
// stretched over the page.
QWidget *withSpacer(QWidget *widget)
{
    auto result = new QWidget;
    auto layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return result;
}

} // namespace

// The order of the steps matters. buildPanelLayout() calls targetAdded(), which fills the menus,
// so the menus and the import action must exist before it. The project's signals are connected
// afterwards; targets already present come in through the loop there.
TargetSettingsPanelWidget::TargetSettingsPanelWidget(Project *project)
    : m_project(project),
      m_importer(project->createBuildImporter()),
      m_targetMenu(nullptr),
      m_addMenu(nullptr)
{
    ORB_ASSERT(m_project, return);

    m_addMenu = new QMenu(this);
    m_targetMenu = new QMenu(this);

    if (m_importer) {
        m_importAction = new QAction(tr("Import existing build..."), this);
        connect(m_importAction, &QAction::triggered,
                this, &TargetSettingsPanelWidget::importTarget);
    }

    setFocusPolicy(Qt::NoFocus);
    buildPanelLayout();

    connect(m_project, &Project::addedTarget, this, &TargetSettingsPanelWidget::targetAdded);
    connect(m_project, &Project::removedTarget, this, &TargetSettingsPanelWidget::removedTarget);
    connect(m_project, &Project::activeTargetChanged,
            this, &TargetSettingsPanelWidget::activeTargetChanged);
    connect(KitManager::instance(), &KitManager::kitsChanged,
            this, &TargetSettingsPanelWidget::updateTargetButtons);
}

TargetSettingsPanelWidget::~TargetSettingsPanelWidget()
{
    delete m_importer;
}

int TargetSettingsPanelWidget::lastSubIndex()
{
    return s_lastSubIndex;
}

void TargetSettingsPanelWidget::resetLastSubIndex()
{
    s_lastSubIndex = -1;
}

// Shows the status tips of the three kit menus as tool tips at the hovered entry. All other
// events, and status tips while none of these menus has an active action, take the usual path
// through QWidget. Accepting the event keeps it from travelling on to the parents.
bool TargetSettingsPanelWidget::event(QEvent *event)
{
    if (event->type() != QEvent::StatusTip)
        return QWidget::event(event);

    QMenu *menu = nullptr;
    if (m_addMenu->activeAction())
        menu = m_addMenu;
    else if (m_changeMenu && m_changeMenu->activeAction())
        menu = m_changeMenu;
    else if (m_copyMenu && m_copyMenu->activeAction())
        menu = m_copyMenu;
    if (!menu)
        return QWidget::event(event);

    auto tipEvent = static_cast<QStatusTipEvent *>(event);
    event->accept();

    QAction *action = menu->activeAction();
    // QToolTip does not move a tip whose text is unchanged, so the old one is hidden first. The
    // last action is held in a QPointer because refilling the menus deletes actions, and a stale
    // address could match a new action.
    if (action != m_lastStatusTipAction)
        QToolTip::showText(QPoint(), QString());
    m_lastStatusTipAction = action;

    if (!action) {
        QToolTip::showText(QPoint(), QString());
        return true;
    }
    // A menu is a window of its own, so adding its position gives global coordinates, as
    // QCursor::pos() does. The tip keeps the pointer's x but sits at mid-height of the row; with
    // the pointer elsewhere it goes to the row's centre.
    const QRect rect = menu->actionGeometry(action).translated(menu->pos());
    QPoint p = QCursor::pos();
    if (!rect.contains(p))
        p = rect.center();
    p.setY(rect.center().y());
    QToolTip::showText(p, tipEvent->tip(), menu, rect);
    return true;
}

// Fills the tabs from the project's present targets and shows the active one. The selector's
// signals are connected only afterwards, so filling it does not reach currentTargetChanged()
// halfway; that is why the first page needs an explicit call.
void TargetSettingsPanelWidget::buildPanelLayout()
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_selector = new TargetSettingsWidget(this);
    layout->addWidget(m_selector);

    m_stack = new QStackedWidget(this);
    m_selector->setCentralWidget(m_stack);

    m_noKitPage = new QWidget(m_stack);
    auto noKitLayout = new QVBoxLayout(m_noKitPage);
    noKitLayout->setContentsMargins(0, 0, 0, 0);
    auto noKitLabel = new QLabel(m_noKitPage);
    noKitLabel->setText(tr("No kit defined in this project."));
    QFont f = noKitLabel->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    noKitLabel->setFont(f);
    noKitLabel->setMargin(10);
    noKitLabel->setAlignment(Qt::AlignTop);
    noKitLayout->addWidget(noKitLabel);
    noKitLayout->addStretch(10);
    m_stack->addWidget(m_noKitPage);

    for (Target *t : m_project->targets())
        targetAdded(t);

    m_selector->setCurrentIndex(m_targets.indexOf(m_project->activeTarget()));
    m_selector->setCurrentSubIndex(s_lastSubIndex);
    currentTargetChanged(m_targets.indexOf(m_project->activeTarget()),
                         m_selector->currentSubIndex());

    connect(m_selector, &TargetSettingsWidget::currentChanged,
            this, &TargetSettingsPanelWidget::currentTargetChanged);
    connect(m_selector, &TargetSettingsWidget::manageButtonClicked,
            this, &TargetSettingsPanelWidget::openTargetPreferences);
    connect(m_selector, &TargetSettingsWidget::toolTipRequested,
            this, &TargetSettingsPanelWidget::showTargetToolTip);
    connect(m_selector, &TargetSettingsWidget::menuShown,
            this, &TargetSettingsPanelWidget::menuShown);
    connect(m_addMenu, &QMenu::triggered, this, &TargetSettingsPanelWidget::addActionTriggered);

    m_selector->setAddButtonMenu(m_addMenu);
    m_selector->setTargetMenu(m_targetMenu);
    updateTargetButtons();
}

// Shows one page of a target and makes that target active. -1 in either argument stands for
// nothing selected, and values out of range are ignored: with three targets, 2 is valid and 3
// returns at once.
void TargetSettingsPanelWidget::currentTargetChanged(int targetIndex, int subIndex)
{
    if (targetIndex < -1 || targetIndex >= m_targets.count())
        return;
    if (subIndex < -1 || subIndex >= 2)
        return;

    if (targetIndex == -1 || subIndex == -1) {
        delete m_panels[0];
        delete m_panels[1];
        m_panels[0] = m_panels[1] = nullptr;
        m_stack->setCurrentWidget(m_noKitPage);
        return;
    }

    s_lastSubIndex = subIndex;
    Target *target = m_targets.at(targetIndex);

    // For the same target only the page changes and the panels are kept. The check also ends a
    // loop: setActiveTarget() below can make the project report a new active target, the selector
    // follows, and its signal lands here again.
    if (target == m_shownTarget) {
        if (m_panels[subIndex])
            m_stack->setCurrentWidget(m_panels[subIndex]);
        else
            m_stack->setCurrentWidget(m_noKitPage);
        return;
    }

    m_shownTarget = target;
    auto buildEntry = new PanelEntry(
                QCoreApplication::translate("BuildSettingsPanel", "Build Settings"),
                QIcon(QLatin1String(":/projectexplorer/images/BuildSettings.png")),
                withSpacer(new BuildSettingsWidget(target)));
    auto runEntry = new PanelEntry(
                QCoreApplication::translate("ProjectExplorer::Internal::RunSettingsWidget",
                                            "Run Settings"),
                QIcon(QLatin1String(":/projectexplorer/images/RunSettings.png")),
                withSpacer(new RunSettingsWidget(target)));

    // The new panels are on the stack before the old ones are deleted, so the stack need not fall
    // back to another page in between.
    auto buildPanel = new PanelsWidget(m_stack);
    auto runPanel = new PanelsWidget(m_stack);
    buildPanel->addPanel(buildEntry);
    runPanel->addPanel(runEntry);
    m_stack->addWidget(buildPanel);
    m_stack->addWidget(runPanel);
    m_stack->setCurrentWidget(subIndex == 0 ? buildPanel : runPanel);

    delete m_panels[0];
    delete m_panels[1];
    m_panels[0] = buildPanel;
    m_panels[1] = runPanel;

    // Comes last because the project's signal can lead back into this function, which then needs
    // m_shownTarget and both panels in place.
    SessionManager::setActiveTarget(m_project, target, SetActive::Cascade);
}

void TargetSettingsPanelWidget::showTargetToolTip(const QPoint &globalPos, int targetIndex)
{
    ORB_ASSERT(targetIndex >= 0 && targetIndex < m_targets.count(), return);
    // A target that is being built outlives its kit.
    if (Kit *k = m_targets.at(targetIndex)->kit())
        QToolTip::showText(globalPos, k->toHtml());
}

void TargetSettingsPanelWidget::targetAdded(Target *target)
{
    ORB_ASSERT(m_project == target->project(), return);
    ORB_ASSERT(m_selector, return);

    // The first larger name marks the place: with "Alpha" and "Gamma" present, "Beta" goes to
    // index 1. An equal name goes behind the existing one, and the largest goes to the end. The
    // comparison is by character code, so "Zeta" comes before "alpha".
    int pos = m_targets.count();
    for (int i = 0; i < m_targets.count(); ++i) {
        if (m_targets.at(i)->displayName() > target->displayName()) {
            pos = i;
            break;
        }
    }
    // First: the selector's insertion may emit currentChanged, which reads the list.
    m_targets.insert(pos, target);
    m_selector->insertTarget(pos, m_project->hasActiveBuildSettings() ? 0 : 1,
                             target->displayName());

    connect(target, &ProjectConfiguration::displayNameChanged,
            this, &TargetSettingsPanelWidget::renameTarget);
    updateTargetButtons();
}

void TargetSettingsPanelWidget::removedTarget(Target *target)
{
    ORB_ASSERT(m_project == target->project(), return);
    const int index = m_targets.indexOf(target);
    if (index < 0)
        return;
    // The list shrinks before the selector does, because an index that the selector emits
    // meanwhile is looked up in m_targets.
    m_targets.removeAt(index);
    m_selector->removeTarget(index);
    // Still shown only when it was the last one; its panels must not outlive
    // it, and the selector's current tab goes with it, so that a kit added
    // later is shown afresh.
    if (target == m_shownTarget) {
        m_shownTarget = nullptr;
        if (m_targets.isEmpty())
            m_selector->setCurrentIndex(-1);
        currentTargetChanged(-1, -1);
    }
    updateTargetButtons();
}

void TargetSettingsPanelWidget::activeTargetChanged(Target *target)
{
    // Moves only the tab; the panels are switched in currentTargetChanged() once the selector
    // reports the change. A null target becomes -1.
    m_selector->setCurrentIndex(m_targets.indexOf(target));
}

void TargetSettingsPanelWidget::renameTarget()
{
    // The slot is not told which target was renamed, so it asks for the sender. The tab keeps its
    // position under the new name.
    auto t = qobject_cast<Target *>(sender());
    if (!t)
        return;
    const int pos = m_targets.indexOf(t);
    if (pos < 0)
        return;
    m_selector->renameTarget(pos, t->displayName());
}

// Opens the kit options for the current tab's kit. value(0) gives null when no options page is
// registered, and a target may have no kit; the dialog then still opens, with no kit revealed.
void TargetSettingsPanelWidget::openTargetPreferences()
{
    const int targetIndex = m_selector->currentIndex();
    if (targetIndex >= 0 && targetIndex < m_targets.size()) {
        Kit *k = m_targets.at(targetIndex)->kit();
        auto page = ExtensionSystem::PluginManager::objectsOfType<KitOptionsPage>().value(0);
        if (k && page)
            page->revealKit(k);
    }
    Core::ICore::showOptionsDialog(Constants::KITS_SETTINGS_PAGE_ID, this);
}

void TargetSettingsPanelWidget::importTarget()
{
    const QString dir = QFileDialog::getExistingDirectory(
                this, tr("Import directory"), m_project->projectDirectory().toString(),
                QFileDialog::ShowDirsOnly);
    importBuilds(Utils::FileName::fromString(dir));
}

// Gives the target whose tab menu was shown last. value() returns null for -1 or an index past the
// end, so callers must check the result.
Target *TargetSettingsPanelWidget::menuTarget() const
{
    // The targets may change while the menu is open.
    return m_targets.value(m_menuTargetIndex, nullptr);
}

void TargetSettingsPanelWidget::removeTarget()
{
    if (Target *t = menuTarget())
        removeTarget(t);
}

// Asks the user first, then leaves the removal to the project; the list, the tab and the menus
// follow in removedTarget().
void TargetSettingsPanelWidget::removeTarget(Target *t)
{
    if (BuildManager::isBuilding(t)) {
        // The message is rich text, so the name is escaped, or an angle bracket in it would be
        // read as markup. The doubled ampersand is Qt's way to write a literal one on a button.
        if (!confirmCancelBuild(tr("Remove Kit %1?").arg(t->displayName()),
                                tr("The kit <b>%1</b> is currently being built.")
                                        .arg(t->displayName().toHtmlEscaped()),
                                tr("Do you want to cancel the build process and remove the kit "
                                   "anyway?"),
                                tr("Cancel Build && Remove Kit"), tr("Do Not Remove"),
                                Qt::RichText)) {
            return;
        }
        BuildManager::cancel();
    } else {
        const QMessageBox::StandardButton answer = Utils::showPlainMessageBox(
                    QMessageBox::Question, this, tr("Vortane"),
                    tr("Do you really want to remove the\n\"%1\" kit?").arg(t->displayName()),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    m_project->removeTarget(t);
}

void TargetSettingsPanelWidget::menuShown(int targetIndex)
{
    m_menuTargetIndex = targetIndex;
}

// The action's data decides what happens: a Core::Id, set by addKitAction(), names the kit to add,
// while a potential kit runs its own action. If createTarget() returns null, nothing is added.
void TargetSettingsPanelWidget::addActionTriggered(QAction *action)
{
    const QVariant data = action->data();
    if (data.canConvert<Core::Id>()) {
        Kit *k = KitManager::find(data.value<Core::Id>());
        ORB_ASSERT(!m_project->target(k), return);
        if (Target *target = m_project->createTarget(k))
            m_project->addTarget(target);
        return;
    }
    ORB_ASSERT(data.canConvert<IPotentialKit *>(), return);
    data.value<IPotentialKit *>()->executeFromMenu();
}

// Replaces a target by a copy on another kit. The copy is added and made active before the source
// is removed, so the project does not lose its active target on the way. If the copy is refused,
// the source stays as it was.
void TargetSettingsPanelWidget::changeActionTriggered(QAction *action)
{
    Kit *k = KitManager::find(action->data().value<Core::Id>());
    Target *sourceTarget = menuTarget();
    if (!k || !sourceTarget)
        return;
    Target *newTarget = copyTargetToKit(sourceTarget, k);
    if (!newTarget)
        return;
    m_project->addTarget(newTarget);
    SessionManager::setActiveTarget(m_project, newTarget, SetActive::Cascade);
    m_project->removeTarget(sourceTarget);
}

void TargetSettingsPanelWidget::duplicateActionTriggered(QAction *action)
{
    Kit *k = KitManager::find(action->data().value<Core::Id>());
    Target *sourceTarget = menuTarget();
    if (!k || !sourceTarget)
        return;
    if (Target *newTarget = copyTargetToKit(sourceTarget, k))
        m_project->addTarget(newTarget);
}

// Clones the source's configurations into a new target and returns it, or null if the copy is
// refused. Until the caller adds it, the target is not in the project's list, so both refusing
// paths delete it here. The three kinds are copied alike: a factory found for the new target and
// the old configuration makes the clone, and a configuration without factory or clone is noted by
// name and skipped.
Target *TargetSettingsPanelWidget::copyTargetToKit(Target *source, Kit *kit)
{
    auto result = new Target(m_project, kit);
    QStringList buildErrors;
    QStringList deployErrors;
    QStringList runErrors;

    for (BuildConfiguration *sourceBc : source->buildConfigurations()) {
        IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(result, sourceBc);
        BuildConfiguration *newBc = factory ? factory->clone(result, sourceBc) : nullptr;
        if (!newBc) {
            buildErrors << sourceBc->displayName();
            continue;
        }
        newBc->setDisplayName(sourceBc->displayName());
        result->addBuildConfiguration(newBc);
        if (source->activeBuildConfiguration() == sourceBc)
            SessionManager::setActiveBuildConfiguration(result, newBc, SetActive::NoCascade);
    }
    // The source's active configuration may be among those that failed; the first copy then takes
    // its place.
    if (!result->activeBuildConfiguration() && !result->buildConfigurations().isEmpty())
        SessionManager::setActiveBuildConfiguration(result, result->buildConfigurations().first(),
                                                    SetActive::NoCascade);

    for (DeployConfiguration *sourceDc : source->deployConfigurations()) {
        DeployConfigurationFactory *factory = DeployConfigurationFactory::find(result, sourceDc);
        DeployConfiguration *newDc = factory ? factory->clone(result, sourceDc) : nullptr;
        if (!newDc) {
            deployErrors << sourceDc->displayName();
            continue;
        }
        newDc->setDisplayName(sourceDc->displayName());
        result->addDeployConfiguration(newDc);
        if (source->activeDeployConfiguration() == sourceDc)
            SessionManager::setActiveDeployConfiguration(result, newDc, SetActive::NoCascade);
    }
    if (!result->activeDeployConfiguration() && !result->deployConfigurations().isEmpty())
        SessionManager::setActiveDeployConfiguration(result, result->deployConfigurations().first(),
                                                     SetActive::NoCascade);

    for (RunConfiguration *sourceRc : source->runConfigurations()) {
        IRunConfigurationFactory *factory = IRunConfigurationFactory::find(result, sourceRc);
        RunConfiguration *newRc = factory ? factory->clone(result, sourceRc) : nullptr;
        if (!newRc) {
            runErrors << sourceRc->displayName();
            continue;
        }
        newRc->setDisplayName(sourceRc->displayName());
        result->addRunConfiguration(newRc);
        if (source->activeRunConfiguration() == sourceRc)
            result->setActiveRunConfiguration(newRc);
    }
    if (!result->activeRunConfiguration() && !result->runConfigurations().isEmpty())
        result->setActiveRunConfiguration(result->runConfigurations().first());

    // A kind of which the source has none counts as failed in full.
    if (buildErrors.count() == source->buildConfigurations().count()
            || deployErrors.count() == source->deployConfigurations().count()
            || runErrors.count() == source->runConfigurations().count()) {
        // With 3 build, 1 deploy and 2 run configurations, one failed build makes 1 of 3 and leads
        // to the warning below, while a failed deploy makes 1 of 1 and ends here. The source may
        // have no kit, so its name can be empty.
        Utils::showPlainMessageBox(QMessageBox::Critical,
                                   Core::ICore::mainWindow(), tr("Incompatible Kit"),
                                   tr("Kit %1 is incompatible with kit %2.")
                                   .arg(source->kit() ? source->kit()->displayName()
                                                      : QString(),
                                        kit->displayName()),
                                   QMessageBox::Ok);
        delete result;
        return nullptr;
    }

    if (buildErrors.isEmpty() && deployErrors.isEmpty() && runErrors.isEmpty())
        return result;

    QString error;
    if (!buildErrors.isEmpty())
        error += tr("Build configurations:") + QLatin1Char('\n') + buildErrors.join(QLatin1Char('\n'));
    if (!deployErrors.isEmpty()) {
        if (!error.isEmpty())
            error += QLatin1Char('\n');
        error += tr("Deploy configurations:") + QLatin1Char('\n')
                + deployErrors.join(QLatin1Char('\n'));
    }
    if (!runErrors.isEmpty()) {
        if (!error.isEmpty())
            error += QLatin1Char('\n');
        error += tr("Run configurations") + QLatin1Char(' ') + runErrors.join(QLatin1Char('\n'));
    }

    QMessageBox msgBox(Core::ICore::mainWindow());
    msgBox.setIcon(QMessageBox::Warning);
    msgBox.setWindowTitle(tr("Partially Incompatible Kit"));
    msgBox.setText(tr("Some configurations could not be copied."));
    msgBox.setDetailedText(error);
    msgBox.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Cancel, or closing the box, gives up the whole copy; Ok keeps the configurations that could
    // be cloned.
    if (msgBox.exec() != QMessageBox::Ok) {
        delete result;
        return nullptr;
    }
    return result;
}

// Adds a build configuration for each build the importer finds. A missing target is added inside
// the loop, so that a later entry for the same kit finds it: two entries for one kit and one for
// another, both new to the project, give two targets.
void TargetSettingsPanelWidget::importBuilds(const Utils::FileName &directory)
{
    if (!m_importer)
        return;

    Target *target = nullptr;
    BuildConfiguration *bc = nullptr;
    const QList<BuildInfo *> toImport = m_importer->importBuilds(directory, false);
    for (BuildInfo *info : toImport) {
        target = m_project->target(info->kitId);
        if (!target) {
            target = new Target(m_project, KitManager::find(info->kitId));
            m_project->addTarget(target);
        }
        bc = info->factory()->create(target, info);
        ORB_ASSERT(bc, continue);
        target->addBuildConfiguration(bc);
    }

    SessionManager::setActiveTarget(m_project, target, SetActive::Cascade);
    if (target && bc)
        SessionManager::setActiveBuildConfiguration(target, bc, SetActive::Cascade);
    // The entries are owned here and are freed only after the loop, which reads the kit id and the
    // factory from them.
    qDeleteAll(toImport);
}

// Refills both menus from the present kits and targets. It runs after a target is added or removed
// and when the kits change, since both decide which kits are still free.
void TargetSettingsPanelWidget::updateTargetButtons()
{
    if (!m_selector)
        return;

    // clear() deletes the actions that belong to the menu itself. m_importAction is a child of the
    // panel, so it survives and can be added again.
    m_addMenu->clear();
    m_targetMenu->clear();
    // The submenus are children of the target menu, which clear() keeps. A
    // kit chosen in one of them gets here while that menu is still emitting:
    // it goes once control is back in the event loop, out of the way until then.
    for (QMenu *old : {m_changeMenu, m_copyMenu}) {
        if (!old)
            continue;
        // Disconnected first, an old submenu can no longer call the panel's slots while it waits
        // to be deleted.
        old->disconnect(this);
        old->setParent(nullptr);
        old->deleteLater();
    }

    if (m_importAction)
        m_addMenu->addAction(m_importAction);

    for (IPotentialKit *potentialKit : ExtensionSystem::PluginManager::objectsOfType<IPotentialKit>()) {
        if (!potentialKit->isEnabled())
            continue;
        QAction *action = new QAction(potentialKit->displayName(), m_addMenu);
        action->setData(QVariant::fromValue(potentialKit));
        m_addMenu->addAction(action);
    }

    // The separator counts as an action too: with an import entry or a potential kit above it, the
    // add button stays enabled even when every kit is in use.
    if (!m_addMenu->actions().isEmpty())
        m_addMenu->addSeparator();

    m_changeMenu = m_targetMenu->addMenu(tr("Change Kit"));
    m_copyMenu = m_targetMenu->addMenu(tr("Copy to Kit"));
    QAction *removeAction = m_targetMenu->addAction(tr("Remove Kit"));
    if (m_project->targets().size() < 2)
        removeAction->setEnabled(false);

    connect(m_changeMenu, &QMenu::triggered,
            this, &TargetSettingsPanelWidget::changeActionTriggered);
    connect(m_copyMenu, &QMenu::triggered,
            this, &TargetSettingsPanelWidget::duplicateActionTriggered);
    // removeTarget is overloaded; the cast picks the slot without arguments, which gets its target
    // from menuTarget().
    connect(removeAction, &QAction::triggered,
            this, static_cast<void (TargetSettingsPanelWidget::*)()>(
                &TargetSettingsPanelWidget::removeTarget));

    for (Kit *k : KitManager::sortKits(KitManager::kits())) {
        // A kit that the project already uses is not offered again, neither for adding nor as the
        // goal of a change or copy.
        if (m_project->target(k))
            continue;
        addKitAction(k, m_addMenu);
        addKitAction(k, m_changeMenu);
        addKitAction(k, m_copyMenu);
    }

    m_changeMenu->setEnabled(!m_changeMenu->actions().isEmpty());
    m_copyMenu->setEnabled(!m_copyMenu->actions().isEmpty());

    m_selector->setAddButtonEnabled(!m_addMenu->actions().isEmpty());
}

// Each menu gets an action of its own, as its child, which is deleted with the menu or by its
// clear(). The action stores the kit's id instead of a pointer, so it cannot dangle if the kit
// goes away.
void TargetSettingsPanelWidget::addKitAction(Kit *kit, QMenu *menu)
{
    auto action = new QAction(kit->displayName(), menu);
    action->setData(QVariant::fromValue(kit->id()));
    QString statusTip = QLatin1String("<html><body>");
    QString errorMessage;
    // An unsupported kit stays listed but disabled, with the reason in front of its description;
    // event() shows the text as a tool tip.
    if (!m_project->supportsKit(kit, &errorMessage)) {
        action->setEnabled(false);
        statusTip += errorMessage;
    }
    statusTip += kit->toHtml();
    action->setStatusTip(statusTip);
    menu->addAction(action);
}

// Only a function is registered here; a panel is created when that function is called with a
// project.
void registerTargetSettingsPanel()
{
    auto factory = new PanelFactory;
    factory->setPriority(10);
    factory->setDisplayName(QCoreApplication::translate("TargetSettingsPanelFactory",
                                                        "Build & Run"));
    factory->setWidgetFunction([](Project *project) {
        return new TargetSettingsPanelWidget(project);
    });
    PanelFactory::registerFactory(factory);
}

} // namespace Internal
} // namespace ProjectExplorer
