#pragma once

#include "assistenums.h"
#include "iassistproposalmodel.h"

#include <QHash>
#include <QIcon>
#include <QList>

namespace TextEditor {

class AssistProposalItem;

// The items of a list proposal, filtered by the prefix typed since the base
// position and ordered for it. Owns every item it was loaded with. Matching
// follows the completion settings' case sensitivity, read at each use.
class GenericProposalModel : public IAssistProposalModel
{
public:
    GenericProposalModel();
    ~GenericProposalModel() override;

    void reset() override;
    int size() const override;
    QString text(int index) const override;

    virtual QIcon icon(int index) const;
    virtual QString detail(int index) const;
    // Stable across filtering: the same text keeps its id.
    virtual int persistentId(int index) const;
    // Drops the later of two items with equal text and equal data.
    virtual void removeDuplicates();
    virtual void filter(const QString &prefix);
    // Huge lists stay unsorted so that typing stays quick.
    virtual bool isSortable(const QString &prefix) const;
    virtual void sort(const QString &prefix);
    virtual bool supportsPrefixExpansion() const;
    // The common prefix of the current items; none for 100 or more.
    virtual QString proposalPrefix() const;
    virtual bool keepPerfectMatch(AssistReason reason) const;
    virtual AssistProposalItem *proposalItem(int index) const;

    void loadContent(const QList<AssistProposalItem *> &items);
    Qt::TextFormat detailTextFormat() const;

protected:
    QList<AssistProposalItem *> m_currentItems;
    Qt::TextFormat m_detailTextFormat = Qt::AutoText;

private:
    Q_DISABLE_COPY(GenericProposalModel)

    QHash<QString, int> m_idByText;
    QList<AssistProposalItem *> m_loadedItems;
};

// True when a current item's text, without trailing punctuation, equals the
// prefix under the completion settings' case sensitivity.
bool isPerfectMatch(const QString &prefix, const GenericProposalModel *model);

} // namespace TextEditor
