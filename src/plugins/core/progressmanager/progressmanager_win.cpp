/*
 * Mirrors progress and a short text label onto the Windows task bar button through the COM
 * interface ITaskbarList3. initInternal() has to run first; when it fails, the shared interface
 * pointer stays null and the later calls leave the button alone. Each call looks up the native
 * handle of the main window afresh. cleanup() releases the interface and then COM.
 */
#include "progressmanager_p.h"

#include <core/icore.h>
#include <utils/stylehelper.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <QtWin>

#include <shobjidl.h>

// The progress of the application task and a text overlay on the
// application's task bar button.

static ITaskbarList3 *s_taskbarList = nullptr;
// Written by setApplicationProgressRange() and sent only with the next
// setApplicationProgressValue().
static ULONGLONG s_applicationProgressTotal = 0;

static HWND hwndOfWidget(const QWidget *w)
{
    if (!w)
        return nullptr;
    void *result = nullptr;
    // A widget without a window of its own has no handle, so the search climbs to the nearest
    // native ancestor; null comes back when there is none.
    if (QWindow *window = w->windowHandle())
        result = QGuiApplication::platformNativeInterface()->nativeResourceForWindow("handle", window);
    else if (const QWidget *parent = w->nativeParentWidget())
        return hwndOfWidget(parent);
    return static_cast<HWND>(result);
}

namespace Core {
namespace Internal {

void ProgressManagerPrivate::initInternal()
{
    CoInitialize(nullptr);
    HRESULT hRes = CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ITaskbarList3, reinterpret_cast<LPVOID *>(&s_taskbarList));
    // Undoes CoInitialize() here because cleanup() skips its CoUninitialize() when the pointer is
    // null.
    if (FAILED(hRes)) {
        s_taskbarList = nullptr;
        CoUninitialize();
        return;
    }
    // The interface requires HrInit() before any of its other methods.
    s_taskbarList->HrInit();
}

void ProgressManagerPrivate::cleanup()
{
    if (s_taskbarList) {
        // The interface must be released while COM is still initialized, hence before
        // CoUninitialize().
        s_taskbarList->Release();
        s_taskbarList = nullptr;
        CoUninitialize();
    }
}

void ProgressManagerPrivate::doSetApplicationLabel(const QString &text)
{
    if (!s_taskbarList)
        return;

    const HWND winId = hwndOfWidget(ICore::mainWindow());
    if (text.isEmpty()) {
        s_taskbarList->SetOverlayIcon(winId, nullptr, nullptr);
        return;
    }
    QPixmap pix(Utils::StyleHelper::dpiSpecificImageFile(
                    QLatin1String(":/core/images/compile_error_taskbar.png")));
    // Makes painter coordinates equal to device pixels, which is what pix.rect() reports. With a
    // ratio of 2, a 32x32 pixmap would have a 16x16 painting area, and text centred in the 32x32
    // rectangle would land at its corner.
    pix.setDevicePixelRatio(1);
    QPainter p(&pix);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(pix.height() / 2);
    p.setFont(font);
    p.drawText(pix.rect(), Qt::AlignCenter, text);
    // Painting must end before the pixmap is converted.
    p.end();
    const HICON icon = QtWin::toHICON(pix);
    s_taskbarList->SetOverlayIcon(winId, icon, reinterpret_cast<LPCWSTR>(text.utf16()));
    DestroyIcon(icon);
}

void ProgressManagerPrivate::setApplicationProgressRange(int min, int max)
{
    // A range wider than an int.
    s_applicationProgressTotal = ULONGLONG(qint64(max) - min);
}

void ProgressManagerPrivate::setApplicationProgressValue(int value)
{
    if (s_taskbarList)
        s_taskbarList->SetProgressValue(hwndOfWidget(ICore::mainWindow()), ULONGLONG(value), s_applicationProgressTotal);
}

void ProgressManagerPrivate::setApplicationProgressVisible(bool visible)
{
    if (!s_taskbarList)
        return;
    s_taskbarList->SetProgressState(hwndOfWidget(ICore::mainWindow()),
                             visible ? TBPF_NORMAL : TBPF_NOPROGRESS);
}

} // namespace Internal
} // namespace Core
