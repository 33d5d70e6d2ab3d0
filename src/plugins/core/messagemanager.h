#pragma once

#include <core/ioutputpane.h>

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace Core {

namespace Internal { class MessageOutputWindow; }

// The one place where plugins write lines for the user into the General
// Messages pane, choosing whether the pane pops up, flashes or stays quiet.
class MessageManager : public QObject
{
    Q_OBJECT

public:
    // The low bits are the output pane show flags and are passed on unchanged.
    enum PrintToOutputPaneFlag {
        NoModeSwitch = IOutputPane::NoModeSwitch,
        ModeSwitch = IOutputPane::ModeSwitch,
        WithFocus = IOutputPane::WithFocus,
        EnsureSizeHint = IOutputPane::EnsureSizeHint,
        Silent = 256,
        Flash = 512 // wins over Silent
    };
    Q_DECLARE_FLAGS(PrintToOutputPaneFlags, PrintToOutputPaneFlag)

    // Created once, by the main window.
    MessageManager();
    ~MessageManager() override;

    static MessageManager *instance();

    // Creates the pane and adds it to the object pool; before this, written
    // lines are lost.
    static void init();

    static void write(const QString &text);

public slots:
    // Safe to call from any thread: other threads' lines arrive queued.
    static void write(const QString &text, Core::MessageManager::PrintToOutputPaneFlags flags);
};

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::MessageManager::PrintToOutputPaneFlags)
Q_DECLARE_METATYPE(Core::MessageManager::PrintToOutputPaneFlags)
