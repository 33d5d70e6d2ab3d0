#pragma once

#include <core/find/ifindsupport.h>

QT_BEGIN_NAMESPACE
class QAbstractItemView;
class QModelIndex;
QT_END_NAMESPACE

namespace Core {

struct ItemViewFindPrivate;

// Finds the next item of a view's model whose text holds the search text,
// depth first with wrap-around; no replace and no scope.
class ItemViewFind : public IFindSupport
{
    Q_OBJECT

public:
    enum FetchOption {
        DoNotFetchMore,
        FetchMoreWhileSearching
    };

    enum ColorOption {
        DarkColored,
        LightColored
    };

    explicit ItemViewFind(QAbstractItemView *view, int role = Qt::DisplayRole,
                          FetchOption option = DoNotFetchMore);
    ~ItemViewFind() override;

    bool supportsReplace() const override;
    FindFlags supportedFindFlags() const override;
    void resetIncrementalSearch() override;
    void clearHighlights() override;
    QString currentFindString() const override;
    QString completedFindString() const override;

    Result findIncremental(const QString &txt, FindFlags findFlags) override;
    Result findStep(const QString &txt, FindFlags findFlags) override;

    // The view above a find tool bar placeholder, joined with a new find
    // support; the caller puts the returned frame where the view would go.
    static QWidget *createSearchableWrapper(QAbstractItemView *view,
                                            ColorOption colorOption = DarkColored,
                                            FetchOption fetchOption = DoNotFetchMore);

private:
    Result find(const QString &txt, FindFlags findFlags, bool startFromCurrentIndex,
                bool *wrapped);
    QModelIndex nextIndex(const QModelIndex &idx, bool *wrapped) const;
    QModelIndex prevIndex(const QModelIndex &idx, bool *wrapped) const;
    QModelIndex followingIndex(const QModelIndex &idx, bool backward, bool *wrapped) const;
    void fetchMoreIfNeeded(const QModelIndex &idx) const;

    ItemViewFindPrivate *d;
};

} // namespace Core
