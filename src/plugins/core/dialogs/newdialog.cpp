/*
 * Lets the user pick a template and starts the wizard behind it. One item model holds three
 * levels, kinds, categories and templates, and feeds two views: the tree through a proxy that
 * stops at the categories, the list through a filter that drops templates by platform.
 * setWizardFactories() fills the model, then showDialog() restores the last platform and category.
 * Choosing a category moves the root of the list, makes its first template current and so updates
 * the description and the OK button. Accepting saves the choice and runs the wizard.
 */
#include "newdialog.h"

#include <core/icore.h>
#include <core/iwizardfactory.h>

#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemDelegate>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Guarded: the factories go when the main window closes, maybe with the dialog open.
struct WizardFactoryContainer
{
    // QVariant needs a default constructor for the types it holds.
    WizardFactoryContainer() = default;
    WizardFactoryContainer(Core::IWizardFactory *w, int i) : wizard(w), wizardOption(i) {}

    QPointer<Core::IWizardFactory> wizard;
    int wizardOption = 0;
};

} // namespace

// Lets a QVariant hold the container, which addItem() and factoryOfItem() rely on. The macro
// specialises a Qt template and so has to stand outside the namespaces.
Q_DECLARE_METATYPE(WizardFactoryContainer)

namespace Core {
namespace Internal {

// Set in the constructor and cleared in the destructor, so it stays true while a closed dialog
// still waits for its deferred deletion.
static bool m_isRunning = false;

// Both settings hold ids taken from item data, not the displayed texts, so a changed display text
// does not lose the last choice.
const char kLastCategoryKey[] = "Core/NewDialog/LastCategory";
const char kLastPlatformKey[] = "Core/NewDialog/LastPlatform";

// Shows only the kinds and their categories of the template model, a
// standard item model.
class TwoLevelProxyModel : public QAbstractProxyModel
{
public:
    explicit TwoLevelProxyModel(QObject *parent) : QAbstractProxyModel(parent) {}

    // Proxy indexes carry the same row, column and internal pointer as the source indexes they
    // stand for, so the mapping functions need no table.
    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        const QModelIndex source = sourceModel()->index(row, column, mapToSource(parent));
        return source.isValid() ? createIndex(row, column, source.internalPointer())
                                : QModelIndex();
    }

    QModelIndex parent(const QModelIndex &index) const override
    {
        return mapFromSource(mapToSource(index).parent());
    }

    // Stops the tree below the categories. A kind has no valid parent, so its real row count is
    // passed on; a category has a valid parent and an invalid grandparent and reports 0, even with
    // ten templates under it.
    int rowCount(const QModelIndex &index) const override
    {
        if (index.isValid() && index.parent().isValid() && !index.parent().parent().isValid())
            return 0;
        return sourceModel()->rowCount(mapToSource(index));
    }

    int columnCount(const QModelIndex &index) const override
    {
        return sourceModel()->columnCount(mapToSource(index));
    }

    // The level is not checked here, so callers have to pass a kind or a category.
    QModelIndex mapFromSource(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QModelIndex();
        return createIndex(index.row(), index.column(), index.internalPointer());
    }

    // Finds the item by its parent item and position and lets it supply the source index, because
    // only a model can create its own indexes. An invalid index stays invalid and stands for the
    // root.
    QModelIndex mapToSource(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QModelIndex();
        // A standard item model's index points to the parent item.
        const auto parentItem = static_cast<QStandardItem *>(index.internalPointer());
        const QStandardItem *item = parentItem ? parentItem->child(index.row(), index.column())
                                               : nullptr;
        return item ? item->index() : QModelIndex();
    }
};

// Tells a template from the other items by its data: a kind stores its number in Qt::UserRole, a
// category its id, and only a template the container. The result is null for a null item, for the
// other two levels and for a template whose factory has been deleted, so callers have to test it.
static IWizardFactory *factoryOfItem(const QStandardItem *item)
{
    if (!item || !item->data(Qt::UserRole).canConvert<WizardFactoryContainer>())
        return nullptr;
    return item->data(Qt::UserRole).value<WizardFactoryContainer>().wizard;
}

// Hides the templates whose factories are not available for the platform.
class PlatformFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit PlatformFilterProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

