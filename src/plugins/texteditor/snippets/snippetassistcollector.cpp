/*
 * Builds completion items from the snippets collection, the collector's own group first and the
 * general group second. The items are allocated here and handed over as plain pointers, and a
 * group that is unknown or has no active snippets adds none.
 */
#include "snippetassistcollector.h"

#include "snippetscollection.h"

#include <texteditor/codeassist/assistproposalitem.h>

namespace TextEditor {

using Internal::SnippetsCollection;

SnippetProposalCollector::SnippetProposalCollector(const QString &groupId, const QIcon &icon,
                                                   int order)
    : m_groupId(groupId)
    , m_icon(icon)
    , m_order(order)
{
}

QList<AssistProposalItem *> SnippetProposalCollector::collect() const
{
    QList<AssistProposalItem *> items;
    appendGroupItems(m_groupId, &items);
    appendGroupItems(QLatin1String("Text"), &items);
    return items;
}

void SnippetProposalCollector::appendGroupItems(const QString &groupId,
                                                QList<AssistProposalItem *> *items) const
{
    // A copy: the settings page may change the collection meanwhile.
    const QList<Snippet> snippets = SnippetsCollection::instance()->activeSnippets(groupId);
    for (const Snippet &snippet : snippets) {
        auto item = new AssistProposalItem;
        item->setText(snippet.trigger() + QLatin1Char(' ') + snippet.complement());
        // The raw content, with its placeholder marks still in it; only the detail text is made
        // for display.
        item->setData(snippet.content());
        item->setDetail(snippet.detailHtml());
        item->setIcon(m_icon);
        item->setOrder(m_order);
        items->append(item);
    }
}

} // namespace TextEditor
