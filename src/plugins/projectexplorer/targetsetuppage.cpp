/*
 * Builds the rows in which kits are picked for a project and passes the checked set-ups on to it.
 * initializePage() drops old rows, makes new ones, lets the importer add builds it finds and then
 * tries to have at least one kit checked; applyToProject() ends the sequence. addKitRow() and
 * removeKitRow() keep the row map and the select-all box in step, and the kit manager's signals
 * reach them through the handlers. Rows go into m_baseLayout, which belongs either to the scroll
 * area or to the plain central widget.
 */
#include "targetsetuppage.h"

#include "buildconfiguration.h"
#include "buildimporter.h"
#include "buildinfo.h"
#include "importwidget.h"
#include "ipotentialkit.h"
#include "kit.h"
#include "kitmanager.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "sessionmanager.h"
#include "target.h"
#include "targetsetupwidget.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fileutils.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace ProjectExplorer {

using Internal::TargetSetupWidget;

// Creates the fixed widgets and both possible homes for the kit rows. It leaves m_baseLayout null,
// so the constructor has to call setScrollAreaUsed() afterwards, before any row is added.
void TargetSetupPage::setupUi()
{
    setObjectName(QLatin1String("TargetSetupPage"));
    setWindowTitle(tr("Select Kits for Your Project"));

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setContentsMargins(0, 0, 0, -1);

    m_headerLabel = new QLabel(this);
    m_headerLabel->setWordWrap(true);
    m_headerLabel->setVisible(false);
    verticalLayout->addWidget(m_headerLabel);

    m_noValidKitLabel = new QLabel(this);
    m_noValidKitLabel->setWordWrap(true);
    m_noValidKitLabel->setText(tr("<span style=\" font-weight:600;\">No valid kits found.</span>"));
    verticalLayout->addWidget(m_noValidKitLabel);

    m_noteLabel = new QLabel(this);
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setVisible(false);
    verticalLayout->addWidget(m_noteLabel);

    m_optionHintLabel = new QLabel(this);
    m_optionHintLabel->setWordWrap(true);
    m_optionHintLabel->setText(tr("Please add a kit in the <a href=\"buildandrun\">options</a> "
                                  "or via the maintenance tool of the SDK."));
    m_optionHintLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                               | Qt::LinksAccessibleByKeyboard
                                               | Qt::TextSelectableByMouse);
    m_optionHintLabel->setVisible(false);
    verticalLayout->addWidget(m_optionHintLabel);

    m_allKitsCheckBox = new QCheckBox(this);
    m_allKitsCheckBox->setTristate(true);
    m_allKitsCheckBox->setText(tr("Select all kits"));
    verticalLayout->addWidget(m_allKitsCheckBox);

    m_centralWidget = new QWidget(this);
    m_centralWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto centralLayout = new QVBoxLayout(m_centralWidget);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(m_centralWidget);

    m_scrollAreaWidget = new QWidget(this);
    auto scrollLayout = new QVBoxLayout(m_scrollAreaWidget);
    scrollLayout->setSpacing(0);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(m_scrollAreaWidget);
    m_scrollArea->setWidgetResizable(true);
    // No parent is given because setWidget() below makes the scroll area the owner.
    m_innerLayoutWidget = new QWidget;
    auto innerLayout = new QVBoxLayout(m_innerLayoutWidget);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_innerLayoutWidget);
    scrollLayout->addWidget(m_scrollArea);
    verticalLayout->addWidget(m_scrollAreaWidget);

    // openOptions() takes no argument, so the link's target text has no influence on what opens.
    connect(m_optionHintLabel, &QLabel::linkActivated, this, &TargetSetupPage::openOptions);
    // clicked() is not emitted by setCheckState(), so kitSelectionChanged() can update the box
    // without changing every row in return.
    connect(m_allKitsCheckBox, &QAbstractButton::clicked,
            this, &TargetSetupPage::changeAllKitsSelections);
}

