/*
 * Turns the Windows device-change message into a Qt signal in two steps: the native handler posts
 * a private event, and event() emits deviceChange() when the event loop delivers it. It also
 * brings the window to the front.
 */
#include "appmainwindow.h"

#include <QEvent>
#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Utils {

// WM_DEVICECHANGE, spelled out so that the handler builds on every host.
static const unsigned int deviceChangeMessage = 0x0219;

class DeviceNotifyEvent : public QEvent
{
public:
    explicit DeviceNotifyEvent(int id) : QEvent(static_cast<QEvent::Type>(id)) {}
};

// The number asked for is a hint: Qt returns another one if it is taken, so event() compares with
// the stored id.
AppMainWindow::AppMainWindow()
    : m_deviceEventId(QEvent::registerEventType(QEvent::User + 2))
{}

void AppMainWindow::raiseWindow()
{
    // Clearing just this bit keeps a maximized or full-screen state.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

bool AppMainWindow::event(QEvent *event)
{
    if (event->type() == m_deviceEventId) {
        event->accept();
        emit deviceChange();
        return true;
    }
    return QMainWindow::event(event);
}

bool AppMainWindow::deviceMessageHook(const NativeWindowMessage &message, long *result)
{
    if (message.message == deviceChangeMessage && (message.wParam & 0x7)) {
        // Handled later from the event loop, never inside the native handler.
        *result = 1;
        // The event queue takes ownership, so the event must come from the heap.
        QCoreApplication::postEvent(this, new DeviceNotifyEvent(m_deviceEventId));
    }
    return false;
}

#ifdef Q_OS_WIN
bool AppMainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    if (eventType == "windows_generic_MSG") {
        const MSG *msg = static_cast<const MSG *>(message);
        NativeWindowMessage native;
        native.message = msg->message;
        native.wParam = quintptr(msg->wParam);
        if (deviceMessageHook(native, result))
            return true;
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}
#endif

} // namespace Utils
