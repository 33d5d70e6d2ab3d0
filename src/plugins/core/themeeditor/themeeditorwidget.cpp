/*
 * Builds the editor form, a filter line above a view that reads the theme model through a
 * QSortFilterProxyModel, and runs the colour dialog. The list stays empty until initFrom()
 * supplies a model. Values in the second column are edited through the item delegate, while a
 * double click on a colour role's name goes to changeColor(), which recolours the role's variable.
 * Indexes coming from the view belong to the proxy and must be mapped before they are used as
 * model rows.
 */
#include "themeeditorwidget.h"

#include "themecolorstableview.h"
#include "themesettingsitemdelegate.h"
#include "themesettingstablemodel.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace Core::Internal::ThemeEditor {

ThemeEditorWidget::ThemeEditorWidget(QWidget *parent)
    : QWidget(parent)
    , m_proxyModel(new QSortFilterProxyModel(this))
{
    setObjectName(QLatin1String("Core__Internal__ThemeEditor__ThemeEditorWidget"));
    resize(400, 300);
    setWindowTitle(tr("Theme Editor"));
    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout_2"));
    m_ui.label = new QLabel(tr("Filter:"), this);
    m_ui.label->setObjectName(QLatin1String("label"));
    horizontalLayout->addWidget(m_ui.label);
    m_ui.filter = new QLineEdit(this);
    m_ui.filter->setObjectName(QLatin1String("filter"));
    horizontalLayout->addWidget(m_ui.filter);
    verticalLayout->addLayout(horizontalLayout);
    m_ui.tableView = new ThemeColorsTableView(this);
    m_ui.tableView->setObjectName(QLatin1String("tableView"));
    verticalLayout->addWidget(m_ui.tableView);

    m_proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxyModel->setFilterKeyColumn(0);
    m_ui.tableView->setModel(m_proxyModel);
    m_ui.tableView->setItemDelegate(new ThemeSettingsItemDelegate(this));

    // The overload taking a string is picked, so the typed text acts as a regular expression
    // pattern.
    connect(m_ui.filter, &QLineEdit::textChanged, m_proxyModel,
            QOverload<const QString &>::of(&QSortFilterProxyModel::setFilterRegularExpression));
    connect(m_ui.tableView, &QAbstractItemView::doubleClicked,
            this, &ThemeEditorWidget::changeColor);
}

void ThemeEditorWidget::initFrom(const Utils::Theme *theme)
{
    // The old model is deleted after the proxy has switched to the new one, so the proxy never
    // points at a destroyed source.
    ThemeSettingsTableModel *oldModel = m_model;
    m_model = new ThemeSettingsTableModel(this);
    m_model->initFrom(theme);
    m_proxyModel->setSourceModel(m_model);
    delete oldModel;
    m_ui.tableView->setColumnWidth(0, 400);
    m_ui.tableView->setColumnWidth(1, 300);
}

void ThemeEditorWidget::setReadOnly(bool readOnly)
{
    m_ui.tableView->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked
                                                   | QAbstractItemView::EditKeyPressed);
    m_ui.filter->setEnabled(!readOnly);
}

void ThemeEditorWidget::changeColor(const QModelIndex &index)
{
    // The view emits doubleClicked even when editing is off, so the triggers set by setReadOnly()
    // are checked here too. There is no model before the first initFrom().
    if (!m_model || !(m_ui.tableView->editTriggers() & QAbstractItemView::DoubleClicked))
        return;
    const QModelIndex sourceIndex = m_proxyModel->mapToSource(index);
    // Column 1 is left to the delegate's combo box; header rows have section -1 and drop out here
    // as well.
    if (m_model->sectionForRow(sourceIndex.row()) != ThemeSettingsTableModel::SectionColors
            || sourceIndex.column() == 1) {
        return;
    }
    const ColorRolePtr colorRole
        = m_model->colors()->colorRole(m_model->rowInSection(sourceIndex.row()));

    QColorDialog dialog(this);
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    dialog.setCurrentColor(colorRole->colorVariable()->color());

    // The custom slots offer the theme's other colours, the rest stays empty.
    const int slotCount = QColorDialog::customCount();
    // Custom colours are static and shared by the application's colour dialogs, so leftovers from
    // another theme are cleared first.
    for (int i = 0; i < slotCount; ++i)
        QColorDialog::setCustomColor(i, Qt::transparent);
    int slot = 0;
    const QSet<ColorVariablePtr> variables = m_model->colors()->variables();
    for (const ColorVariablePtr &variable : variables) {
        if (slot >= slotCount)
            break;
        QColorDialog::setCustomColor(slot++, variable->color());
    }

    if (dialog.exec() != QDialog::Accepted)
        return;
    // The colour is set on the variable, not the role: if two roles share it, both change, which
    // is why the whole table is refreshed.
    colorRole->colorVariable()->setColor(dialog.currentColor());
    m_model->markEverythingChanged();
}

} // namespace Core::Internal::ThemeEditor