TargetSetupPage::TargetSetupPage(QWidget *parent)
    : Utils::WizardPage(parent),
      m_importWidget(new Internal::ImportWidget(this)),
      m_spacer(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding))
{
    m_importWidget->setVisible(false);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setupUi();
    setTitle(tr("Kit Selection"));

    // These widgets must exist before setScrollAreaUsed() runs, since that call puts them into the
    // chosen layout.
    for (IPotentialKit *pk : ExtensionSystem::PluginManager::objectsOfType<IPotentialKit>()) {
        if (pk->isEnabled())
            m_potentialWidgets.append(pk->createWidget(this));
    }

    // m_baseLayout is still null, so this call cannot return early. addKitRow() uses m_baseLayout
    // without testing it and relies on this.
    setScrollAreaUsed(true);

    KitManager *km = KitManager::instance();
    connect(km, &KitManager::kitAdded, this, &TargetSetupPage::handleKitAddition);
    connect(km, &KitManager::kitRemoved, this, &TargetSetupPage::handleKitRemoval);
    connect(km, &KitManager::kitUpdated, this, &TargetSetupPage::handleKitUpdate);
    connect(m_importWidget, &Internal::ImportWidget::importFrom,
            this, QOverload<const Utils::FileName &>::of(&TargetSetupPage::import));

    setProperty("shortTitle", tr("Kits"));
}

TargetSetupPage::~TargetSetupPage()
{
    // The rows go first, while the importer still exists: resetRows() calls it for each row that
    // has a kit.
    resetRows();
    delete m_importer;
}

// The order matters. Imports look for existing rows, and the fallback kit is picked only if
// neither the preferred predicate nor an import has checked one. Each run starts with new rows, so
// choices made in the old ones are lost.
void TargetSetupPage::initializePage()
{
    resetRows();
    setupWidgets();
    runCandidateImports();
    ensureKitSelected();
}

// Existing rows are not filtered at once; the predicate is used when rows are built and when a kit
// is updated. An empty predicate accepts every kit.
void TargetSetupPage::setRequiredKitPredicate(const KitPredicate &predicate)
{
    m_requiredPredicate = predicate;
}

// Decides only the first check state of a new row in addKitRow(). Without a predicate new rows
// start unchecked.
void TargetSetupPage::setPreferredKitPredicate(const KitPredicate &predicate)
{
    m_preferredPredicate = predicate;
}

void TargetSetupPage::setBuildImporter(BuildImporter *importer)
{
    // Setting the present importer again must end here, because the delete below would destroy the
    // object that is to be kept.
    if (importer == m_importer)
        return;

    delete m_importer;
    m_importer = importer;
    m_importWidget->setVisible(m_importer);

    resetRows();
    setupWidgets();
}

// One checked row is enough, and a page without rows is incomplete. Code that alters check states
// emits completeChanged() so that the wizard asks again.
bool TargetSetupPage::isComplete() const
{
    for (TargetSetupWidget *widget : m_widgets) {
        if (widget->isKitChecked())
            return true;
    }
    return false;
}

void TargetSetupPage::setupWidgets()
{
    // addKitRow() tests the required predicate again, because added kits and imports reach it
    // without this filter.
    const QList<Kit *> kitList = KitManager::sortKits(
                m_requiredPredicate ? KitManager::matchingKits(m_requiredPredicate)
                                    : KitManager::kits());
    // The sorted order becomes the order on screen and decides which row m_firstWidget refers to.
    for (Kit *k : kitList)
        addKitRow(k);

    // The directory above the project's directory.
    const Utils::FileName path = Utils::FileName::fromString(m_projectPath).parentDir().parentDir();
    // With /work/app/app.pro as the project path, the import widget starts in /work.
    m_importWidget->setStartDirectory(path);

    updateVisibility();
}

// Deletes the rows that still have a kit, but empties the map of all rows. A row without a kit can
// no longer be reached through m_widgets; it stays alive as a child of the layout's widget until
// that is destroyed.
void TargetSetupPage::resetRows()
{
    const QList<TargetSetupWidget *> widgets = m_widgets.values();
    for (TargetSetupWidget *widget : widgets) {
        Kit *k = widget->kit();
        // Rows that gave up their kit hold set-ups a project may still use.
        if (!k)
            continue;
        // The project is detached only from kits whose rows are discarded. Kits chosen in
        // applyToProject() have left their rows by then and are not touched.
        if (m_importer)
            m_importer->removeProjectFromKit(k, m_projectPath);
        delete widget;
    }

    m_widgets.clear();
    // Would otherwise point to a deleted row. The next addKitRow() that succeeds sets it again.
    m_firstWidget = nullptr;

    if (m_allKitsCheckBox)
        m_allKitsCheckBox->setChecked(false);
}

