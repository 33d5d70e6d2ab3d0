/*
 * Builds the page on which a target's deploy and run configurations are chosen, added, renamed and
 * removed. The target holds the state: a choice in a combo box is passed on as the active
 * configuration, and the target's signals lead back to slots that update the combo box and rebuild
 * the widgets below it. m_ignoreChange breaks that circle while one side is updated because of the
 * other. Slots that open a dialog hold the page and the configuration in QPointers, since either
 * may be destroyed before the dialog returns.
 */
#include "runsettingspropertiespage.h"

#include "buildmanager.h"
#include "buildstepspage.h"
#include "deployconfiguration.h"
#include "deployconfigurationmodel.h"
#include "namedwidget.h"
#include "openprojects.h"
#include "project.h"
#include "runconfiguration.h"
#include "runconfigurationmodel.h"
#include "sessionmanager.h"
#include "target.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace ProjectExplorer {
namespace Internal {

// Scales in points, so a 10 point label font gives a bold 12 point heading. The font comes in by
// value, which leaves the caller's own unchanged.
static QFont headingFont(QFont font)
{
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    return font;
}

// The widget has no parent yet; the grid layout adopts it when the caller adds it. Its layout is
// handed back through the pointer because the page fills the area later through that layout.
static QWidget *areaWidget(QVBoxLayout **layout)
{
    auto area = new QWidget;
    area->setContentsMargins(0, 10, 0, 25);
    *layout = new QVBoxLayout(area);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(5);
    return area;
}

// The name trimmed and made distinct from the other configurations' names;
// the one asked about does not count, so renaming it to its own name keeps it.
template <typename Configuration>
static QString uniqueName(const QString &name, const QList<Configuration *> &configurations,
                          const Configuration *own)
{
    // Trimming comes first, so a name of blanks counts as empty, which the callers take as a
    // request to do nothing. Typing " App " for the configuration already called App gives App, as
    // its own entry is left out of usedNames and cannot clash.
    const QString result = name.trimmed();
    if (result.isEmpty())
        return result;
    QStringList usedNames;
    for (const Configuration *pc : configurations) {
        if (pc != own)
            usedNames << pc->displayName();
    }
    return Project::makeUnique(result, usedNames);
}

RunSettingsWidget::RunSettingsWidget(Target *target)
    : m_target(target),
      m_runConfigurationsModel(nullptr),
      m_deployConfigurationModel(nullptr)
{
    // Without a target the page stays blank; the destructor still works, as m_subWidgets is empty
    // then.
    ORB_ASSERT(m_target, return);

    m_runConfigurationsModel = new RunConfigurationModel(m_target, this);
    m_deployConfigurationModel = new DeployConfigurationModel(m_target, this);

    // Rows 0 to 2 hold the deployment part, rows 3 to 5 the run part and row 6 a stretching
    // spacer. Titles and areas span all six columns; in row 4, column 5 holds the spacer that
    // keeps the buttons to the left.
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setContentsMargins(0, 20, 0, 0);
    m_gridLayout->setHorizontalSpacing(6);
    m_gridLayout->setVerticalSpacing(8);

    auto runLabel = new QLabel(tr("Run configuration:"), this);
    const QFont font = headingFont(runLabel->font());

    auto deployTitle = new QLabel(tr("Deployment"), this);
    deployTitle->setFont(font);
    m_gridLayout->addWidget(deployTitle, 0, 0, 1, 6);

    m_gridLayout->addWidget(new QLabel(tr("Method:"), this), 1, 0, 1, 1);
    m_deployConfigurationCombo = new QComboBox(this);
    m_gridLayout->addWidget(m_deployConfigurationCombo, 1, 1, 1, 1);
    m_addDeployToolButton = new QPushButton(tr("Add"), this);
    m_gridLayout->addWidget(m_addDeployToolButton, 1, 2);
    m_removeDeployToolButton = new QPushButton(tr("Remove"), this);
    m_gridLayout->addWidget(m_removeDeployToolButton, 1, 3);
    m_renameDeployButton = new QPushButton(tr("Rename..."), this);
    m_gridLayout->addWidget(m_renameDeployButton, 1, 4);

    m_gridLayout->addWidget(areaWidget(&m_deployLayout), 2, 0, 1, 6);

    auto runTitle = new QLabel(tr("Run"), this);
    runTitle->setFont(font);
    m_gridLayout->addWidget(runTitle, 3, 0, 1, 6);

    runLabel->setBuddy(m_runConfigurationCombo = new QComboBox(this));
    m_runConfigurationCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_runConfigurationCombo->setMinimumContentsLength(15);
    m_gridLayout->addWidget(runLabel, 4, 0);
    m_gridLayout->addWidget(m_runConfigurationCombo, 4, 1);
    m_addRunToolButton = new QPushButton(tr("Add"), this);
    m_gridLayout->addWidget(m_addRunToolButton, 4, 2);
    m_removeRunToolButton = new QPushButton(tr("Remove"), this);
    m_gridLayout->addWidget(m_removeRunToolButton, 4, 3);
    m_renameRunButton = new QPushButton(tr("Rename..."), this);
    m_gridLayout->addWidget(m_renameRunButton, 4, 4);
    m_gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum),
                          4, 5);

    m_gridLayout->addWidget(areaWidget(&m_runLayout), 5, 0, 1, 6);
    m_gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                          6, 0);

    // Deploy side.
    m_deployConfigurationCombo->setModel(m_deployConfigurationModel);
    m_addDeployMenu = new QMenu(m_addDeployToolButton);
    m_addDeployToolButton->setMenu(m_addDeployMenu);
    // Given its model, the combo box may have picked the first row by itself; this selects the
    // active configuration instead and builds its widgets.
    updateDeployConfiguration(m_target->activeDeployConfiguration());
    const bool hasDeployConfiguration = m_target->activeDeployConfiguration();
    m_addDeployToolButton->setEnabled(hasDeployConfiguration);
    m_deployConfigurationCombo->setEnabled(hasDeployConfiguration);
    m_renameDeployButton->setEnabled(hasDeployConfiguration);
    // The last configuration cannot be removed from this page: with two the button is on, with one
    // it is off.
    m_removeDeployToolButton->setEnabled(m_target->deployConfigurations().size() > 1);

    // Run side.
    m_runConfigurationCombo->setModel(m_runConfigurationsModel);
    m_runConfigurationCombo->setCurrentIndex(
                m_runConfigurationsModel->indexFor(m_target->activeRunConfiguration()).row());
    m_removeRunToolButton->setEnabled(m_target->runConfigurations().size() > 1);
    m_renameRunButton->setEnabled(m_target->activeRunConfiguration());
    m_addRunMenu = new QMenu(m_addRunToolButton);
    m_addRunToolButton->setMenu(m_addRunMenu);
    // With no active configuration this returns at once, since m_runConfiguration starts out null.
    setConfigurationWidget(m_target->activeRunConfiguration());

    connect(m_addDeployMenu, &QMenu::aboutToShow,
            this, &RunSettingsWidget::aboutToShowDeployMenu);
    // The cast picks the int overload of the signal. Connecting only now, with the combo boxes
    // filled, keeps the setup above from being taken for a choice by the user.
    connect(m_deployConfigurationCombo,
            static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged),
            this, &RunSettingsWidget::currentDeployConfigurationChanged);
    connect(m_removeDeployToolButton, &QAbstractButton::clicked,
            this, &RunSettingsWidget::removeDeployConfiguration);
    connect(m_renameDeployButton, &QAbstractButton::clicked,
            this, &RunSettingsWidget::renameDeployConfiguration);
    connect(m_target, &Target::activeDeployConfigurationChanged,
            this, &RunSettingsWidget::activeDeployConfigurationChanged);

    connect(m_addRunMenu, &QMenu::aboutToShow, this, &RunSettingsWidget::aboutToShowAddMenu);
    connect(m_runConfigurationCombo,
            static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged),
            this, &RunSettingsWidget::currentRunConfigurationChanged);
    connect(m_removeRunToolButton, &QAbstractButton::clicked,
            this, &RunSettingsWidget::removeRunConfiguration);
    connect(m_renameRunButton, &QAbstractButton::clicked,
            this, &RunSettingsWidget::renameRunConfiguration);

    // Configurations can also come and go without these buttons, so both counts are checked again
    // whenever one of the target's lists changes.
    connect(m_target, &Target::addedRunConfiguration,
            this, &RunSettingsWidget::updateRemoveToolButton);
    connect(m_target, &Target::removedRunConfiguration,
            this, &RunSettingsWidget::updateRemoveToolButton);
    connect(m_target, &Target::addedDeployConfiguration,
            this, &RunSettingsWidget::updateRemoveToolButton);
    connect(m_target, &Target::removedDeployConfiguration,
            this, &RunSettingsWidget::updateRemoveToolButton);

    connect(m_target, &Target::activeRunConfigurationChanged,
            this, &RunSettingsWidget::activeRunConfigurationChanged);
}

