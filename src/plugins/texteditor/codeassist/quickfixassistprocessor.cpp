/*
 * Runs the factories one after another on a single shared interface, all appending to the same
 * list, and turns that list into a proposal at the request's position. The result is ready on
 * return; null means there is nothing to offer.
 */
#include "quickfixassistprocessor.h"

#include "assistinterface.h"
#include "assistproposalitem.h"
#include "genericproposal.h"
#include "quickfixassistprovider.h"
#include "quickfixfactory.h"

#include <utils/orbassert.h>

namespace TextEditor {

QuickFixAssistProcessor::QuickFixAssistProcessor(const QuickFixAssistProvider *provider)
    : m_provider(provider)
{
}

QuickFixAssistProcessor::~QuickFixAssistProcessor() = default;

IAssistProposal *QuickFixAssistProcessor::perform(const AssistInterface *interface)
{
    if (!interface)
        return nullptr;

    // Operations may hold on to the interface; the last holder destroys it.
    const QSharedPointer<const AssistInterface> assistInterface(interface);
    // The shared pointer already owns the interface here, so this early return releases it too.
    ORB_ASSERT(m_provider, return nullptr);

    QuickFixOperations operations;
    const QList<QuickFixFactory *> factories = m_provider->quickFixFactories();
    for (QuickFixFactory *factory : factories)
        factory->matchingOperations(assistInterface, operations);
    if (operations.isEmpty())
        return nullptr;

    QList<AssistProposalItem *> items;
    items.reserve(operations.size());
    for (const QuickFixOperation::Ptr &operation : qAsConst(operations)) {
        auto item = new AssistProposalItem;
        item->setText(operation->description());
        // The variant holds its own shared reference, which keeps the operation alive after the
        // local list is gone.
        item->setData(QVariant::fromValue(operation));
        item->setOrder(operation->priority());
        items.append(item);
    }
    return new GenericProposal(assistInterface->position(), items);
}

} // namespace TextEditor
