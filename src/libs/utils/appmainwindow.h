#pragma once

#include "utils_global.h"

#include <QMainWindow>

namespace Utils {

// The parts of a native Windows message that the device notification needs,
// so that the handler does not depend on the Windows headers.
struct NativeWindowMessage
{
    unsigned int message = 0;
    quintptr wParam = 0;
};

// The application's main window base: it can bring itself to the front and
// turns the system's device-change notification into deviceChange().
class ORBELIN_UTILS_EXPORT AppMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    AppMainWindow();

public slots:
    void raiseWindow();

signals:
    void deviceChange();

protected:
    bool event(QEvent *event) override;
    // Answers false so that the message is processed further.
    virtual bool deviceMessageHook(const NativeWindowMessage &message, long *result);
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
#endif

private:
    const int m_deviceEventId;
};

} // namespace Utils