RunSettingsWidget::~RunSettingsWidget()
{
    // The models go first among the children; the combos then report a
    // reset that must not reach this half-destroyed widget.
    m_ignoreChange = true;
    // Deleting these here takes them out of this widget's children, so the base class does not
    // delete them a second time.
    removeSubWidgets();
}

void RunSettingsWidget::aboutToShowAddMenu()
{
    // The menu is filled afresh at each opening, as the factories may offer other ids by then.
    // clear() also deletes the actions of the previous opening, because the menu owns them.
    m_addRunMenu->clear();
    if (m_target->activeRunConfiguration()) {
        m_addRunMenu->addAction(tr("&Clone Selected"),
                                this, &RunSettingsWidget::cloneRunConfiguration);
    }

    // Collected first and added after sorting, so that entries of different factories mix by name
    // while the clone entry stays on top.
    QList<QAction *> actions;
    const auto factories = ExtensionSystem::PluginManager::objectsOfType<IRunConfigurationFactory>();
    for (IRunConfigurationFactory *factory : factories) {
        const QList<Core::Id> ids = factory->availableCreationIds(
                    m_target, IRunConfigurationFactory::CreatedByUser);
        for (Core::Id id : ids) {
            auto action = new QAction(factory->displayNameForId(id), m_addRunMenu);
            // Factory and id are captured by value. The configuration is created when the entry is
            // chosen, not when it is listed.
            connect(action, &QAction::triggered, this, [this, factory, id] {
                addRunConfiguration(factory->create(m_target, id), id);
            });
            actions << action;
        }
    }
    // QString compares by character code here, not by locale, so Zoo comes before apple.
    std::sort(actions.begin(), actions.end(), [](const QAction *a, const QAction *b) {
        return a->text() < b->text();
    });
    m_addRunMenu->addActions(actions);
}

