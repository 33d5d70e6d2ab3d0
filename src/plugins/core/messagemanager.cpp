/*
 * Puts messages for the user into an output pane, reached by static functions through two
 * file-level pointers. The constructor must run before init(), which creates the pane. write()
 * drops text while there is no pane, passes calls from other threads on to the manager's thread,
 * and chooses how the pane draws attention before it appends the line.
 */
#include "messagemanager.h"

#include "messageoutputwindow.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QThread>

namespace Core {

static MessageManager *m_instance = nullptr;
static Internal::MessageOutputWindow *m_messageOutputWindow = nullptr;

MessageManager::MessageManager()
{
    m_instance = this;
    m_messageOutputWindow = nullptr;
    qRegisterMetaType<MessageManager::PrintToOutputPaneFlags>(
        "Core::MessageManager::PrintToOutputPaneFlags");
}

MessageManager::~MessageManager()
{
    if (m_messageOutputWindow) {
        // Leaves the object pool before deletion, so the pool does not keep a dangling pointer.
        ExtensionSystem::PluginManager::removeObject(m_messageOutputWindow);
        delete m_messageOutputWindow;
        m_messageOutputWindow = nullptr;
    }
    m_instance = nullptr;
}

MessageManager *MessageManager::instance()
{
    return m_instance;
}

void MessageManager::init()
{
    ORB_ASSERT(m_instance, return);
    ORB_ASSERT(!m_messageOutputWindow, return);
    m_messageOutputWindow = new Internal::MessageOutputWindow;
    ExtensionSystem::PluginManager::addObject(m_messageOutputWindow);
}

void MessageManager::write(const QString &text)
{
    write(text, NoModeSwitch);
}

void MessageManager::write(const QString &text, PrintToOutputPaneFlags flags)
{
    if (!m_messageOutputWindow)
        return;

    // The pane is a widget: a line from another thread is handed to the GUI
    // thread instead of touching the view here.
    if (QThread::currentThread() != m_instance->thread()) {
        // The lambda copies text and flags because the caller's may be gone when it runs. That
        // second write() then passes the thread check.
        QMetaObject::invokeMethod(m_instance, [text, flags] { write(text, flags); },
                                  Qt::QueuedConnection);
        return;
    }

    if (flags & Flash)
        m_messageOutputWindow->flash();
    else if (!(flags & Silent))
        m_messageOutputWindow->popup(int(flags));

    m_messageOutputWindow->append(text + QLatin1Char('\n'));
}

} // namespace Core
