#include "settingsdialog.h"

#include "ioptionspage.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fancylineedit.h>
#include <utils/orbassert.h>

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include <algorithm>

static const char kLastPageKey[] = "General/LastPreferencePage";
static const char kDialogSizeKey[] = "Core/PreferenceDialogSize";

namespace Core {
namespace Internal {

// By category name, then by page id name, both ignoring letter case. Names are
// compared as a pair so that the order stays strict even for two category ids
// that differ in letter case only.
static bool optionsPageLessThan(const IOptionsPage *p1, const IOptionsPage *p2)
{
    if (p1->category().precedesByName(p2->category()))
        return true;
    if (p2->category().precedesByName(p1->category()))
        return false;
    return p1->id().precedesByName(p2->id());
}

static QList<IOptionsPage *> collectPages()
{
    QList<IOptionsPage *> pages = ExtensionSystem::PluginManager::objectsOfType<IOptionsPage>();
    std::stable_sort(pages.begin(), pages.end(), optionsPageLessThan);
    return pages;
}

class Category
{
public:
    Id id;
    int index = -1;
    QString displayName;
    QIcon icon;
    QList<IOptionsPage *> pages;
    QList<IOptionsPageProvider *> providers;
    bool providerPagesCreated = false;
    QTabWidget *tabWidget = nullptr;
};

class CategoryModel : public QAbstractListModel
{
public:
    explicit CategoryModel(QObject *parent);
    ~CategoryModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setPages(const QList<IOptionsPage *> &pages,
                  const QList<IOptionsPageProvider *> &providers);
    void ensurePages(Category *category);
    const QList<Category *> &categories() const { return m_categories; }

private:
    Category *categoryById(Id id);
    void checkUniquePageId(const IOptionsPage *page) const;

    QList<Category *> m_categories;
    QSet<Id> m_pageIds;
    QIcon m_emptyIcon;
};

CategoryModel::CategoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
    QPixmap empty(24, 24);
    empty.fill(Qt::transparent);
    m_emptyIcon = QIcon(empty);
}

CategoryModel::~CategoryModel()
{
    qDeleteAll(m_categories);
}

int CategoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_categories.size();
}

QVariant CategoryModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_categories.size())
        return QVariant();
    const Category *category = m_categories.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return category->displayName;
    case Qt::DecorationRole:
        return category->icon.isNull() ? m_emptyIcon : category->icon;
    }
    return QVariant();
}

void CategoryModel::checkUniquePageId(const IOptionsPage *page) const
{
    ORB_CHECK(!m_pageIds.contains(page->id()));
    if (m_pageIds.contains(page->id()))
        qWarning("duplicate options page id '%s'", page->id().name().constData());
}

// The first source in order that offers a name or an icon gives it.
template <typename Source>
static void fillCategory(Category *category, const Source *source)
{
    if (category->displayName.isEmpty())
        category->displayName = source->displayCategory();
    if (category->icon.isNull())
        category->icon = source->categoryIcon();
}

Category *CategoryModel::categoryById(Id id)
{
    for (Category *category : qAsConst(m_categories)) {
        if (category->id == id)
            return category;
    }
    auto category = new Category;
    category->id = id;
    m_categories.append(category);
    return category;
}

void CategoryModel::setPages(const QList<IOptionsPage *> &pages,
                             const QList<IOptionsPageProvider *> &providers)
{
    beginResetModel();

    qDeleteAll(m_categories);
    m_categories.clear();
    m_pageIds.clear();

    for (IOptionsPage *page : pages) {
        // A duplicate is still listed; the warning is all the author gets.
        checkUniquePageId(page);
        m_pageIds.insert(page->id());
        Category *category = categoryById(page->category());
        fillCategory(category, page);
        category->pages.append(page);
    }

    for (IOptionsPageProvider *provider : providers) {
        Category *category = categoryById(provider->category());
        fillCategory(category, provider);
        category->providers.append(provider);
    }

    std::sort(m_categories.begin(), m_categories.end(),
              [](const Category *c1, const Category *c2) { return c1->id.precedesByName(c2->id); });

    endResetModel();
}

void CategoryModel::ensurePages(Category *category)
{
    if (category->providerPagesCreated)
        return;
    QList<IOptionsPage *> createdPages;
    for (const IOptionsPageProvider *provider : qAsConst(category->providers))
        createdPages += provider->pages();
    for (const IOptionsPage *page : qAsConst(createdPages))
        checkUniquePageId(page);
    category->pages += createdPages;
    category->providerPagesCreated = true;
    std::stable_sort(category->pages.begin(), category->pages.end(), optionsPageLessThan);
}

