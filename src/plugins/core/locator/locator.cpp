#include "locator.h"

namespace Core::Internal {

Locator::Locator() = default;

Locator::~Locator() = default;

void Locator::initialize(CorePlugin *corePlugin)
{
    m_corePlugin = corePlugin;
}

void Locator::extensionsInitialized()
{
}

bool Locator::delayedInitialize()
{
    return true;
}

} // namespace Core::Internal