void RunSettingsWidget::addRunConfiguration(RunConfiguration *newRC, Core::Id id)
{
    if (!newRC)
        return;
    ORB_CHECK(newRC->id() == id);
    m_target->addRunConfiguration(newRC);
    // Must follow the adding: the model gets its row from the target's added signal, and
    // activeRunConfigurationChanged() looks that row up.
    m_target->setActiveRunConfiguration(newRC);
    m_removeRunToolButton->setEnabled(m_target->runConfigurations().size() > 1);
}

// Unlike the run menu, this one keeps the order in which the factories and ids come. Each action
// carries its factory and id as data, for which DeployFactoryAndId is declared as a meta type, and
// addDeployConfiguration() reads the pair back.
void RunSettingsWidget::aboutToShowDeployMenu()
{
    m_addDeployMenu->clear();
    const QList<DeployConfigurationFactory *> factories = DeployConfigurationFactory::find(m_target);
    for (DeployConfigurationFactory *factory : factories) {
        for (Core::Id id : factory->availableCreationIds(m_target)) {
            QAction *action = m_addDeployMenu->addAction(factory->displayNameForId(id));
            action->setData(QVariant::fromValue(DeployFactoryAndId{factory, id}));
            connect(action, &QAction::triggered, this, [this, action] {
                addDeployConfiguration(action);
            });
        }
    }
}

void RunSettingsWidget::addDeployConfiguration(QAction *action)
{
    const auto data = action->data().value<DeployFactoryAndId>();
    const Core::Id id = data.id;
    // An action without such data yields a null factory. canCreate() is asked because the target
    // may have changed since the menu was filled.
    if (!data.factory || !data.factory->canCreate(m_target, id))
        return;
    DeployConfiguration *newDc = data.factory->create(m_target, id);
    if (!newDc)
        return;
    ORB_CHECK(!newDc || newDc->id() == id);
    m_target->addDeployConfiguration(newDc);
    SessionManager::setActiveDeployConfiguration(m_target, newDc, SetActive::Cascade);
    m_removeDeployToolButton->setEnabled(m_target->deployConfigurations().size() > 1);
}

