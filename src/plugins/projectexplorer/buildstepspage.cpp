/*
 * Shows a step list as a column of collapsible rows, with buttons to disable, move and remove a
 * step and a menu to add one. Adding, moving and removing change only the BuildStepList; its
 * signals then lead to addBuildStep(), stepMoved() and removeBuildStep(), which bring the rows
 * into line, so changes made elsewhere arrive the same way. Four signal mappers turn a click into
 * a row position, and refreshStepButtons() renews those numbers whenever rows come, go or move.
 * attachStepList() creates the controls on first use, so it has to run before the methods that
 * work on them.
 */
#include "buildstepspage.h"

#include "buildconfiguration.h"
#include "buildstep.h"
#include "buildsteplist.h"
#include "projectexplorerconstants.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/detailswidget.h>
#include <utils/fadingwidget.h>
#include <utils/orbassert.h>
#include <utils/theme.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QReadLocker>
#include <QSignalMapper>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ProjectExplorer {
namespace Internal {

static QToolButton *makeToolButton(QWidget *parent, const QString &toolTip,
                                   Utils::Theme::ImageFile image, const char *fallback)
{
    auto button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setFixedSize(20, 26);
    button->setIcon(QIcon(Utils::globalTheme()->imageFile(image, QLatin1String(fallback))));
    return button;
}

ToolWidget::ToolWidget(QWidget *parent)
    : Utils::FadingPanel(parent)
{
    auto layout = new QHBoxLayout(this);
    layout->setMargin(4);
    layout->setSpacing(4);

    // The disable button gets a fading widget of its own, so that it can stay visible for a
    // disabled step while the other three buttons fade.
    m_firstWidget = new Utils::FadingWidget(this);
    m_firstWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto hbox = new QHBoxLayout(m_firstWidget);
    hbox->setContentsMargins(0, 0, 0, 0);
    hbox->setSpacing(0);
    m_disableButton = makeToolButton(m_firstWidget, tr("Disable"),
                                     Utils::Theme::BuildStepDisable,
                                     ":/projectexplorer/images/disabledbuildstep.png");
    m_disableButton->setCheckable(true);
    hbox->addWidget(m_disableButton);
    layout->addWidget(m_firstWidget);

    m_secondWidget = new Utils::FadingWidget(this);
    m_secondWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    hbox = new QHBoxLayout(m_secondWidget);
    hbox->setMargin(0);
    hbox->setSpacing(4);
    m_upButton = makeToolButton(m_secondWidget, tr("Move Up"), Utils::Theme::BuildStepMoveUp,
                                ":/core/images/darkarrowup.png");
    hbox->addWidget(m_upButton);
    m_downButton = makeToolButton(m_secondWidget, tr("Move Down"),
                                  Utils::Theme::BuildStepMoveDown,
                                  ":/core/images/darkarrowdown.png");
    hbox->addWidget(m_downButton);
    m_removeButton = makeToolButton(m_secondWidget, tr("Remove Item"),
                                    Utils::Theme::BuildStepRemove,
                                    ":/core/images/darkclose.png");
    hbox->addWidget(m_removeButton);
    layout->addWidget(m_secondWidget);

    // The clicks are passed on as signals of this widget, which makes the ToolWidget the one
    // sender that stands for its row in all four mappers.
    connect(m_disableButton, &QAbstractButton::clicked, this, &ToolWidget::disabledClicked);
    connect(m_upButton, &QAbstractButton::clicked, this, &ToolWidget::upClicked);
    connect(m_downButton, &QAbstractButton::clicked, this, &ToolWidget::downClicked);
    connect(m_removeButton, &QAbstractButton::clicked, this, &ToolWidget::removeClicked);
}

void ToolWidget::setOpacity(qreal value)
{
    // The value is kept even when the disable button does not follow it, so that
    // showStepEnabled(true) can later bring that button level with the others. For a disabled
    // step, setOpacity(0) hides up, down and remove but leaves the disable button alone.
    m_targetOpacity = value;
    if (m_buildStepEnabled)
        m_firstWidget->setOpacity(value);
    m_secondWidget->setOpacity(value);
}

void ToolWidget::fadeTo(qreal value)
{
    m_targetOpacity = value;
    if (m_buildStepEnabled)
        m_firstWidget->fadeTo(value);
    m_secondWidget->fadeTo(value);
}

// A disabled step keeps its disable button fully shown.
void ToolWidget::showStepEnabled(bool b)
{
    m_buildStepEnabled = b;
    m_firstWidget->fadeTo(b ? m_targetOpacity : 1.0);
    // setChecked() does not emit clicked(), so showing the state cannot set off another toggle.
    m_disableButton->setChecked(!b);
}

void ToolWidget::setUpEnabled(bool b)
{
    m_upButton->setEnabled(b);
}

void ToolWidget::setDownEnabled(bool b)
{
    m_downButton->setEnabled(b);
}

void ToolWidget::setRemoveEnabled(bool b)
{
    m_removeButton->setEnabled(b);
}

void ToolWidget::setUpVisible(bool b)
{
    m_upButton->setVisible(b);
}

void ToolWidget::setDownVisible(bool b)
{
    m_downButton->setVisible(b);
}

BuildStepRow::BuildStepRow(BuildStep *s)
    : step(s)
{
    // The result may be null. The row then still has its panel and buttons but no summary text,
    // and code that uses row->widget has to test it first.
    widget = s->createConfigWidget();
    ORB_CHECK(widget);

    // The panel starts without a parent and gets one when insertStepRow() puts it into the layout.
    // The row still deletes it itself, which also takes it out of that layout.
    detailsWidget = new Utils::DetailsWidget;
    detailsWidget->setWidget(widget);

    toolWidget = new ToolWidget(detailsWidget);
    toolWidget->showStepEnabled(s->enabled());

    detailsWidget->setToolWidget(toolWidget);
    detailsWidget->setContentsMargins(0, 0, 0, 1);
    if (widget) {
        detailsWidget->setSummaryText(widget->summaryText());
        detailsWidget->setAdditionalSummaryText(widget->additionalSummaryText());
    }
}

BuildStepRow::~BuildStepRow()
{
    delete detailsWidget;
}

// A missing config widget counts as not shown, so such a row is reduced to its summary line.
static bool showsWidget(const BuildStepRow *row)
{
    return row->widget && row->widget->showWidget();
}

BuildStepListWidget::BuildStepListWidget(QWidget *parent)
    : NamedWidget(parent)
{
}

BuildStepListWidget::~BuildStepListWidget()
{
    // Rows are not QObjects, so Qt's parent ownership does not reach them. Their panels are child
    // widgets, and deleting them here takes them off the child list before the base destructor
    // deletes what remains.
    qDeleteAll(m_rows);
}

QList<Utils::DetailsWidget *> BuildStepListWidget::detailsWidgets() const
{
    QList<Utils::DetailsWidget *> result;
    for (const BuildStepRow *row : m_rows)
        result << row->detailsWidget;
    return result;
}

QList<ToolWidget *> BuildStepListWidget::toolWidgets() const
{
    QList<ToolWidget *> result;
    for (const BuildStepRow *row : m_rows)
        result << row->toolWidget;
    return result;
}

void BuildStepListWidget::attachStepList(BuildStepList *bsl)
{
    // A null list is refused before anything is built, so noStepsLabel() and addButton() stay null
    // if no list was attached earlier.
    ORB_ASSERT(bsl, return);
    if (bsl == m_buildStepList)
        return;

    // The controls are made once and kept when another list is attached. They must exist before
    // the rows are added, because addBuildStep() uses the layout, the label and the mappers.
    if (!m_vbox)
        buildControls();

    if (m_buildStepList) {
        disconnect(m_buildStepList, &BuildStepList::stepInserted,
                   this, &BuildStepListWidget::addBuildStep);
        disconnect(m_buildStepList, &BuildStepList::stepRemoved,
                   this, &BuildStepListWidget::removeBuildStep);
        disconnect(m_buildStepList, &BuildStepList::stepMoved,
                   this, &BuildStepListWidget::stepMoved);
    }
    connect(bsl, &BuildStepList::stepInserted, this, &BuildStepListWidget::addBuildStep);
    connect(bsl, &BuildStepList::stepRemoved, this, &BuildStepListWidget::removeBuildStep);
    connect(bsl, &BuildStepList::stepMoved, this, &BuildStepListWidget::stepMoved);

    qDeleteAll(m_rows);
    m_rows.clear();

    // This has to be set before the loop below, since addBuildStep() takes the step from
    // m_buildStepList.
    m_buildStepList = bsl;
    setDisplayName(tr("%1 Steps").arg(m_buildStepList->displayName()));

    // While the rows are being filled, the button refresh in addBuildStep() mostly does nothing:
    // with three steps it returns early after rows one and two, and numbers all the buttons once
    // the third row is there.
    for (int i = 0; i < bsl->count(); ++i)
        addBuildStep(i);
    // Steps present when the list is shown start collapsed.
    for (BuildStepRow *row : qAsConst(m_rows)) {
        if (showsWidget(row))
            row->detailsWidget->setState(Utils::DetailsWidget::Collapsed);
    }

    // addBuildStep() hides the label, but it is not called for an empty list, so the label is set
    // here for both cases.
    m_noStepsLabel->setVisible(bsl->isEmpty());
    m_noStepsLabel->setText(tr("No %1 Steps").arg(m_buildStepList->displayName()));
    m_addButton->setText(tr("Add %1 Step").arg(m_buildStepList->displayName()));
    refreshStepButtons();
}

// The first row of the sending config widget, or null.
static BuildStepRow *rowOfWidget(const QList<BuildStepRow *> &rows, QObject *sender)
{
    auto widget = qobject_cast<BuildStepConfigWidget *>(sender);
    const auto it = std::find_if(rows.cbegin(), rows.cend(), [widget](const BuildStepRow *row) {
        return widget && row->widget == widget;
    });
    return it == rows.cend() ? nullptr : *it;
}

void BuildStepListWidget::updateSummary()
{
    // sender() is set only while a signal is being delivered. Called directly, this slot finds no
    // row and does nothing.
    if (BuildStepRow *row = rowOfWidget(m_rows, sender()))
        row->detailsWidget->setSummaryText(row->widget->summaryText());
}

void BuildStepListWidget::updateAdditionalSummary()
{
    if (BuildStepRow *row = rowOfWidget(m_rows, sender()))
        row->detailsWidget->setAdditionalSummaryText(row->widget->additionalSummaryText());
}

void BuildStepListWidget::updateEnabledState()
{
    auto step = qobject_cast<BuildStep *>(sender());
    // Steps of a list attached earlier stay connected to this slot. They have no row any more, so
    // the search finds nothing and their signal is ignored.
    const auto it = std::find_if(m_rows.cbegin(), m_rows.cend(), [step](const BuildStepRow *row) {
        return step && row->step == step;
    });
    if (it != m_rows.cend())
        (*it)->toolWidget->showStepEnabled(step->enabled());
}

void BuildStepListWidget::updateAddBuildStepMenu()
{
    QMap<QString, QPair<Core::Id, IBuildStepFactory *>> map;
    {
        // The lock covers the walk through the plugin manager's objects and is released before the
        // menu is changed.
        QReadLocker locker(ExtensionSystem::PluginManager::listLock());
        for (QObject *obj : ExtensionSystem::PluginManager::allObjects()) {
            auto factory = qobject_cast<IBuildStepFactory *>(obj);
            if (!factory)
                continue;
            // The display name is the key, so when two entries share a name, the one inserted
            // later replaces the other in the menu.
            for (Core::Id id : factory->availableCreationIds(m_buildStepList))
                map.insert(factory->displayNameForId(id), qMakePair(id, factory));
        }
    }

    // QMap keeps the plain order of the names.
    m_addMenu->clear();
    // The menu is filled anew each time it is about to open, so it follows the attached list and
    // the factories present at that moment.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QAction *action = m_addMenu->addAction(it.key());
        const Core::Id id = it.value().first;
        IBuildStepFactory *factory = it.value().second;
        connect(action, &QAction::triggered, this, [this, id, factory] {
            BuildStep *newStep = factory->create(m_buildStepList, id);
            ORB_ASSERT(newStep, return);
            // No row is made here: insertStep() emits stepInserted(), and addBuildStep() creates
            // the row.
            m_buildStepList->insertStep(m_buildStepList->count(), newStep);
        });
    }
}

