/*
 * Shows the kit tree with its buttons and, below it, the editor of the selected kit, and offers
 * both as an options page. The buttons act on the model's working copies; the registered kits
 * change when the page's apply() runs. The selection, read through currentIndex(), decides which
 * editor is visible and which buttons are enabled. The widget is built on first use and deleted by
 * finish(), so edits not applied by then are lost with it.
 */
#include "kitoptionspage.h"

#include "kit.h"
#include "kitmanager.h"
#include "kitmanagerconfigwidget.h"
#include "kitmodel.h"
#include "projectexplorerconstants.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

class KitOptionsPageWidget : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::Internal::KitOptionsPageWidget)

public:
    KitOptionsPageWidget();
    ~KitOptionsPageWidget() override;

    QModelIndex currentIndex() const;
    void selectRow(const QModelIndex &index);

    void addKit();
    void cloneKit();
    void removeKit();
    void makeDefaultKit();
    void updateButtons();
    void onSelectionChanged();

    QTreeView *m_kitsView = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_cloneButton = nullptr;
    QPushButton *m_delButton = nullptr;
    QPushButton *m_makeDefaultButton = nullptr;

    KitModel *m_model = nullptr;
    QItemSelectionModel *m_selectionModel = nullptr;
    // The model deletes an editor with its node; the guarded pointer is then null instead of
    // dangling.
    QPointer<KitManagerConfigWidget> m_currentWidget;
};

KitOptionsPageWidget::KitOptionsPageWidget()
{
    m_kitsView = new QTreeView(this);
    m_kitsView->setObjectName(QLatin1String("kitsView"));
    m_kitsView->setUniformRowHeights(true);
    m_kitsView->header()->setStretchLastSection(true);
    // With its vertical size hint ignored, the tree takes the height that its stretch of 1 gives
    // it, next to editors added with stretch 0.
    m_kitsView->setSizePolicy(m_kitsView->sizePolicy().horizontalPolicy(),
                              QSizePolicy::Ignored);

    m_addButton = new QPushButton(tr("Add"), this);
    m_cloneButton = new QPushButton(tr("Clone"), this);
    m_delButton = new QPushButton(tr("Remove"), this);
    m_makeDefaultButton = new QPushButton(tr("Make Default"), this);

    auto buttonLayout = new QVBoxLayout;
    buttonLayout->setSpacing(6);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(m_addButton);
    buttonLayout->addWidget(m_cloneButton);
    buttonLayout->addWidget(m_delButton);
    buttonLayout->addWidget(m_makeDefaultButton);
    buttonLayout->addStretch();

    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->addWidget(m_kitsView);
    horizontalLayout->addLayout(buttonLayout);

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->addLayout(horizontalLayout, 1);

    // Every kit editor goes below the tree, hidden until its row is selected.
    m_model = new KitModel(verticalLayout, this);
    connect(m_model, &KitModel::kitStateChanged, this, &KitOptionsPageWidget::updateButtons);
    m_kitsView->setModel(m_model);
    m_kitsView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_kitsView->expandAll();

    // Fetched after setModel(), which gives the view a new selection model; one taken earlier
    // would not belong to these rows.
    m_selectionModel = m_kitsView->selectionModel();
    connect(m_selectionModel, &QItemSelectionModel::selectionChanged,
            this, &KitOptionsPageWidget::onSelectionChanged);
    // Connected after the model made its own connections in its constructor, so the model has
    // added or removed the node by the time this slot looks up the editor.
    KitManager *km = KitManager::instance();
    connect(km, &KitManager::kitAdded, this, &KitOptionsPageWidget::onSelectionChanged);
    connect(km, &KitManager::kitRemoved, this, &KitOptionsPageWidget::onSelectionChanged);
    connect(km, &KitManager::kitUpdated, this, &KitOptionsPageWidget::onSelectionChanged);

    connect(m_addButton, &QAbstractButton::clicked, this, &KitOptionsPageWidget::addKit);
    connect(m_cloneButton, &QAbstractButton::clicked, this, &KitOptionsPageWidget::cloneKit);
    connect(m_delButton, &QAbstractButton::clicked, this, &KitOptionsPageWidget::removeKit);
    connect(m_makeDefaultButton, &QAbstractButton::clicked,
            this, &KitOptionsPageWidget::makeDefaultKit);

    updateButtons();
}

KitOptionsPageWidget::~KitOptionsPageWidget()
{
    // The model's nodes own the editors: they go before the other children.
    m_kitsView->setModel(nullptr);
    delete m_model;
}

