#pragma once

#include <core/id.h>
#include <core/imode.h>

#include <QObject>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Core {

namespace Internal {
class FancyTabWidget;
class MainWindow;
} // namespace Internal

class ModeManagerPrivate;

// Puts the modes of the object pool into the mode selector in priority order,
// gives each a switching command and keeps the current mode's context active.
class ModeManager : public QObject
{
    Q_OBJECT

public:
    ModeManager(Internal::MainWindow *mainWindow, Internal::FancyTabWidget *modeStack);
    ~ModeManager() override;

    // Starts following the object pool; before any plugin adds a mode.
    static void init();

    static ModeManager *instance();

    static IMode *currentMode();
    static IMode *mode(Id id);

    static void addAction(QAction *action, int priority);
    static void addProjectSelector(QAction *action);
    static void activateMode(Id id);
    static void setFocusToCurrentMode();
    static bool isModeSelectorVisible();

public slots:
    static void setModeSelectorVisible(bool visible);

signals:
    void currentModeAboutToChange(Core::IMode *mode);
    // oldMode is null for the first switch.
    void currentModeChanged(Core::IMode *mode, Core::IMode *oldMode = nullptr);

private slots:
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);
    void currentTabAboutToChange(int index);
    void currentTabChanged(int index);
    void updateModeToolTip();
    void enabledStateChanged();
};

// The position of the mode with this id, or -1 after a debug warning.
int indexOf(Id id);

} // namespace Core