    void setPlatform(const QString &platform)
    {
        m_platform = platform;
        // Rows are accepted or dropped when the filter runs, so a new platform has no effect until
        // it runs again.
        invalidateFilter();
    }

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        // Rows without a parent are the kinds. They always pass, because hiding one would hide
        // everything under it.
        if (!sourceParent.isValid())
            return true;
        const QModelIndex sourceIndex = sourceModel()->index(sourceRow, 0, sourceParent);
        // The cast holds because NewDialog sets its standard item model as the direct source; a
        // proxy in between would break it.
        const auto model = static_cast<const QStandardItemModel *>(sourceModel());
        // Categories have no factory and so pass, even when none of their templates does.
        if (IWizardFactory *factory = factoryOfItem(model->itemFromIndex(sourceIndex)))
            return factory->isAvailable(m_platform);
        return true;
    }

private:
    QString m_platform;
};

// Draws the kind rows of the category tree as headers.
class FancyTopLevelDelegate : public QItemDelegate
{
public:
    explicit FancyTopLevelDelegate(QObject *parent) : QItemDelegate(parent) {}

    // Kinds have no item flags and so arrive here without State_Enabled, which is what marks them
    // as headers. Categories are enabled and go straight to the base class.
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override
    {
        QStyleOptionViewItem newOption = option;
        if (!(option.state & QStyle::State_Enabled)) {
            QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
            gradient.setColorAt(0, option.palette.window().color().lighter(106));
            gradient.setColorAt(1, option.palette.window().color().darker(106));
            painter->fillRect(rect, gradient);
            painter->setPen(option.palette.window().color().darker(130));
            // A header at the very top of the view, where top is 0, gets no upper line.
            if (rect.top())
                painter->drawLine(rect.topRight(), rect.topLeft());
            painter->drawLine(rect.bottomRight(), rect.bottomLeft());
            // Otherwise the base class would draw the header text in the colours of a disabled
            // item.
            newOption.state |= QStyle::State_Enabled;
        }
        QItemDelegate::drawDisplay(painter, newOption, rect, text);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QItemDelegate::sizeHint(option, index);
        // Only the height has a lower limit: a hint of 80 by 17 becomes 80 by 24, while 80 by 30
        // stays as it is.
        size = size.expandedTo(QSize(0, 24));
        return size;
    }
};

NewDialog::NewDialog(QWidget *parent)
    : QDialog(parent)
    , m_model(new QStandardItemModel(this))
    , m_twoLevelProxyModel(new TwoLevelProxyModel(this))
    , m_filterProxyModel(new PlatformFilterProxyModel(this))
{
    ORB_CHECK(!m_isRunning);
    m_isRunning = true;
    // The deletion on closing is deferred, which lets accept() go on using the members after
    // QDialog::accept().
    setAttribute(Qt::WA_DeleteOnClose);
    ICore::registerWindow(this, Context("Core.NewDialog"));
    // Creates the views and the combo box, which have to exist before the models and connections
    // below are set.
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_twoLevelProxyModel->setSourceModel(m_model);
    m_filterProxyModel->setSourceModel(m_model);
    m_templateCategoryView->setModel(m_twoLevelProxyModel);
    m_templatesView->setModel(m_filterProxyModel);

    // setModel() gives each view a new selection model, so these connections have to come after
    // it.
    connect(m_templateCategoryView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &NewDialog::currentCategoryChanged);
    connect(m_templatesView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &NewDialog::currentItemChanged);
    // A double click bypasses the OK button and its enabled state, so accept() checks the current
    // template itself.
    connect(m_templatesView, &QAbstractItemView::doubleClicked, this, &NewDialog::accept);
    // This also fires while setWizardFactories() clears and refills the box.
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { setSelectedPlatform(m_comboBox->itemText(index)); });
}