void KitOptionsPageWidget::selectRow(const QModelIndex &index)
{
    // Changes the selection but not the view's current item; currentIndex() reads the selection,
    // so the rest of the page follows.
    m_selectionModel->select(index, QItemSelectionModel::Clear
                                     | QItemSelectionModel::SelectCurrent
                                     | QItemSelectionModel::Rows);
}

void KitOptionsPageWidget::onSelectionChanged()
{
    // A group row or an empty selection gives a null editor, which hides the present one and shows
    // none.
    const QModelIndex current = currentIndex();
    KitManagerConfigWidget *newWidget = m_model->editorAt(current);
    if (newWidget == m_currentWidget)
        return;

    if (m_currentWidget)
        m_currentWidget->setVisible(false);

    m_currentWidget = newWidget;

    if (m_currentWidget) {
        m_currentWidget->setVisible(true);
        m_kitsView->scrollTo(current);
    }

    updateButtons();
}

void KitOptionsPageWidget::addKit()
{
    Kit *k = m_model->addWorkingKit(nullptr);
    selectRow(m_model->indexOf(k));
}

void KitOptionsPageWidget::cloneKit()
{
    Kit *current = m_model->kitAt(currentIndex());
    if (!current)
        return;

    // The base is a working copy, so the clone takes over edits that were not applied yet.
    Kit *k = m_model->addWorkingKit(current);
    const QModelIndex newIdx = m_model->indexOf(k);
    m_kitsView->scrollTo(newIdx);
    selectRow(newIdx);
}

void KitOptionsPageWidget::removeKit()
{
    // A registered kit only leaves the tree here and is deregistered by apply().
    if (Kit *k = m_model->kitAt(currentIndex()))
        m_model->removeWorkingKit(k);
}

void KitOptionsPageWidget::makeDefaultKit()
{
    m_model->setDefaultKitAt(currentIndex());
    // Needed because a new default neither changes the selection nor emits kitStateChanged().
    updateButtons();
}

void KitOptionsPageWidget::updateButtons()
{
    if (!m_kitsView)
        return;
    bool hasCurrent = false;
    bool isAutoDetected = false;
    bool isDefaultKit = false;

    // The three flags stay false for a group row or no selection, which disables the three buttons
    // set below; Add is left alone. An auto-detected kit can be cloned but not removed.
    if (Kit *k = m_model->kitAt(currentIndex())) {
        hasCurrent = true;
        isAutoDetected = k->isAutoDetected();
        isDefaultKit = m_model->isDefaultKit(k);
    }

    m_cloneButton->setEnabled(hasCurrent);
    m_delButton->setEnabled(hasCurrent && !isAutoDetected);
    m_makeDefaultButton->setEnabled(hasCurrent && !isDefaultKit);
}

QModelIndex KitOptionsPageWidget::currentIndex() const
{
    if (!m_selectionModel)
        return QModelIndex();

    const QModelIndexList idxs = m_selectionModel->selectedRows();
    // Anything but exactly one selected row counts as no selection.
    if (idxs.count() != 1)
        return QModelIndex();
    return idxs.at(0);
}

} // namespace Internal

KitOptionsPage::KitOptionsPage()
{
    setId(Constants::KITS_SETTINGS_PAGE_ID);
    setDisplayName(tr("Kits"));
    setCategory(Constants::PROJECTEXPLORER_SETTINGS_CATEGORY);
    setDisplayCategory(QCoreApplication::translate("ProjectExplorer", "Build & Run"));
    setCategoryIcon(QLatin1String(":/projectexplorer/images/category_buildrun.png"));
}

QWidget *KitOptionsPage::widget()
{
    // After finish() the next call builds a new widget, which reads the kits from the manager
    // again.
    if (!m_widget)
        m_widget = new Internal::KitOptionsPageWidget;
    return m_widget;
}

void KitOptionsPage::apply()
{
    // Without a widget nothing was edited, so there is nothing to apply.
    if (m_widget)
        m_widget->m_model->apply();
}

void KitOptionsPage::finish()
{
    if (m_widget) {
        delete m_widget;
        m_widget = nullptr;
    }
}

void KitOptionsPage::revealKit(Kit *k)
{
    if (!k)
        return;
    // Builds the page if it is not there yet. The cast holds because widget() creates no other
    // type.
    auto w = static_cast<Internal::KitOptionsPageWidget *>(widget());
    const QModelIndex index = w->m_model->indexOf(k);
    w->selectRow(index);
    w->m_kitsView->scrollTo(index);
}

} // namespace ProjectExplorer
