/*
 * Passes a searcher's calls on to the widget that shows the hits, and the widget's signals back
 * out as its own. Apart from the user data, which is only stored here, the state lives in the
 * widget, so the widget has to exist for as long as calls are made. The hit count is not forwarded
 * but read from the widget and emitted after each addition.
 */
#include "searchresult.h"

#include "searchresultwidget.h"

namespace Core {

using Internal::SearchResultWidget;

SearchResult::SearchResult(SearchResultWidget *widget)
    : m_widget(widget)
{
    connect(widget, &SearchResultWidget::activated, this, &SearchResult::activated);
    connect(widget, &SearchResultWidget::replaceButtonClicked,
            this, &SearchResult::replaceButtonClicked);
    connect(widget, &SearchResultWidget::cancelled, this, &SearchResult::cancelled);
    connect(widget, &SearchResultWidget::paused, this, &SearchResult::paused);
    connect(widget, &SearchResultWidget::visibilityChanged,
            this, &SearchResult::visibilityChanged);
    connect(widget, &SearchResultWidget::searchAgainRequested,
            this, &SearchResult::searchAgainRequested);
}

void SearchResult::setUserData(const QVariant &data)
{
    m_userData = data;
}

QVariant SearchResult::userData() const
{
    return m_userData;
}

QString SearchResult::textToReplace() const
{
    return m_widget->textToReplace();
}

void SearchResult::setSearchAgainSupported(bool supported)
{
    m_widget->setSearchAgainSupported(supported);
}

void SearchResult::addResult(const QString &fileName, int lineNumber, const QString &lineText,
                             int searchTermStart, int searchTermLength, const QVariant &userData)
{
    m_widget->addSingleResult(fileName, lineNumber, lineText, searchTermStart, searchTermLength,
                              userData);
    // Emitted once per call: 500 single hits give 500 signals, one batch of 500 through
    // addResults() gives one.
    emit countChanged(m_widget->resultCount());
}

void SearchResult::addResults(QList<SearchResultItem> items, Search::AddMode mode)
{
    // The list is moved on, so items is not to be read afterwards.
    m_widget->addResultItems(std::move(items), mode);
    emit countChanged(m_widget->resultCount());
}

void SearchResult::finishSearch(bool canceled)
{
    m_widget->finishSearch(canceled);
}

void SearchResult::setTextToReplace(const QString &textToReplace)
{
    m_widget->setTextToReplace(textToReplace);
}

void SearchResult::restart()
{
    // Only the widget is reset; m_userData stays for the next run.
    m_widget->resetForRestart();
}

void SearchResult::setSearchAgainEnabled(bool enabled)
{
    m_widget->setSearchAgainEnabled(enabled);
}

void SearchResult::popup()
{
    m_widget->sendRequestPopup();
}

} // namespace Core