void RunSettingsWidget::cloneRunConfiguration()
{
    // The dialogs below run an event loop in which the configuration may go.
    QPointer<RunConfiguration> activeRC = m_target->activeRunConfiguration();
    if (!activeRC)
        return;
    IRunConfigurationFactory *factory = IRunConfigurationFactory::find(m_target, activeRC);
    if (!factory)
        return;

    const QPointer<RunSettingsWidget> self(this);
    // No ok flag is needed: Cancel returns a null string, which leaves uniqueRCName() as an empty
    // one and ends the slot just as a blank name does.
    const QString answer = QInputDialog::getText(this, tr("Clone Configuration"),
                                                 tr("New configuration name:"));
    if (!self || !activeRC)
        return;
    const QString name = uniqueRCName(answer, activeRC);
    if (name.isEmpty())
        return;

    RunConfiguration *newRc = factory->clone(m_target, activeRC);
    if (!newRc)
        return;
    // Named before it is added, so that the model sorts it in under the new name straight away.
    newRc->setDisplayName(name);
    m_target->addRunConfiguration(newRc);
    m_target->setActiveRunConfiguration(newRc);
}

void RunSettingsWidget::removeRunConfiguration()
{
    QPointer<RunConfiguration> rc = m_target->activeRunConfiguration();
    if (!rc)
        return;
    const QPointer<RunSettingsWidget> self(this);
    // The answer is tested first and then, even after a yes, whether the page and the
    // configuration outlived the dialog. Escaping keeps a name such as a<b from being read as
    // markup.
    if (!confirmRemoval(this, tr("Remove Run Configuration?"),
                        tr("Do you really want to delete the run configuration <b>%1</b>?")
                                .arg(rc->displayName().toHtmlEscaped()))
            || !self || !rc) {
        return;
    }

    m_target->removeRunConfiguration(rc);
    m_removeRunToolButton->setEnabled(m_target->runConfigurations().size() > 1);
    m_renameRunButton->setEnabled(m_target->activeRunConfiguration());
}

// Follows a change made outside the combo box, for instance by addRunConfiguration(). If the combo
// box caused the change, currentRunConfigurationChanged() has set m_ignoreChange and switches the
// widgets itself.
void RunSettingsWidget::activeRunConfigurationChanged()
{
    if (m_ignoreChange)
        return;
    {
        // Without the flag, moving the combo box would enter currentRunConfigurationChanged() and
        // set the active configuration again. The rollback restores the flag's former value at the
        // end of the block.
        const QScopedValueRollback<bool> ignore(m_ignoreChange, true);
        const int row = m_runConfigurationsModel->indexFor(m_target->activeRunConfiguration()).row();
        m_runConfigurationCombo->setCurrentIndex(row);
        setConfigurationWidget(m_runConfigurationsModel->runConfigurationAt(row));
    }
    m_renameRunButton->setEnabled(m_target->activeRunConfiguration());
}

void RunSettingsWidget::renameRunConfiguration()
{
    QPointer<RunConfiguration> rc = m_target->activeRunConfiguration();
    ORB_ASSERT(rc, return);
    const QPointer<RunSettingsWidget> self(this);
    bool ok = false;
    const QString answer = QInputDialog::getText(
                this, tr("Rename..."),
                tr("New name for run configuration <b>%1</b>:")
                        .arg(rc->displayName().toHtmlEscaped()),
                QLineEdit::Normal, rc->displayName(), &ok);
    if (!ok || !self || !rc)
        return;
    const QString name = uniqueRCName(answer, rc);
    if (name.isEmpty())
        return;
    // The model hears of this through displayNameChanged and sorts the row again, so nothing else
    // is updated here.
    rc->setDisplayName(name);
}

