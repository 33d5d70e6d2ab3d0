#pragma once

#include <QSortFilterProxyModel>

namespace CPlusPlus { class OverviewModel; }

namespace CppTools::Internal {

// The outline as the editor's symbol selector shows it: rows made by macro
// expansions are hidden, with their children.
class OverviewProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit OverviewProxyModel(CPlusPlus::OverviewModel *sourceModel, QObject *parent = nullptr);
    ~OverviewProxyModel() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    CPlusPlus::OverviewModel *m_sourceModel;
};

} // namespace CppTools::Internal