void TargetSetupPage::setProjectFilePath(const QString &path)
{
    m_projectPath = path;
    if (!m_projectPath.isEmpty()) {
        const QFileInfo fileInfo(QDir::cleanPath(path));
        // baseName() stops at the first dot, so /work/app.core.pro is shown as "app". The name is
        // escaped because the label text contains markup.
        m_headerLabel->setText(tr("Vortane can use the following kits for project <b>%1</b>:",
                                  "%1: Project name")
                               .arg(fileInfo.baseName().toHtmlEscaped()));
    }
    m_headerLabel->setVisible(!m_projectPath.isEmpty());

    // Without rows there is nothing to rebuild, and initializePage() will use the new path.
    // Existing rows must be replaced, since their set-ups were made for the old path.
    if (m_widgets.isEmpty())
        return;

    resetRows();
    setupWidgets();
}

// Selects the layout that takes the rows and moves the items that follow them: the import widget,
// the potential-kit widgets and the spacer. Kit rows are not moved, so choose the layout before
// adding any.
void TargetSetupPage::setScrollAreaUsed(bool on)
{
    QVBoxLayout *newLayout = on ? qobject_cast<QVBoxLayout *>(m_innerLayoutWidget->layout())
                                : qobject_cast<QVBoxLayout *>(m_centralWidget->layout());
    if (newLayout == m_baseLayout)
        return;

    m_scrollAreaWidget->setVisible(on);
    m_centralWidget->setVisible(!on);

    QVBoxLayout *oldBaseLayout = m_baseLayout;
    m_baseLayout = newLayout;
    if (oldBaseLayout) {
        oldBaseLayout->removeWidget(m_importWidget);
        for (QWidget *widget : qAsConst(m_potentialWidgets))
            oldBaseLayout->removeWidget(widget);
        // removeItem() hands the spacer back without deleting it, so the same object can be added
        // again below.
        oldBaseLayout->removeItem(m_spacer);
    }

    m_baseLayout->addWidget(m_importWidget);
    for (QWidget *widget : qAsConst(m_potentialWidgets))
        m_baseLayout->addWidget(widget);
    m_baseLayout->addItem(m_spacer);
}

void TargetSetupPage::setNoteText(const QString &text)
{
    m_noteLabel->setText(text);
    m_noteLabel->setVisible(!text.isEmpty());
}

void TargetSetupPage::setOptionsHintForced(bool on)
{
    m_forceOptionHint = on;
    updateVisibility();
}

// False without an importer, so the kit handlers then act on every signal.
bool TargetSetupPage::isUpdating() const
{
    return m_importer && m_importer->isUpdating();
}

// A kit added while the importer is updating gets no row here. importDirectory() adds one later if
// an imported build refers to that kit.
void TargetSetupPage::handleKitAddition(Kit *k)
{
    if (isUpdating())
        return;

    addKitRow(k);
    updateVisibility();
}

void TargetSetupPage::handleKitRemoval(Kit *k)
{
    // The importer hears of the removal even during its own update; only the row handling below is
    // skipped then.
    if (m_importer)
        m_importer->forgetKit(k);

    if (isUpdating())
        return;

    removeKitRow(k);
    updateVisibility();
}

// Tests the required predicate again, as the change may have altered the result. A row whose kit
// fails now is removed, and a kit that passes now may gain one; in the other two cases the rows
// stay as they are. The row refreshes its own icon and name.
void TargetSetupPage::handleKitUpdate(Kit *k)
{
    if (isUpdating())
        return;

    if (m_importer)
        m_importer->makeKitPermanent(k);

    TargetSetupWidget *newWidgetList = m_widgets.value(k->id());

    const bool acceptable = !m_requiredPredicate || m_requiredPredicate(k);

    if (newWidgetList && !acceptable)
        removeKitRow(k);
    else if (!newWidgetList && acceptable)
        addKitRow(k);

    updateVisibility();
}