void RunSettingsWidget::currentRunConfigurationChanged(int index)
{
    if (m_ignoreChange)
        return;
    // The combo box reports -1 when nothing is selected, which stands for no configuration.
    RunConfiguration *selectedRunConfiguration =
            index < 0 ? nullptr : m_runConfigurationsModel->runConfigurationAt(index);
    // The row can change while the configuration does not, for instance from 0 to 1 when another
    // one is inserted above it. The widgets and what they show are then kept.
    if (selectedRunConfiguration == m_runConfiguration)
        return;

    {
        // Keeps activeRunConfigurationChanged() from acting during the call, as the combo box
        // already shows the right row. That is why the widgets have to be switched explicitly
        // afterwards.
        const QScopedValueRollback<bool> ignore(m_ignoreChange, true);
        m_target->setActiveRunConfiguration(selectedRunConfiguration);
    }
    setConfigurationWidget(selectedRunConfiguration);
}

void RunSettingsWidget::currentDeployConfigurationChanged(int index)
{
    if (m_ignoreChange)
        return;
    DeployConfiguration *dc =
            index < 0 ? nullptr : m_deployConfigurationModel->configurationAt(index);
    // The flag is not set here: the target's signal has to reach
    // activeDeployConfigurationChanged(), which rebuilds the widgets.
    SessionManager::setActiveDeployConfiguration(m_target, dc, SetActive::Cascade);
}

void RunSettingsWidget::removeDeployConfiguration()
{
    QPointer<DeployConfiguration> dc = m_target->activeDeployConfiguration();
    if (!dc)
        return;
    const QPointer<RunSettingsWidget> self(this);
    // Escaped for the messages, which use bold markup; the title of the cancel question takes the
    // name as it is.
    const QString name = dc->displayName().toHtmlEscaped();
    // A configuration being built gets a question of its own, because agreeing to it also cancels
    // the build.
    if (BuildManager::isBuilding(dc)) {
        if (!confirmCancelBuild(tr("Remove Deploy Configuration %1?").arg(dc->displayName()),
                                tr("The deploy configuration <b>%1</b> is currently being built.")
                                        .arg(name),
                                tr("Do you want to cancel the build process and remove the "
                                   "Deploy Configuration anyway?"),
                                tr("Cancel Build && Remove Deploy Configuration"),
                                tr("Do Not Remove"), Qt::RichText)) {
            return;
        }
        // Tested before cancel(), so that the build is left running when the configuration to
        // remove has gone in the meantime.
        if (!self || !dc)
            return;
        BuildManager::cancel();
    } else if (!confirmRemoval(this, tr("Remove Deploy Configuration?"),
                               tr("Do you really want to delete deploy configuration <b>%1</b>?")
                                       .arg(name))) {
        return;
    }
    // After the plain question this is the first test since the dialog; after a cancelled build it
    // covers whatever happened during cancel().
    if (!self || !dc)
        return;

    m_target->removeDeployConfiguration(dc);
    m_removeDeployToolButton->setEnabled(m_target->deployConfigurations().size() > 1);
}

void RunSettingsWidget::activeDeployConfigurationChanged()
{
    updateDeployConfiguration(m_target->activeDeployConfiguration());
}

void RunSettingsWidget::renameDeployConfiguration()
{
    QPointer<DeployConfiguration> dc = m_target->activeDeployConfiguration();
    ORB_ASSERT(dc, return);
    const QPointer<RunSettingsWidget> self(this);
    bool ok = false;
    const QString answer = QInputDialog::getText(
                this, tr("Rename..."),
                tr("New name for deploy configuration <b>%1</b>:")
                        .arg(dc->displayName().toHtmlEscaped()),
                QLineEdit::Normal, dc->displayName(), &ok);
    // The page must be known to exist before uniqueDCName() is called, as that reads m_target.
    if (!ok || !self || !dc)
        return;
    const QString name = uniqueDCName(answer, dc);
    if (name.isEmpty())
        return;
    dc->setDisplayName(name);
}

void RunSettingsWidget::updateRemoveToolButton()
{
    m_removeDeployToolButton->setEnabled(m_target->deployConfigurations().size() > 1);
    m_removeRunToolButton->setEnabled(m_target->runConfigurations().size() > 1);
}

