#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QItemSelectionModel;
class QLineEdit;
class QModelIndex;
class QTreeView;
QT_END_NAMESPACE

namespace CppEditor::Internal {

// A sortable tree view with a filter line below it. The view only reports
// the filter text; whoever owns the model applies it.
class FilterableView : public QWidget
{
    Q_OBJECT

public:
    explicit FilterableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    QItemSelectionModel *selectionModel() const;
    // Makes the whole row of the index selected and current.
    void selectIndex(const QModelIndex &index);
    // All columns but the last, which stretches.
    void resizeColumns();

signals:
    void filterChanged(const QString &filterText);

public slots:
    void clearFilter();

private:
    QTreeView *m_view;
    QLineEdit *m_lineEdit;
};

} // namespace CppEditor::Internal
