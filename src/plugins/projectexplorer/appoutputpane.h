/*
 * Declares the tabbed output pane for run controls and the tab widget it is built on. The tab
 * widget turns mouse input into requests with a tab position; the pane maps these to its own list
 * of entries, where run control, window and close state are kept together. Finish handling is
 * split into two slots, the second of which runs from the event loop.
 */
#pragma once

#include <core/ioutputpane.h>

#include <utils/outputformat.h>

#include <QList>
#include <QPointer>
#include <QTabWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QPoint;
class QToolButton;
QT_END_NAMESPACE

namespace Core { class OutputWindow; }

namespace ProjectExplorer {

class RunControl;

namespace Internal {

// Closes a tab on a middle click and reports context menu requests with the
// tab under the mouse.
class TabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabWidget(QWidget *parent = nullptr);

    // Installed on the tab bar, whose mouse events do not pass through this widget.
    bool eventFilter(QObject *object, QEvent *event) override;

signals:
    // The index is -1 if the position is not on a tab.
    void contextMenuRequested(const QPoint &pos, int index);

private slots:
    void slotContextMenuRequested(const QPoint &pos);

private:
    // The tab of a middle-button press that has not been released yet, otherwise -1.
    int m_tabIndexForMiddleClick = -1;
};

// "Application Output": one tab per run control it is given, which it owns.
class AppOutputPane : public Core::IOutputPane
{
    Q_OBJECT

public:
    enum CloseTabMode { NoPrompt = 0, WithPrompt = 1 };
    // What a message other than a normal one does: flash the pane's button or open the pane.
    enum OutputBehavior { FlashOnOutput = 0, PopUpOnOutput = 1 };

    AppOutputPane();
    ~AppOutputPane() override;

    QWidget *outputWidget(QWidget *parent) override;
    QList<QWidget *> toolBarWidgets() const override;
    QString displayName() const override;
    int priorityInStatusBar() const override;
    void clearContents() override;
    void visibilityChanged(bool visible) override;
    void setFocus() override;
    bool hasFocus() const override;
    bool canFocus() const override;
    bool canNavigate() const override;
    bool canNext() const override;
    bool canPrevious() const override;
    void goToNext() override;
    void goToPrev() override;

    // Takes ownership; the run control may replace a finished one of the same configuration in its
    // tab.
    void createOutputWindow(RunControl *rc);
    void selectTab(RunControl *rc);
    void setOutputBehavior(RunControl *rc, OutputBehavior mode);

    QList<RunControl *> runControls() const;
    bool isRunning() const;
    // False as soon as the user refuses to stop one of the running programs.
    bool confirmClose();
    bool closeAllTabs(CloseTabMode mode);
    bool closeTab(int tabIndex, CloseTabMode mode);

signals:
    void allRunControlsFinished();
    void runControlStarted(ProjectExplorer::RunControl *rc);
    void runControlFinished(ProjectExplorer::RunControl *rc);

public slots:
    void projectRemoved();
    void appendMessage(ProjectExplorer::RunControl *rc, const QString &out,
                       Utils::OutputFormat format);

private slots:
    void reRunRunControl();
    void stopRunControl();
    void attachToRunControl();
    bool closeTab(int index);
    void tabChanged(int);
    void contextMenuRequested(const QPoint &pos, int index);
    void slotRunControlStarted();
    void slotRunControlFinished();
    // Invoked by name, so it must stay a slot, and its name and argument type must match the call.
    void slotRunControlFinished2(ProjectExplorer::RunControl *sender);
    void aboutToUnloadSession();
    void updateFromSettings();
    void enableButtons();
    void zoomIn();
    void zoomOut();

private:
    struct RunControlTab
    {
        RunControl *runControl = nullptr;
        // Becomes null by itself if the window is deleted elsewhere.
        QPointer<Core::OutputWindow> window;
        // Set when a close waits for the program to end.
        bool asyncClosing = false;
        OutputBehavior outputBehavior = FlashOnOutput;
    };

    void enableButtons(const RunControl *rc, bool isRunning);
    void updateCloseActions();
    void handleOldOutput(Core::OutputWindow *window) const;
    void setZoomOnAllWindows(float zoom);
    void updateFontSettings();
    void updateBehaviorSettings();
    void saveSettings();
    bool optionallyPromptToStop(RunControl *runControl);

    int indexOf(const RunControl *rc) const;
    int indexOf(const QWidget *outputWindow) const;
    int currentIndex() const;
    RunControl *currentRunControl() const;
    int tabWidgetIndexOf(int runControlIndex) const;

    QWidget *m_mainWidget;
    TabWidget *m_tabWidget;
    // In order of creation, which differs from the tab order once the user moves tabs.
    QList<RunControlTab> m_runControlTabs;
    QAction *m_stopAction;
    QAction *m_closeCurrentTabAction;
    QAction *m_closeAllTabsAction;
    QAction *m_closeOtherTabsAction;
    QToolButton *m_reRunButton;
    QToolButton *m_stopButton;
    QToolButton *m_attachButton;
    QToolButton *m_zoomInButton;
    QToolButton *m_zoomOutButton;
    // Starting zoom for new windows, kept across sessions in the settings.
    float m_zoom = 0;
};

} // namespace Internal
} // namespace ProjectExplorer