// Rebuilds the deploy area for dc, or empties it when dc is null. The old widgets go first and
// their pointers are cleared at once, so that after the early return below the next call does not
// delete them again.
void RunSettingsWidget::updateDeployConfiguration(DeployConfiguration *dc)
{
    delete m_deployConfigurationWidget;
    m_deployConfigurationWidget = nullptr;
    delete m_deploySteps;
    m_deploySteps = nullptr;

    {
        const QScopedValueRollback<bool> ignore(m_ignoreChange, true);
        // No selection is what remains when dc is null. Without the flag this would reach
        // currentDeployConfigurationChanged() with -1 and leave the target with no active deploy
        // configuration.
        m_deployConfigurationCombo->setCurrentIndex(-1);
    }
    m_renameDeployButton->setEnabled(dc);

    if (!dc)
        return;

    {
        const QScopedValueRollback<bool> ignore(m_ignoreChange, true);
        m_deployConfigurationCombo->setCurrentIndex(
                    m_deployConfigurationModel->modelIndexOf(dc).row());
    }

    // This may be null, in which case the area shows just the step list.
    m_deployConfigurationWidget = dc->createConfigWidget();
    if (m_deployConfigurationWidget)
        m_deployLayout->addWidget(m_deployConfigurationWidget);

    // Has no parent until addWidget() below puts it into the deploy area.
    m_deploySteps = new BuildStepListWidget;
    m_deploySteps->attachStepList(dc->stepList());
    m_deployLayout->addWidget(m_deploySteps);
}

// Switches the run area over to rc. A call for the configuration already shown does nothing, which
// keeps its widgets and their state.
void RunSettingsWidget::setConfigurationWidget(RunConfiguration *rc)
{
    if (rc == m_runConfiguration)
        return;

    // Cleared right away because a null rc puts nothing in its place and the next switch deletes
    // this pointer again.
    delete m_runConfigurationWidget;
    m_runConfigurationWidget = nullptr;
    removeSubWidgets();
    if (!rc) {
        m_runConfiguration = nullptr;
        return;
    }
    m_runConfigurationWidget = rc->createConfigurationWidget();
    m_runConfiguration = rc;
    if (m_runConfigurationWidget)
        m_runLayout->addWidget(m_runConfigurationWidget);

    // An aspect that returns no widget gets no heading either.
    for (IRunConfigurationAspect *aspect : rc->extraAspects()) {
        if (RunConfigWidget *widget = aspect->createConfigurationWidget())
            addSubWidget(widget);
    }
}

void RunSettingsWidget::addSubWidget(RunConfigWidget *widget)
{
    widget->setContentsMargins(0, 10, 0, 0);

    auto label = new QLabel(this);
    // Names can come from a project's files: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(widget->displayName());
    // The plain text format set above holds for later names as well.
    connect(widget, &RunConfigWidget::displayNameChanged, label, &QLabel::setText);
    label->setFont(headingFont(label->font()));
    label->setContentsMargins(0, 10, 0, 0);

    // Goes below all rows used so far: after the constructor's rows 0 to 6, the first aspect gets
    // row 7 for its label and row 8 for its widget, the next one 9 and 10. The grid does not give
    // rows back, so after a switch the numbers go on from there; emptied rows take up no space.
    const int row = m_gridLayout->rowCount();
    m_gridLayout->addWidget(label, row, 0, 1, 6);
    m_gridLayout->addWidget(widget, row + 1, 0, 1, 6);

    m_subWidgets.append(qMakePair(widget, label));
}

// Deleting a widget also takes it out of the grid. The list must be cleared afterwards, since its
// pointers are dead and the next switch or the destructor would delete them again.
void RunSettingsWidget::removeSubWidgets()
{
    for (const QPair<RunConfigWidget *, QLabel *> &item : qAsConst(m_subWidgets)) {
        delete item.first;
        delete item.second;
    }
    m_subWidgets.clear();
}

// Looks at run configurations only, so a deploy configuration may bear the same name.
QString RunSettingsWidget::uniqueRCName(const QString &name, const RunConfiguration *own) const
{
    return uniqueName(name, m_target->runConfigurations(), own);
}

QString RunSettingsWidget::uniqueDCName(const QString &name, const DeployConfiguration *own) const
{
    return uniqueName(name, m_target->deployConfigurations(), own);
}

} // namespace Internal
} // namespace ProjectExplorer
