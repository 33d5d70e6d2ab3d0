#pragma once

#include <QSortFilterProxyModel>

#include <unordered_map>

namespace CPlusPlus { class OverviewModel; }

namespace CppTools::Internal {

// The outline as the editor's symbol selector shows it: rows made by macro
// expansions are hidden, with their children. Sorting orders the texts the
// rows show, but prints a row's type only when its name alone cannot
// decide: printing types at every comparison made sorting a large file
// several times slower.
class OverviewProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit OverviewProxyModel(CPlusPlus::OverviewModel *sourceModel, QObject *parent = nullptr);
    ~OverviewProxyModel() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

private:
    struct SortKey
    {
        QString name;
        bool nameLeads = false; // the shown text starts with the name
        bool hasText = false;
        QString text;
    };

    SortKey &sortKey(const QModelIndex &sourceIndex) const;
    const QString &shownText(const QModelIndex &sourceIndex, SortKey &key) const;

    CPlusPlus::OverviewModel *m_sourceModel;
    // By the row's symbol (the prompt row has none), for one build of the
    // source model; clearing keeps the buckets for the next.
    mutable std::unordered_map<const void *, SortKey> m_sortKeys;
};

} // namespace CppTools::Internal