void TargetSetupPage::updateVisibility()
{
    // Both containers follow from m_baseLayout, so at most one of them is shown.
    m_scrollAreaWidget->setVisible(m_baseLayout == m_scrollArea->widget()->layout());
    m_centralWidget->setVisible(m_baseLayout == m_centralWidget->layout());

    const bool hasKits = !m_widgets.isEmpty();
    m_noValidKitLabel->setVisible(!hasKits);
    m_optionHintLabel->setVisible(m_forceOptionHint || !hasKits);
    m_allKitsCheckBox->setVisible(hasKits);

    // Rows may have come or gone before this call, which can change the result of isComplete().
    emit completeChanged();
}

void TargetSetupPage::openOptions()
{
    Core::ICore::showOptionsDialog(Constants::KITS_SETTINGS_PAGE_ID, this);
}

// Derives the select-all box from the rows. Two checked rows out of three give a partial check,
// three out of three a full one, and no rows at all give an unchecked box.
void TargetSetupPage::kitSelectionChanged()
{
    int selected = 0;
    int deselected = 0;
    for (const TargetSetupWidget *widget : qAsConst(m_widgets)) {
        if (widget->isKitChecked())
            ++selected;
        else
            ++deselected;
    }
    if (selected > 0 && deselected > 0)
        m_allKitsCheckBox->setCheckState(Qt::PartiallyChecked);
    else if (selected > 0 && deselected == 0)
        m_allKitsCheckBox->setCheckState(Qt::Checked);
    else
        m_allKitsCheckBox->setCheckState(Qt::Unchecked);
}

void TargetSetupPage::import(const Utils::FileName &path)
{
    importDirectory(path, false);
}

// Takes over each BuildInfo the importer returns: it goes to a row, which then owns it, or is
// deleted here. Several builds for the same kit end up in the same row.
void TargetSetupPage::importDirectory(const Utils::FileName &path, bool silent)
{
    if (!m_importer)
        return;

    const QList<BuildInfo *> toImport = m_importer->importBuilds(path, silent);
    for (BuildInfo *info : toImport) {
        // The kit may have no row yet, for example because it was added while the importer was
        // updating. addKitRow() can still refuse it, so the pointer is tested once more below.
        TargetSetupWidget *widget = m_widgets.value(info->kitId, nullptr);
        if (!widget) {
            Kit *k = KitManager::find(info->kitId);
            if (k)
                widget = addKitRow(k);
        }
        if (!widget) {
            delete info;
            continue;
        }

        widget->addSetupRow(info, true);
        widget->setKitChecked(true);
        widget->expandDetails();
        // setKitChecked() keeps the row's own toggle handler quiet, so the select-all box has to
        // be refreshed here.
        kitSelectionChanged();
    }
    emit completeChanged();
}

void TargetSetupPage::runCandidateImports()
{
    if (!m_importer || m_projectPath.isEmpty())
        return;

    const QStringList candidates
            = m_importer->candidateDirectories(Utils::FileName::fromString(m_projectPath));
    for (const QString &path : candidates)
        importDirectory(Utils::FileName::fromString(path), true);
}

// Chooses a fallback if no row is checked: the default kit's row if there is one, else the first
// row added. A choice made by the preferred predicate or an import is left alone.
void TargetSetupPage::ensureKitSelected()
{
    const bool anyChecked = std::any_of(m_widgets.cbegin(), m_widgets.cend(),
                                        [](const TargetSetupWidget *w) {
        return w->isKitChecked();
    });
    if (anyChecked) {
        emit completeChanged();
        return;
    }

    TargetSetupWidget *toCheck = m_firstWidget;
    if (Kit *defaultKit = KitManager::defaultKit()) {
        if (TargetSetupWidget *w = m_widgets.value(defaultKit->id()))
            toCheck = w;
    }
    if (toCheck) {
        // Has no effect on a row without a checked set-up, so the page can still be incomplete
        // after this.
        toCheck->setKitChecked(true);
        kitSelectionChanged();
    }
    m_firstWidget = nullptr;
    emit completeChanged();
}

