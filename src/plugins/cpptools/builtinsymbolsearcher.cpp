/*
 * Finds symbols by name across a snapshot of parsed documents. runSearch() turns the search text
 * and flags into one regular expression, builds a symbol index for each document that passes the
 * file filter, and tests the name of every entry in it. Matches go through resultItem() and are
 * reported in one batch per document. Pause and cancel are honoured between documents.
 */
#include "builtinsymbolsearcher.h"

#include "cpptoolsplugin.h"
#include "searchsymbols.h"

#include <QRegExp>
#include <QVector>

namespace CppTools::Internal {

BuiltinSymbolSearcher::BuiltinSymbolSearcher(const CPlusPlus::Snapshot &snapshot,
                                             const Parameters &parameters,
                                             const QSet<QString> &fileNames,
                                             QObject *parent)
    : SymbolSearcher(parent)
    , m_snapshot(snapshot)
    , m_parameters(parameters)
    , m_fileNames(fileNames)
{
}

BuiltinSymbolSearcher::~BuiltinSymbolSearcher() = default;

// Functions show their unqualified name directly followed by their type, with the scope taken from
// the qualified name; declarations show their full form, other entries the bare name. A scope of
// "N::C" becomes the path N, C, and an empty scope an empty path. The index entry travels along in
// userData.
static Core::SearchResultItem resultItem(const IndexItem::Ptr &info)
{
    QString text = info->symbolName();
    QString scope = info->symbolScope();
    if (info->type() == IndexItem::Function) {
        QString name;
        info->unqualifiedNameAndScope(info->symbolName(), &name, &scope);
        text = name + info->symbolType();
    } else if (info->type() == IndexItem::Declaration) {
        text = info->representDeclaration();
    }

    Core::SearchResultItem item;
    item.pathParts = scope.split(QLatin1String("::"), Qt::SkipEmptyParts);
    item.lineText = text;
    item.searchTermStart = -1;
    item.searchTermLength = 0;
    item.icon = info->icon();
    item.lineNumber = -1;
    item.userData = QVariant::fromValue(info);
    return item;
}

void BuiltinSymbolSearcher::runSearch(QFutureInterface<Core::SearchResultItem> &future)
{
    future.setProgressRange(0, m_snapshot.size());
    future.setProgressValue(0);
    int progress = 0;

    SearchSymbols search(CppToolsPlugin::stringTable());
    search.setSymbolsToSearchFor(m_parameters.types);

    const Core::FindFlags flags = m_parameters.flags;
    // Plain text is escaped, so "a.b" matches only a literal dot. This has to happen before the
    // word boundaries are added, or their backslashes would be escaped too.
    QString pattern = flags & Core::FindRegularExpression ? m_parameters.text
                                                          : QRegExp::escape(m_parameters.text);
    if (flags & Core::FindWholeWords)
        pattern = QString::fromLatin1("\\b%1\\b").arg(pattern);
    const QRegExp matcher(pattern, flags & Core::FindCaseSensitive ? Qt::CaseSensitive
                                                                   : Qt::CaseInsensitive);

    for (auto it = m_snapshot.begin(), end = m_snapshot.end(); it != end; ++it) {
        if (future.isPaused())
            future.waitForResume();
        if (future.isCanceled())
            break;
        if (m_fileNames.isEmpty() || m_fileNames.contains(it.value()->fileName())) {
            QVector<Core::SearchResultItem> resultItems;
            const IndexItem::Ptr root = search(it.value());
            // A document may yield no index, in which case there is nothing to visit.
            if (root) {
                root->visitAllChildren([&](const IndexItem::Ptr &info) {
                    if (matcher.indexIn(info->symbolName()) != -1)
                        resultItems.append(resultItem(info));
                    // Recursion goes on below entries that do not match, so a matching member of a
                    // class with another name is still found.
                    return IndexItem::Recurse;
                });
            }
            if (!resultItems.isEmpty())
                future.reportResults(resultItems);
        }
        // Documents left out by the file filter count as well, since the range set above is the
        // size of the whole snapshot.
        future.setProgressValue(++progress);
    }
    if (future.isPaused())
        future.waitForResume();
}

} // namespace CppTools::Internal
