#include "progressmanager_p.h"

// The task bar button progress and overlay exist only on Windows.

namespace Core {
namespace Internal {

void ProgressManagerPrivate::initInternal()
{
}

void ProgressManagerPrivate::cleanup()
{
}

void ProgressManagerPrivate::doSetApplicationLabel(const QString &text)
{
    Q_UNUSED(text)
}

void ProgressManagerPrivate::setApplicationProgressRange(int min, int max)
{
    Q_UNUSED(min)
    Q_UNUSED(max)
}

void ProgressManagerPrivate::setApplicationProgressValue(int value)
{
    Q_UNUSED(value)
}

void ProgressManagerPrivate::setApplicationProgressVisible(bool visible)
{
    Q_UNUSED(visible)
}

} // namespace Internal
} // namespace Core
