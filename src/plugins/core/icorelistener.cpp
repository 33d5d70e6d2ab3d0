/*
 * Gives both hooks a default answer of true, so a listener overrides just the one it wants to
 * refuse.
 */
#include "icorelistener.h"

namespace Core {

ICoreListener::ICoreListener(QObject *parent)
    : QObject(parent)
{
}

ICoreListener::~ICoreListener() = default;

bool ICoreListener::editorAboutToClose(IEditor *editor)
{
    return true;
}

bool ICoreListener::coreAboutToClose()
{
    return true;
}

} // namespace Core
