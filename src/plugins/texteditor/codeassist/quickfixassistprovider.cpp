/*
 * The default factory list is empty, so a provider that doesn't override quickFixFactories()
 * offers no fixes.
 */
#include "quickfixassistprovider.h"

namespace TextEditor {

QuickFixAssistProvider::QuickFixAssistProvider(QObject *parent)
    : IAssistProvider(parent)
{
}

QuickFixAssistProvider::~QuickFixAssistProvider() = default;

QList<QuickFixFactory *> QuickFixAssistProvider::quickFixFactories() const
{
    return {};
}

} // namespace TextEditor