void NewDialog::buildForm()
{
    setWindowTitle(tr("New Project"));
    resize(880, 520);
    auto grid = new QGridLayout(this);

    m_label = new QLabel(tr("Choose a template:"), this);
    m_label->setObjectName("label");
    grid->addWidget(m_label, 0, 0);

    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName("comboBox");
    auto comboRow = new QHBoxLayout;
    comboRow->addStretch();
    comboRow->addWidget(m_comboBox);
    grid->addLayout(comboRow, 0, 1, 1, 2);

    m_templateCategoryView = new QTreeView(this);
    m_templateCategoryView->setObjectName("templateCategoryView");
    // A view does not own its delegate, so the dialog is the parent that deletes it.
    m_templateCategoryView->setItemDelegate(new FancyTopLevelDelegate(this));
    m_templateCategoryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_templateCategoryView->setHeaderHidden(true);
    m_templateCategoryView->setRootIsDecorated(false);
    m_templateCategoryView->setIndentation(0);
    // The user can neither fold nor unfold the kinds, so showDialog() has to expand them.
    m_templateCategoryView->setItemsExpandable(false);
    m_templateCategoryView->setMaximumWidth(1000);
    m_templateCategoryView->setFocusPolicy(Qt::StrongFocus);
    m_templateCategoryView->setStyleSheet("QTreeView::branch { background: transparent; }");
    QPalette categoryPalette = m_templateCategoryView->palette();
    categoryPalette.setColor(QPalette::Active, QPalette::WindowText, QColor(97, 97, 97));
    categoryPalette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(97, 97, 97));
    categoryPalette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    m_templateCategoryView->setPalette(categoryPalette);
    grid->addWidget(m_templateCategoryView, 1, 0);

    m_templatesView = new QListView(this);
    m_templatesView->setObjectName("templatesView");
    m_templatesView->setIconSize(QSize(22, 22));
    m_templatesView->setMinimumHeight(180);
    m_templatesView->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(m_templatesView, 1, 1);

    auto frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette framePalette = frame->palette();
    // The frame fills itself with the Window colour; setting that to Base matches the usual
    // background of the text browser inside.
    framePalette.setColor(QPalette::Window, framePalette.color(QPalette::Base));
    frame->setPalette(framePalette);
    auto frameLayout = new QVBoxLayout(frame);
    m_imageLabel = new QLabel(frame);
    m_imageLabel->setObjectName("imageLabel");
    frameLayout->addWidget(m_imageLabel);
    m_templateDescription = new QTextBrowser(frame);
    m_templateDescription->setObjectName("templateDescription");
    m_templateDescription->setFrameShape(QFrame::NoFrame);
    m_templateDescription->setFocusPolicy(Qt::NoFocus);
    frameLayout->addWidget(m_templateDescription);
    grid->addWidget(frame, 1, 2);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                          Qt::Horizontal, this);
    buttonBox->setObjectName("buttonBox");
    m_okButton = buttonBox->button(QDialogButtonBox::Ok);
    m_okButton->setDefault(true);
    m_okButton->setText(tr("Choose..."));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &NewDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &NewDialog::reject);
    grid->addWidget(buttonBox, 2, 0, 1, 3);
}

NewDialog::~NewDialog()
{
    // ICore follows the flag through this dialog's destroyed() signal.
    ORB_CHECK(m_isRunning);
    m_isRunning = false;
}