// Keeps a category whose name, pages or providers match the filter text.
class CategoryFilterModel : public QSortFilterProxyModel
{
public:
    explicit CategoryFilterModel(QObject *parent) : QSortFilterProxyModel(parent) {}

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

bool CategoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;

    const QString pattern = filterRegExp().pattern();
    const auto model = static_cast<const CategoryModel *>(sourceModel());
    const Category *category = model->categories().at(sourceRow);
    for (const IOptionsPage *page : category->pages) {
        if (page->displayCategory().contains(pattern, Qt::CaseInsensitive)
                || page->displayName().contains(pattern, Qt::CaseInsensitive)
                || page->matches(pattern)) {
            return true;
        }
    }
    if (!category->providerPagesCreated) {
        for (const IOptionsPageProvider *provider : category->providers) {
            if (provider->matches(pattern))
                return true;
        }
    }
    return false;
}

class CategoryListViewDelegate : public QStyledItemDelegate
{
public:
    explicit CategoryListViewDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), 32));
        return size;
    }
};

// Exactly as wide as its widest category, so the pages get the rest.
class CategoryListView : public QListView
{
public:
    CategoryListView()
    {
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setItemDelegate(new CategoryListViewDelegate(this));
        verticalScrollBar()->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        const int width = sizeHintForColumn(0) + frameWidth() * 2 + 5
                          + verticalScrollBar()->width();
        return QSize(width, 100);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == verticalScrollBar()
                && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            updateGeometry();
        }
        return QListView::eventFilter(object, event);
    }
};

// Lets a page grow in height behind a vertical scroll bar rather than
// widening the dialog, and never asks for more than a moderate size.
class SmartScrollArea : public QScrollArea
{
public:
    explicit SmartScrollArea(QWidget *parent)
        : QScrollArea(parent)
    {
        setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        viewport()->setAutoFillBackground(false);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::event(event);
    }

    QSize minimumSizeHint() const override
    {
        const QWidget *inner = widget();
        if (!inner)
            return QSize(0, 0);
        const int frame = frameWidth() * 2;
        QSize size = inner->minimumSizeHint() + QSize(frame, frame);
        size.rwidth() += verticalScrollBar()->sizeHint().width();
        size.setWidth(qMin(size.width(), 810));
        size.setHeight(qMin(size.height(), 450));
        return size;
    }

    // Also called for the viewport, whose size already lacks a shown scroll
    // bar; the area's own size is what the page has to fit into.
    void resizeEvent(QResizeEvent *event) override
    {
        if (QWidget *inner = widget()) {
            const int frame = frameWidth() * 2;
            QSize innerSize = size() - QSize(frame, frame);
            const QSize innerMinimum = inner->minimumSizeHint();
            if (innerMinimum.height() > innerSize.height()) {
                innerSize.rwidth() -= verticalScrollBar()->sizeHint().width();
                innerSize.setHeight(innerMinimum.height());
            }
            inner->resize(innerSize);
        }
        QScrollArea::resizeEvent(event);
    }
};

static QPointer<SettingsDialog> s_instance;

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , m_pages(collectPages())
    , m_proxyModel(new CategoryFilterModel(this))
    , m_model(new CategoryModel(this))
    , m_pageStack(new QStackedLayout)
    , m_filterLineEdit(new Utils::FancyLineEdit)
    , m_categoryList(new CategoryListView)
    , m_headerLabel(new QLabel)
{
    m_filterLineEdit->setFiltering(true);
    buildLayout();

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Options"));

    m_model->setPages(m_pages,
                      ExtensionSystem::PluginManager::objectsOfType<IOptionsPageProvider>());

    m_proxyModel->setSourceModel(m_model);
    m_proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_categoryList->setIconSize(QSize(24, 24));
    m_categoryList->setModel(m_proxyModel);
    m_categoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_categoryList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(m_categoryList->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, &SettingsDialog::categoryRowChanged);
    // The filter model first, so that it has filtered when applyFilter runs.
    connect(m_filterLineEdit, &Utils::FancyLineEdit::filterChanged,
            m_proxyModel, &QSortFilterProxyModel::setFilterFixedString);
    connect(m_filterLineEdit, &Utils::FancyLineEdit::filterChanged,
            this, &SettingsDialog::applyFilter);

    m_categoryList->setFocus();
}