void TargetSetupPage::changeAllKitsSelections()
{
    // A click takes a tristate box from unchecked to partially checked, then to checked, then back
    // to unchecked. Skipping the middle state makes one click on an unchecked box select all kits,
    // and one on a checked box deselect them.
    if (m_allKitsCheckBox->checkState() == Qt::PartiallyChecked)
        m_allKitsCheckBox->setCheckState(Qt::Checked);
    const bool checked = m_allKitsCheckBox->isChecked();
    for (TargetSetupWidget *widget : qAsConst(m_widgets))
        widget->setKitChecked(checked);
    emit completeChanged();
}

void TargetSetupPage::removeKitRow(Kit *k)
{
    TargetSetupWidget *widget = m_widgets.value(k->id());
    if (!widget)
        return;
    if (widget == m_firstWidget)
        m_firstWidget = nullptr;
    // The row is destroyed later by the event loop, but leaves the map at once, so
    // kitSelectionChanged() no longer counts it.
    widget->deleteLater();
    m_widgets.remove(k->id());
    kitSelectionChanged();
}

// Returns the new row, or null if the kit is null or not accepted, has no factory or no set-ups
// for this project, or already has a row. Callers must expect null.
TargetSetupWidget *TargetSetupPage::addKitRow(Kit *k)
{
    if (!k || (m_requiredPredicate && !m_requiredPredicate(k)))
        return nullptr;

    IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(k, m_projectPath);
    if (!factory)
        return nullptr;

    const QList<BuildInfo *> infoList = factory->availableSetups(k, m_projectPath);
    if (infoList.isEmpty())
        return nullptr;
    // A kit that already has a row gets no second one.
    if (m_widgets.contains(k->id())) {
        qDeleteAll(infoList);
        return nullptr;
    }

    // From here on the row owns the set-ups in infoList.
    auto widget = new TargetSetupWidget(k, m_projectPath, infoList);

    // The trailing items are taken out and added again after the new row, which keeps them below
    // all kit rows.
    m_baseLayout->removeWidget(m_importWidget);
    for (QWidget *potentialWidget : qAsConst(m_potentialWidgets))
        m_baseLayout->removeWidget(potentialWidget);
    m_baseLayout->removeItem(m_spacer);

    // The row's constructor has already added the set-ups, which is needed here: setKitChecked()
    // refuses a check while none is selected.
    widget->setKitChecked(m_preferredPredicate ? m_preferredPredicate(k) : false);
    m_widgets.insert(k->id(), widget);
    connect(widget, &TargetSetupWidget::selectedToggled,
            this, &TargetSetupPage::kitSelectionChanged);

    m_baseLayout->addWidget(widget);

    m_baseLayout->addWidget(m_importWidget);
    for (QWidget *potentialWidget : qAsConst(m_potentialWidgets))
        m_baseLayout->addWidget(potentialWidget);
    m_baseLayout->addItem(m_spacer);

    // Connected after kitSelectionChanged(), so the select-all box is up to date by the time
    // completeChanged() goes out.
    connect(widget, &TargetSetupWidget::selectedToggled,
            this, &TargetSetupPage::completeChanged);

    // Remembers the first row in display order. The map cannot tell, as it is sorted by kit id.
    if (!m_firstWidget)
        m_firstWidget = widget;

    kitSelectionChanged();

    return widget;
}

bool TargetSetupPage::applyToProject(Project *project)
{
    QList<const BuildInfo *> toSetUp;
    // The rows keep ownership of their set-ups until the project used them.
    for (TargetSetupWidget *widget : qAsConst(m_widgets)) {
        if (!widget->isKitChecked())
            continue;

        Kit *k = widget->kit();
        if (m_importer)
            m_importer->makeKitPermanent(k);
        toSetUp << widget->checkedBuildInfos();
        // Without its kit the row is passed over by resetRows(), so the pointers collected in
        // toSetUp stay valid for project->setup(), and the importer does not remove the project
        // from this kit.
        widget->dropKit();
    }

    // Only rows of unchecked kits go here; the others live on.
    resetRows();
    project->setup(toSetUp);

    // Has to follow setup(), since the preferred target is chosen from the targets the project has
    // by now.
    if (m_importer) {
        if (Target *target = m_importer->preferredTarget(project->targets()))
            SessionManager::setActiveTarget(project, target, SetActive::NoCascade);
    }

    return true;
}

} // namespace ProjectExplorer
