#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace TextEditor {

class AssistProposalItem;

// Turns the active snippets of a group, and then those of "Text", into
// completion items. Holds no snippets: every collect() reads the collection
// anew, so it may run on a completion worker thread.
class SnippetProposalCollector
{
public:
    SnippetProposalCollector(const QString &groupId, const QIcon &icon, int order = 0);

    // The caller owns the items.
    QList<AssistProposalItem *> collect() const;

private:
    void appendGroupItems(const QString &groupId, QList<AssistProposalItem *> *items) const;

    QString m_groupId;
    QIcon m_icon;
    int m_order = 0;
};

} // namespace TextEditor
