/*
 * Forwards static show() calls to the LocatorWidget given to the constructor, which is also the
 * manager's parent and deletes it. The QPointer turns null with the widget; show() then asserts
 * and returns.
 */
#include "locatormanager.h"

#include "locatorwidget.h"

#include <extensionsystem/pluginmanager.h>

#include <utils/orbassert.h>

#include <QPointer>

namespace Core {

static QPointer<Internal::LocatorWidget> m_locatorWidget;

LocatorManager::LocatorManager(Internal::LocatorWidget *locatorWidget)
    : QObject(locatorWidget)
{
    m_locatorWidget = locatorWidget;
}

LocatorManager::~LocatorManager()
{
    ExtensionSystem::PluginManager::removeObject(this);
}

void LocatorManager::show(const QString &text, int selectionStart, int selectionLength)
{
    ORB_ASSERT(m_locatorWidget, return);
    m_locatorWidget->show(text, selectionStart, selectionLength);
}

} // namespace Core