void BuildStepListWidget::insertStepRow(int pos, BuildStep *step)
{
    auto row = new BuildStepRow(step);
    m_rows.insert(pos, row);
    // Rows fill the first places of m_vbox, before the label and the Add button, so an index in
    // m_rows is also the index in the layout.
    m_vbox->insertWidget(pos, row->detailsWidget);

    if (row->widget) {
        connect(row->widget, &BuildStepConfigWidget::updateSummary,
                this, &BuildStepListWidget::updateSummary);
        connect(row->widget, &BuildStepConfigWidget::updateAdditionalSummary,
                this, &BuildStepListWidget::updateAdditionalSummary);
    }
    connect(step, &BuildStep::enabledChanged, this, &BuildStepListWidget::updateEnabledState);

    // The mappers look up the sending ToolWidget, so that is the object refreshStepButtons() must
    // register; until it has, a click has no effect. The cast selects the overload of map() that
    // takes no argument.
    connect(row->toolWidget, &ToolWidget::disabledClicked,
            m_disableMapper, static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
    connect(row->toolWidget, &ToolWidget::upClicked,
            m_upMapper, static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
    connect(row->toolWidget, &ToolWidget::downClicked,
            m_downMapper, static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
    connect(row->toolWidget, &ToolWidget::removeClicked,
            m_removeMapper, static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
}

void BuildStepListWidget::addBuildStep(int pos)
{
    insertStepRow(pos, m_buildStepList->at(pos));
    BuildStepRow *row = m_rows.at(pos);
    // A new step opens at once if it has something to show. attachStepList() collapses such rows
    // again after its own calls.
    row->detailsWidget->setState(showsWidget(row) ? Utils::DetailsWidget::Expanded
                                                  : Utils::DetailsWidget::OnlySummary);
    m_noStepsLabel->setVisible(false);
    refreshStepButtons();
}

void BuildStepListWidget::triggerStepMoveUp(int pos)
{
    m_buildStepList->moveStepUp(pos);
}

void BuildStepListWidget::stepMoved(int from, int to)
{
    QWidget *panel = m_rows.at(from)->detailsWidget;
    // With the panel taken out first, "to" counts the remaining rows, just as in QList::move(), so
    // the layout and m_rows end up in the same order. The refresh comes last because it numbers
    // the buttons by m_rows.
    m_vbox->removeWidget(panel);
    m_vbox->insertWidget(to, panel);
    m_rows.move(from, to);
    refreshStepButtons();
}

void BuildStepListWidget::triggerStepMoveDown(int pos)
{
    // Moving row 1 down is the same swap as moving row 2 up, and the list reports it as
    // stepMoved(2, 1). The last row has no partner, so refreshStepButtons() disables its down
    // button.
    triggerStepMoveUp(pos + 1);
}

void BuildStepListWidget::triggerRemoveBuildStep(int pos)
{
    // On success the row has already gone through removeBuildStep(), called by the list's
    // stepRemoved() signal, and nothing is left to do.
    if (m_buildStepList->removeStep(pos))
        return;
    QMessageBox::warning(Core::ICore::mainWindow(), tr("Removing Step failed"),
                         tr("Cannot remove build step while building"),
                         QMessageBox::Ok, QMessageBox::Ok);
}

void BuildStepListWidget::removeBuildStep(int pos)
{
    // The list deleted the step before it sent the signal, so row->step must not be read here. The
    // row has to leave m_rows before the refresh, which compares the two counts.
    delete m_rows.takeAt(pos);
    refreshStepButtons();
    m_noStepsLabel->setVisible(m_buildStepList->isEmpty());
}

void BuildStepListWidget::triggerDisable(int pos)
{
    BuildStep *step = m_rows.at(pos)->step;
    step->setEnabled(!step->enabled());
    // The click has already flipped the checkable button. Setting it again from the step makes it
    // show the real state, even if the step did not accept the change.
    m_rows.at(pos)->toolWidget->showStepEnabled(step->enabled());
}

void BuildStepListWidget::buildControls()
{
    // The mappers outlive the rows. QSignalMapper drops a mapped object when that object is
    // destroyed, so removed rows need no unmapping.
    m_disableMapper = new QSignalMapper(this);
    connect(m_disableMapper, &QSignalMapper::mappedInt,
            this, &BuildStepListWidget::triggerDisable);
    m_upMapper = new QSignalMapper(this);
    connect(m_upMapper, &QSignalMapper::mappedInt,
            this, &BuildStepListWidget::triggerStepMoveUp);
    m_downMapper = new QSignalMapper(this);
    connect(m_downMapper, &QSignalMapper::mappedInt,
            this, &BuildStepListWidget::triggerStepMoveDown);
    m_removeMapper = new QSignalMapper(this);
    connect(m_removeMapper, &QSignalMapper::mappedInt,
            this, &BuildStepListWidget::triggerRemoveBuildStep);

    m_vbox = new QVBoxLayout(this);
    m_vbox->setContentsMargins(0, 0, 0, 0);
    m_vbox->setSpacing(0);

    m_noStepsLabel = new QLabel(tr("No Build Steps"), this);
    m_noStepsLabel->setContentsMargins(0, 0, 0, 0);
    // It carries the list's name, which a user file may hold.
    m_noStepsLabel->setTextFormat(Qt::PlainText);
    m_vbox->addWidget(m_noStepsLabel);

    auto hboxLayout = new QHBoxLayout;
    hboxLayout->setContentsMargins(0, 4, 0, 0);
    m_addButton = new QPushButton(this);
    m_addMenu = new QMenu(this);
    m_addButton->setMenu(m_addMenu);
    hboxLayout->addWidget(m_addButton);
    hboxLayout->addStretch(10);
    m_vbox->addLayout(hboxLayout);

    connect(m_addMenu, &QMenu::aboutToShow, this, &BuildStepListWidget::updateAddBuildStepMenu);
}

// Skipped while the list and the rows disagree: the matching row change is
// still on its way.
void BuildStepListWidget::refreshStepButtons()
{
    const int count = m_rows.count();
    if (count != m_buildStepList->count())
        return;
    for (int i = 0; i < count; ++i) {
        BuildStepRow *row = m_rows.at(i);
        ToolWidget *tool = row->toolWidget;
        // A new mapping replaces the old number of the same sender. After row 0 is removed, the
        // former row 1 must report 0, or its buttons would act on the wrong step.
        m_disableMapper->setMapping(tool, i);
        m_upMapper->setMapping(tool, i);
        m_downMapper->setMapping(tool, i);
        m_removeMapper->setMapping(tool, i);

        const bool immutable = row->step->immutable();
        tool->setRemoveEnabled(!immutable);
        // Two neighbouring immutable steps cannot be swapped, so these buttons keep the order of
        // immutable steps among themselves, though an ordinary step may pass them. For immutable,
        // immutable, ordinary, the middle row can move down but not up. The test of i comes first
        // and keeps at(i - 1) within the list.
        tool->setUpEnabled(i > 0 && !(immutable && m_buildStepList->at(i - 1)->immutable()));
        tool->setDownEnabled(i + 1 < count
                             && !(immutable && m_buildStepList->at(i + 1)->immutable()));
        // A single step has nowhere to go, so both arrows are hidden instead of merely disabled.
        tool->setUpVisible(count != 1);
        tool->setDownVisible(count != 1);
    }
}

BuildStepsPage::BuildStepsPage(BuildConfiguration *bc, Core::Id id)
    : m_id(id), m_widget(new BuildStepListWidget(this))
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_widget);

    m_widget->attachStepList(bc->stepList(id));

    // attachStepList() names only the inner widget. The page gets its own name for these two ids
    // and keeps its present one for any other.
    if (id == Constants::BUILDSTEPS_BUILD)
        setDisplayName(tr("Build Steps"));
    else if (id == Constants::BUILDSTEPS_CLEAN)
        setDisplayName(tr("Clean Steps"));
}

} // namespace Internal
} // namespace ProjectExplorer