void SettingsDialog::buildLayout()
{
    QFont headerFont = m_headerLabel->font();
    headerFont.setBold(true);
    if (headerFont.pointSizeF() > 0)
        headerFont.setPointSizeF(headerFont.pointSizeF() + 2);
    m_headerLabel->setFont(headerFont);

    auto headerRow = new QHBoxLayout;
    const int leftMargin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    headerRow->addSpacerItem(new QSpacerItem(leftMargin, 0, QSizePolicy::Fixed,
                                             QSizePolicy::Ignored));
    headerRow->addWidget(m_headerLabel);

    m_pageStack->setContentsMargins(0, 0, 0, 0);
    m_pageStack->addWidget(new QWidget(this));

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply
                                          | QDialogButtonBox::Cancel);
    connect(buttonBox->button(QDialogButtonBox::Apply), &QAbstractButton::clicked,
            this, &SettingsDialog::applyVisitedPages);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);

    auto grid = new QGridLayout;
    grid->addWidget(m_filterLineEdit, 0, 0);
    grid->addLayout(headerRow, 0, 1);
    grid->addWidget(m_categoryList, 1, 0);
    grid->addLayout(m_pageStack, 1, 1);
    grid->addWidget(buttonBox, 2, 0, 1, 2);
    grid->setColumnStretch(1, 4);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    setLayout(grid);
}

QSize SettingsDialog::sizeHint() const
{
    return minimumSize();
}

SettingsDialog *SettingsDialog::dialogFor(QWidget *parent, Id initialPage)
{
    if (!s_instance)
        s_instance = new SettingsDialog(parent);
    s_instance->selectPage(initialPage);
    return s_instance;
}

void SettingsDialog::selectPage(Id pageId)
{
    if (!pageId.isValid()) {
        if (QSettings *settings = ICore::settings())
            pageId = Id::fromSetting(settings->value(QLatin1String(kLastPageKey)));
        if (!pageId.isValid())
            return;
    }

    const QList<Category *> &categories = m_model->categories();
    int foundRow = -1;
    int foundTab = -1;
    // Categories without providers first: only a miss there fetches provider pages.
    const auto search = [&](bool withProviders) {
        for (int row = 0; row < categories.size(); ++row) {
            Category *category = categories.at(row);
            if (category->providers.isEmpty() == withProviders)
                continue;
            buildCategoryTabs(category);
            for (int tab = 0; tab < category->pages.size(); ++tab) {
                if (category->pages.at(tab)->id() == pageId) {
                    foundRow = row;
                    foundTab = tab;
                    return true;
                }
            }
        }
        return false;
    };
    if (!search(false) && !search(true))
        return;

    m_categoryList->setCurrentIndex(m_proxyModel->mapFromSource(m_model->index(foundRow)));
    categories.at(foundRow)->tabWidget->setCurrentIndex(foundTab);
}

void SettingsDialog::buildCategoryTabs(Category *category)
{
    if (category->tabWidget)
        return;
    m_model->ensurePages(category);

    auto tabWidget = new QTabWidget;
    for (IOptionsPage *page : qAsConst(category->pages)) {
        QWidget *widget = page->widget();
        auto scrollArea = new SmartScrollArea(this);
        // A page breaking its contract gets an empty tab rather than a crash.
        if (!widget)
            widget = new QWidget;
        scrollArea->setWidget(widget);
        widget->setAutoFillBackground(false);
        tabWidget->addTab(scrollArea, page->displayName());
    }

    connect(tabWidget, &QTabWidget::currentChanged, this, &SettingsDialog::pageTabChanged);
    category->tabWidget = tabWidget;
    category->index = m_pageStack->addWidget(tabWidget);
}

void SettingsDialog::categoryRowChanged(const QModelIndex &current)
{
    if (current.isValid()) {
        selectCategory(m_proxyModel->mapToSource(current).row());
        return;
    }
    m_pageStack->setCurrentIndex(0);
    m_headerLabel->clear();
}

void SettingsDialog::selectCategory(int row)
{
    Category *category = m_model->categories().at(row);
    buildCategoryTabs(category);
    const int tab = category->tabWidget->currentIndex();
    if (tab != -1) {
        IOptionsPage *page = category->pages.at(tab);
        m_currentPage = page->id();
        m_visitedPages.insert(page);
    }
    m_pageStack->setCurrentIndex(category->index);
    m_headerLabel->setText(category->displayName);
    enableMatchingTabs(category, m_filterLineEdit->text());
}

void SettingsDialog::pageTabChanged(int tab)
{
    if (tab == -1)
        return;
    const QModelIndex current = m_proxyModel->mapToSource(m_categoryList->currentIndex());
    if (!current.isValid())
        return;
    const Category *category = m_model->categories().at(current.row());
    ORB_ASSERT(tab < category->pages.size(), return);
    IOptionsPage *page = category->pages.at(tab);
    m_currentPage = page->id();
    m_visitedPages.insert(page);
}

