#pragma once

#include <core/context.h>
#include <core/id.h>

#include <QList>
#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class IContext;

namespace Internal {

// Gives a top-level window its own context, its own full-screen action and an
// entry in the Window menu. A child of the window, so it dies with it.
class WindowSupport : public QObject
{
    Q_OBJECT

public:
    WindowSupport(QWidget *window, const Context &context);
    ~WindowSupport() override;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void toggleFullScreen();
    void updateFullScreenAction();

private:
    QWidget *m_window;
    IContext *m_contextObject;
    QAction *m_toggleFullScreenAction;
    bool m_shutdown = false;
};

// The process-wide list of registered windows behind the Window menu entries
// "Vortane.Window.1" and up; position i of the three lists is one entry.
class WindowList
{
public:
    static void addWindow(QWidget *window);
    static void removeWindow(QWidget *window);
    static void setActiveWindow(QWidget *window);
    static void setWindowVisible(QWidget *window, bool visible);

private:
    static void activateWindow(QAction *action);
    static void updateTitle(QWidget *window);

    static QList<QWidget *> m_windows;
    static QList<QAction *> m_windowActions;
    static QList<Id> m_windowActionIds;
};

} // namespace Internal
} // namespace Core
