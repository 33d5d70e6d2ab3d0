/*
 * Lays out a tree view above a filter line and passes changes of the filter text on as a signal.
 * Typing and the Clear button take the same path, through the line edit's textChanged.
 */
#include "filterableview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace CppEditor::Internal {

FilterableView::FilterableView(QWidget *parent)
    : QWidget(parent)
    , m_view(new QTreeView(this))
    , m_lineEdit(new QLineEdit(this))
{
    m_view->setAlternatingRowColors(true);
    // Long paths lose their middle, so the start and the file name stay readable.
    m_view->setTextElideMode(Qt::ElideMiddle);
    m_view->setSortingEnabled(true);

    m_lineEdit->setPlaceholderText(tr("File Path"));
    auto label = new QLabel(tr("&Filter:"), this);
    label->setBuddy(m_lineEdit);
    auto clearButton = new QPushButton(tr("&Clear"), this);

    auto filterBarLayout = new QHBoxLayout;
    filterBarLayout->addWidget(label);
    filterBarLayout->addWidget(m_lineEdit);
    filterBarLayout->addWidget(clearButton);

    auto mainLayout = new QVBoxLayout(this);
    mainLayout->addWidget(m_view);
    mainLayout->addLayout(filterBarLayout);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &FilterableView::filterChanged);
    connect(clearButton, &QPushButton::clicked, this, &FilterableView::clearFilter);
}

// The view doesn't take ownership of the model. Setting one also gives the view a new selection
// model, so fetch that and connect to it afterwards.
void FilterableView::setModel(QAbstractItemModel *model)
{
    m_view->setModel(model);
}

QItemSelectionModel *FilterableView::selectionModel() const
{
    return m_view->selectionModel();
}

// The index must belong to the model set on the view; with a proxy model, that means an index of
// the proxy.
void FilterableView::selectIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FilterableView::resizeColumns()
{
    const QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    // With three columns, last is 2 and columns 0 and 1 are resized; with none, last is -1 and the
    // loop doesn't run.
    for (int column = 0, last = model->columnCount() - 1; column < last; ++column)
        m_view->resizeColumnToContents(column);
}

// Clearing a line that holds text emits filterChanged with an empty string; an already empty line
// emits nothing.
void FilterableView::clearFilter()
{
    m_lineEdit->clear();
}

} // namespace CppEditor::Internal