void SettingsDialog::applyFilter(const QString &text)
{
    if (!m_categoryList->currentIndex().isValid() && m_model->rowCount() > 0)
        m_categoryList->setCurrentIndex(m_proxyModel->index(0, 0));

    const QModelIndex current = m_categoryList->currentIndex();
    if (current.isValid())
        enableMatchingTabs(m_model->categories().at(m_proxyModel->mapToSource(current).row()),
                           text);
}

void SettingsDialog::enableMatchingTabs(Category *category, const QString &text)
{
    QTabWidget *tabWidget = category->tabWidget;
    QVector<bool> enabled;
    int firstEnabled = -1;
    for (int tab = 0; tab < category->pages.size(); ++tab) {
        const IOptionsPage *page = category->pages.at(tab);
        const bool matching = text.isEmpty()
                || page->category().toString().contains(text, Qt::CaseInsensitive)
                || page->displayName().contains(text, Qt::CaseInsensitive)
                || page->matches(text);
        enabled.append(matching);
        if (matching && firstEnabled < 0)
            firstEnabled = tab;
    }

    // The tab bar moves away from a current tab that gets disabled, through
    // every tab on its way. Enabling first, moving to the first match, and
    // disabling the current tab last keeps it from marking pages visited
    // that the user never sees.
    for (int tab = 0; tab < enabled.size(); ++tab) {
        if (enabled.at(tab))
            tabWidget->setTabEnabled(tab, true);
    }
    const int current = tabWidget->currentIndex();
    if (current >= 0 && !enabled.at(current) && firstEnabled >= 0)
        tabWidget->setCurrentIndex(firstEnabled);
    const int shown = tabWidget->currentIndex();
    for (int tab = 0; tab < enabled.size(); ++tab) {
        if (!enabled.at(tab) && tab != shown)
            tabWidget->setTabEnabled(tab, false);
    }
    if (shown >= 0 && !enabled.at(shown)) {
        const QSignalBlocker blocker(tabWidget);
        tabWidget->setTabEnabled(shown, false);
    }
}

void SettingsDialog::detachTabSignals()
{
    for (const Category *category : m_model->categories()) {
        if (category->tabWidget)
            disconnect(category->tabWidget, &QTabWidget::currentChanged,
                       this, &SettingsDialog::pageTabChanged);
    }
}

void SettingsDialog::applyVisitedPages()
{
    for (IOptionsPage *page : qAsConst(m_visitedPages))
        page->apply();
    m_applied = true;
}

void SettingsDialog::accept()
{
    if (m_finished)
        return;
    m_finished = true;
    detachTabSignals();
    // Set first: a caller asking again from inside apply() gets this result.
    m_applied = true;
    applyVisitedPages();
    for (IOptionsPage *page : m_pages)
        page->finish();
    done(QDialog::Accepted);
}

void SettingsDialog::reject()
{
    if (m_finished)
        return;
    m_finished = true;
    detachTabSignals();
    for (IOptionsPage *page : m_pages)
        page->finish();
    done(QDialog::Rejected);
}

void SettingsDialog::done(int result)
{
    if (QSettings *settings = ICore::settings())
        settings->setValue(QLatin1String(kLastPageKey), m_currentPage.toString());
    ICore::saveSettings();
    for (int i = m_eventLoops.size() - 1; i >= 0; --i)
        m_eventLoops.at(i)->exit();
    m_eventLoops.clear();
    QDialog::done(result);
}

bool SettingsDialog::runModal()
{
    if (m_running) {
        // Closing already (a page's apply() or finish() asked again): the
        // buttons no longer end the dialog, so waiting would never end.
        if (m_finished)
            return m_applied;
        auto loop = new QEventLoop(this);
        m_eventLoops.append(loop);
        loop->exec();
        return m_applied;
    }

    m_running = true;
    m_finished = false;
    QSettings *settings = ICore::settings();
    if (settings && settings->contains(QLatin1String(kDialogSizeKey)))
        resize(settings->value(QLatin1String(kDialogSizeKey)).toSize());
    exec();
    m_running = false;
    s_instance = nullptr;
    if (settings)
        settings->setValue(QLatin1String(kDialogSizeKey), size());
    // The dialog may still be on the stack of a caller waiting in its own loop.
    deleteLater();
    return m_applied;
}

} // namespace Internal
} // namespace Core
