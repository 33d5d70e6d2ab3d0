#pragma once

#include "searchresultitem.h"

#include <QObject>
#include <QVariant>

namespace Core {

namespace Internal { class SearchResultWidget; }

// A searcher's handle on its entry of the results pane: hits go in, the
// user's answers come out. The pane owns it and may delete it while the
// searcher still runs, so keep it in a QPointer.
class SearchResult : public QObject
{
    Q_OBJECT

public:
    using AddMode = Search::AddMode;
    static constexpr AddMode InsertSorted = Search::InsertSorted;
    static constexpr AddMode AppendInOrder = Search::AppendInOrder;

    void setUserData(const QVariant &data);
    QVariant userData() const;
    QString textToReplace() const;
    void setSearchAgainSupported(bool supported);

public slots:
    void addResult(const QString &fileName, int lineNumber, const QString &lineText,
                   int searchTermStart, int searchTermLength,
                   const QVariant &userData = QVariant());
    // By value: a list handed over as a temporary gives its hits to the pane
    // instead of having them copied.
    void addResults(QList<Core::SearchResultItem> items, Core::Search::AddMode mode);
    void finishSearch(bool canceled);
    void setTextToReplace(const QString &textToReplace);
    void restart();
    void setSearchAgainEnabled(bool enabled);
    void popup();

signals:
    void activated(const Core::SearchResultItem &item);
    void replaceButtonClicked(const QString &replaceText,
                              const QList<Core::SearchResultItem> &checkedItems,
                              bool preserveCase);
    void cancelled();
    void paused(bool paused);
    void visibilityChanged(bool visible);
    void countChanged(int count);
    void searchAgainRequested();
    void requestEnabledCheck();

private:
    explicit SearchResult(Internal::SearchResultWidget *widget);
    friend class SearchResultWindow;

    Internal::SearchResultWidget *m_widget;
    QVariant m_userData;
};

} // namespace Core
