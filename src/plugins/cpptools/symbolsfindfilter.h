/*
 * Holds the user's choice of symbol kinds and scope for the next search, and ties running searches
 * to the result panes they fill. The configuration widget reads and writes that choice through the
 * inline accessors, and symbolsToSearchChanged tells it to read them again. A running search is
 * represented by a future watcher, which serves as the key to its result pane.
 */
#pragma once

#include "symbolsearcher.h"

#include <core/find/ifindfilter.h>
#include <core/find/searchresultitem.h>
#include <core/id.h>

#include <QFutureWatcher>
#include <QMap>
#include <QPointer>

namespace Core { class SearchResult; }

namespace CppTools {

class CppModelManager;

namespace Internal {

// The "C++ Symbols" scope of the advanced find: runs the code model's symbol
// searcher in the pool and streams its hits into the results pane.
class SymbolsFindFilter : public Core::IFindFilter
{
    Q_OBJECT

public:
    using SearchScope = SymbolSearcher::SearchScope;

    explicit SymbolsFindFilter(CppModelManager *manager);
    ~SymbolsFindFilter() override;

    QString id() const override;
    QString displayName() const override;
    bool isEnabled() const override;

    void findAll(const QString &txt, Core::FindFlags findFlags) override;

    QWidget *createConfigWidget() override;
    void writeSettings(QSettings *settings) override;
    void readSettings(QSettings *settings) override;

    // Emits nothing, so a click that the configuration widget writes back here does not make the
    // widget reload itself.
    void setSymbolsToSearch(const SymbolSearcher::SymbolTypes &types) { m_symbolsToSearch = types; }
    SymbolSearcher::SymbolTypes symbolsToSearch() const { return m_symbolsToSearch; }

    void setSearchScope(SearchScope scope) { m_scope = scope; }
    SearchScope searchScope() const { return m_scope; }

    QString label() const;
    QString toolTip(Core::FindFlags findFlags) const;

signals:
    // Carries no values: the configuration widget answers it by reading both the kinds and the
    // scope back from the filter.
    void symbolsToSearchChanged();

private slots:
    void openEditor(const Core::SearchResultItem &item);
    void addResults(int begin, int end);
    void finish();
    void cancel();
    void setPaused(bool paused);
    void onTaskStarted(Core::Id type);
    void onAllTasksFinished(Core::Id type);
    void searchAgain();

private:
    void startSearch(Core::SearchResult *search);
    QFutureWatcher<Core::SearchResultItem> *watcherOfSender() const;

    CppModelManager *m_manager;
    bool m_enabled = true;
    // The QPointer turns null when its SearchResult is destroyed, so an entry can outlive its pane
    // and the pointer needs a check before use.
    QMap<QFutureWatcher<Core::SearchResultItem> *, QPointer<Core::SearchResult>> m_watchers;
    SymbolSearcher::SymbolTypes m_symbolsToSearch = SymbolSearcher::Classes | SymbolSearcher::Functions
            | SymbolSearcher::Enums | SymbolSearcher::Declarations;
    SearchScope m_scope = SymbolSearcher::SearchProjectsOnly;
};

} // namespace Internal
} // namespace CppTools