bool NewDialog::event(QEvent *event)
{
    // Escape closes the dialog; no global shortcut may take it first.
    if (event->type() == QEvent::ShortcutOverride) {
        auto keyEvent = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press, which QDialog
        // answers with reject(). Escape with a modifier is left to the shortcuts.
        if (keyEvent->key() == Qt::Key_Escape && !keyEvent->modifiers()) {
            keyEvent->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

// Categories first, then ids: the order of the templates in the dialog.
static bool wizardLessThan(const IWizardFactory *f1, const IWizardFactory *f2)
{
    // Equal categories compare as 0 and leave the decision to the ids; if those are equal too, the
    // stable sort keeps the given order.
    if (const int cc = f1->category().compare(f2->category()))
        return cc < 0;
    return f1->id().name().compare(f2->id().name()) < 0;
}

// Replaces the whole content of the dialog and has to run before showDialog(), which looks up the
// platforms and categories entered here. The list is a copy, so sorting it does not touch the
// caller's.
void NewDialog::setWizardFactories(QList<IWizardFactory *> factories,
                                   const QString &defaultLocation,
                                   const QVariantMap &extraVariables)
{
    m_defaultLocation = defaultLocation;
    m_extraVariables = extraVariables;
    std::stable_sort(factories.begin(), factories.end(), wizardLessThan);

    // The model deletes the category items of an earlier list.
    m_model->clear();
    m_categoryItems.clear();
    // Fetched after clear(), which replaces the root item.
    QStandardItem *parentItem = m_model->invisibleRootItem();

    auto projectKindItem = new QStandardItem(tr("Projects"));
    projectKindItem->setData(IWizardFactory::ProjectWizard, Qt::UserRole);
    // Without flags a kind cannot be selected, and FancyTopLevelDelegate draws it as a header.
    projectKindItem->setFlags(Qt::NoItemFlags);
    auto filesKindItem = new QStandardItem(tr("Files and Classes"));
    filesKindItem->setData(IWizardFactory::FileWizard, Qt::UserRole);
    filesKindItem->setFlags(Qt::NoItemFlags);
    parentItem->appendRow(projectKindItem);
    parentItem->appendRow(filesKindItem);

    // Loaded once and kept for later lists; addItem() uses it for factories without an icon.
    if (m_dummyIcon.isNull())
        m_dummyIcon = QIcon(":/core/images/filenew.png");

    m_comboBox->clear();
    // This entry carries an empty platform id, which the filter hands to the factories like any
    // other.
    m_comboBox->addItem(tr("All Templates"), QString());
    const QStringList availablePlatforms = IWizardFactory::allAvailablePlatforms();
    for (const QString &platform : availablePlatforms) {
        const QString displayName = IWizardFactory::displayNameForPlatform(platform);
        m_comboBox->addItem(tr("%1 Templates").arg(displayName), platform);
    }
    m_comboBox->setCurrentIndex(0);
    m_comboBox->setEnabled(!availablePlatforms.isEmpty());

    for (IWizardFactory *factory : qAsConst(factories)) {
        // Every kind other than ProjectWizard ends up under Files and Classes.
        addItem(factory->kind() == IWizardFactory::ProjectWizard ? projectKindItem : filesKindItem,
                factory);
    }
    // Row 0 is the project kind, appended first. Removing it deletes the item, and as it has no
    // children, no pointer in m_categoryItems is affected. The files kind stays even when it is
    // empty.
    if (!projectKindItem->hasChildren())
        m_model->removeRow(0);
}

// Finds or creates the category below the given kind and appends the template to it. The factories
// arrive sorted, so categories and templates come out in the order of wizardLessThan(). A category
// used by both kinds gets an item under each.
void NewDialog::addItem(QStandardItem *topLevelCategoryItem, IWizardFactory *factory)
{
    const QString categoryName = factory->category();
    QStandardItem *categoryItem = nullptr;
    for (int i = 0; i < topLevelCategoryItem->rowCount(); ++i) {
        // Compares ids, so two categories with the same display name stay apart.
        if (topLevelCategoryItem->child(i, 0)->data(Qt::UserRole) == categoryName)
            categoryItem = topLevelCategoryItem->child(i, 0);
    }
    if (!categoryItem) {
        categoryItem = new QStandardItem;
        topLevelCategoryItem->appendRow(categoryItem);
        m_categoryItems.append(categoryItem);
        // The leading blanks stand in for the tree indentation, which buildForm() sets to 0.
        categoryItem->setText(QLatin1String("  ") + factory->displayCategory());
        categoryItem->setData(factory->category(), Qt::UserRole);
        categoryItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    auto wizardItem = new QStandardItem(factory->displayName());
    wizardItem->setIcon(factory->icon().isNull() ? m_dummyIcon : factory->icon());
    wizardItem->setData(QVariant::fromValue(WizardFactoryContainer(factory, 0)), Qt::UserRole);
    wizardItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    categoryItem->appendRow(wizardItem);
}

// Shows the dialog and returns at once, without waiting for the user's choice. A stored platform
// or category that no longer exists is ignored.
void NewDialog::showDialog()
{
    QSettings *settings = ICore::settings();
    const QString lastPlatform = settings->value(kLastPlatformKey).toString();
    const QString lastCategory = settings->value(kLastCategoryKey).toString();

    // The platform comes first, so that the filter is in place when the category below picks its
    // first template. An empty id needs no search, as it stands for All Templates.
    if (!lastPlatform.isEmpty()) {
        const int index = m_comboBox->findData(lastPlatform, Qt::UserRole, Qt::MatchExactly);
        if (index != -1)
            m_comboBox->setCurrentIndex(index);
    }

    QModelIndex idx;
    if (!lastCategory.isEmpty()) {
        for (QStandardItem *item : qAsConst(m_categoryItems)) {
            if (item->data(Qt::UserRole) == lastCategory)
                idx = m_twoLevelProxyModel->mapFromSource(m_model->indexFromItem(item));
        }
    }
    // Falls back to the first category of the first kind, which is Files and Classes if there are
    // no project templates.
    if (!idx.isValid())
        idx = m_twoLevelProxyModel->index(0, 0, m_twoLevelProxyModel->index(0, 0));
    // Triggers currentCategoryChanged(), which gives the list the root used further down.
    m_templateCategoryView->setCurrentIndex(idx);
    m_templateCategoryView->setFocus(Qt::NoFocusReason);

    for (int row = 0; row < m_twoLevelProxyModel->rowCount(); ++row)
        m_templateCategoryView->setExpanded(m_twoLevelProxyModel->index(row, 0), true);

    // If no category could be selected, the list root is invalid and row 0 is a kind; it has no
    // factory, so the description is cleared.
    currentItemChanged(m_filterProxyModel->index(0, 0, m_templatesView->rootIndex()));
    updateOkButton();
    show();
}

// Returns the id stored with the entry, not its text; it is empty for All Templates and for an
// empty box.
QString NewDialog::selectedPlatform() const
{
    return m_comboBox->itemData(m_comboBox->currentIndex()).toString();
}

bool NewDialog::isRunning()
{
    return m_isRunning;
}

// The state is saved and the dialog hidden before the wizard starts. Without a current template
// the dialog just closes.
void NewDialog::accept()
{
    saveState();
    QDialog::accept();

    if (!m_templatesView->currentIndex().isValid())
        return;
    const QModelIndex index = m_filterProxyModel->mapToSource(m_templatesView->currentIndex());
    IWizardFactory *wizard = factoryOfItem(m_model->itemFromIndex(index));
    // The factory may have been deleted since its template was selected.
    ORB_ASSERT(wizard, return);
    wizard->runWizard(wizard->runPath(m_defaultLocation), ICore::dialogParent(),
                      selectedPlatform(), m_extraVariables);
}

// Cancelling also stores the category and the platform for the next time.
void NewDialog::reject()
{
    saveState();
    QDialog::reject();
}

void NewDialog::updateOkButton()
{
    // An invalid current index stays invalid in the source model and has no item, so the button is
    // disabled in that case too.
    const QModelIndex index = m_filterProxyModel->mapToSource(m_templatesView->currentIndex());
    m_okButton->setEnabled(factoryOfItem(m_model->itemFromIndex(index)) != nullptr);
}

// The argument is the display text from the box and is ignored, because the filter needs the id.
void NewDialog::setSelectedPlatform(const QString & /*platform*/)
{
    m_filterProxyModel->setPlatform(selectedPlatform());
}

void NewDialog::currentCategoryChanged(const QModelIndex &index)
{
    // A kind has no templates of its own, so the list keeps its former root.
    if (!index.parent().isValid())
        return;
    // Each model accepts only its own indexes, so the category goes from the tree proxy to the
    // item model and from there to the filter.
    const QModelIndex sourceIndex = m_twoLevelProxyModel->mapToSource(index);
    const QModelIndex filterIndex = m_filterProxyModel->mapFromSource(sourceIndex);
    m_templatesView->setRootIndex(filterIndex);
    // Row 0 is the first template that passes the filter. If none does, the index is invalid and
    // the list has no current template.
    m_templatesView->setCurrentIndex(m_filterProxyModel->index(0, 0, filterIndex));
}

void NewDialog::currentItemChanged(const QModelIndex &index)
{
    const QModelIndex sourceIndex = m_filterProxyModel->mapToSource(index);
    const IWizardFactory *factory = factoryOfItem(m_model->itemFromIndex(sourceIndex));
    if (!factory) {
        m_templateDescription->clear();
        updateOkButton();
        return;
    }

    QString description = factory->description();
    QStringList displayNamesForSupportedPlatforms;
    const QStringList platforms = factory->supportedPlatforms();
    for (const QString &platform : platforms)
        displayNamesForSupportedPlatforms << IWizardFactory::displayNameForPlatform(platform);
    // HTML folds line breaks into blanks, so plain text needs explicit breaks to keep its lines.
    // Text that already looks rich is taken as it is.
    if (!Qt::mightBeRichText(description))
        description.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    description += QLatin1String("<br><br><b>");
    if (factory->flags().testFlag(IWizardFactory::PlatformIndependent)) {
        description += tr("Platform independent") + QLatin1String("</b>");
    } else {
        // Two platforms named Desktop and Android appear after the heading as Desktop Android, in
        // a fixed-width font.
        description += tr("Supported Platforms") + QLatin1String("</b>: <tt>")
                       + displayNamesForSupportedPlatforms.join(QLatin1Char(' '))
                       + QLatin1String("</tt>");
    }
    m_templateDescription->setHtml(description);

    if (!factory->descriptionImage().isEmpty()) {
        m_imageLabel->setVisible(true);
        m_imageLabel->setPixmap(Utils::ImageCache::pixmap(factory->descriptionImage()));
    } else {
        m_imageLabel->setVisible(false);
    }
    updateOkButton();
}

void NewDialog::saveState()
{
    const QModelIndex filterIdx = m_templateCategoryView->currentIndex();
    const QModelIndex idx = m_twoLevelProxyModel->mapToSource(filterIdx);
    QSettings *settings = ICore::settings();
    // With no current category the stored one is kept.
    if (QStandardItem *currentItem = m_model->itemFromIndex(idx))
        settings->setValue(kLastCategoryKey, currentItem->data(Qt::UserRole));
    // All Templates is stored as an empty id, which showDialog() takes as nothing to restore.
    settings->setValue(kLastPlatformKey, m_comboBox->currentData());
}

} // namespace Internal
} // namespace Core
