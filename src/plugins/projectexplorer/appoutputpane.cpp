/*
 * Shows the output of run controls in tabs and drives them from the tool bar: re-run, stop, attach
 * a debugger, zoom. createOutputWindow connects a run control's signals and gives it a new or
 * reused tab; its messages then arrive in appendMessage, and its start and finish refresh the
 * buttons through enableButtons. m_runControlTabs pairs run controls with windows in an order of
 * its own, so a tab position has to be translated through the page widget. Closing a tab may
 * prompt, stop the program and wait for its end, in which case the queued half of the finish
 * handling completes the close.
 */
#include "appoutputpane.h"

#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "runconfiguration.h"
#include "sessionmanager.h"
#include "windebuginterface.h"

#include <aggregation/aggregate.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/find/basetextfind.h>
#include <core/icore.h>
#include <core/outputwindow.h>
#include <extensionsystem/invoker.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/behaviorsettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/texteditorsettings.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/outputformatter.h>

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

namespace {

// Read in the constructor and written by saveSettings; a changed key loses the zoom that users
// have stored.
const char kZoomSettingsKey[] = "ProjectExplorer/AppOutput/Zoom";
const char kRunIcon[] = ":/projectexplorer/images/run_small.png";
const char kDebuggerPluginName[] = "DebuggerPlugin";
// Registering and unregistering the stop action must use the same id.
const char kStopCommandId[] = "ProjectExplorer.Stop";

// The button gets no parent here. Whoever lays out the tool bar may adopt it, and the pane's
// destructor deletes it otherwise.
QToolButton *makeToolButton(const QString &toolTip, const QString &icon)
{
    auto button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setIcon(Utils::ImageCache::icon(icon));
    return button;
}

} // namespace

// The tab bar is a child widget that receives its own mouse events, so middle clicks on tabs can
// only be seen through an event filter on it.
TabWidget::TabWidget(QWidget *parent)
    : QTabWidget(parent)
{
    tabBar()->installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested,
            this, &TabWidget::slotContextMenuRequested);
}

bool TabWidget::eventFilter(QObject *object, QEvent *event)
{
    if (object == tabBar()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::MiddleButton) {
                // Remember where the press happened; the release decides whether it was a click.
                // This is -1 when the press missed the tabs.
                m_tabIndexForMiddleClick = tabBar()->tabAt(me->pos());
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::MiddleButton) {
                const int tab = tabBar()->tabAt(me->pos());
                // Press and release must hit the same tab: pressing on tab 2 and releasing on tab
                // 3 closes nothing. The test for -1 is needed because a press and a release beside
                // the tabs would also compare equal. The signal is the one the close button uses,
                // so both take the same path.
                if (tab != -1 && tab == m_tabIndexForMiddleClick)
                    emit tabCloseRequested(tab);
                m_tabIndexForMiddleClick = -1;
                event->accept();
                return true;
            }
        }
    }
    // Left and right clicks, and everything else not consumed above, keep their normal handling.
    return QTabWidget::eventFilter(object, event);
}

// Adds the index of the tab at the position, or -1 if there is none; the pane then falls back to
// the current tab.
void TabWidget::slotContextMenuRequested(const QPoint &pos)
{
    emit contextMenuRequested(pos, tabBar()->tabAt(pos));
}

AppOutputPane::AppOutputPane()
    : m_mainWidget(new QWidget),
      m_tabWidget(new TabWidget),
      m_stopAction(new QAction(tr("Stop"), this)),
      m_closeCurrentTabAction(new QAction(tr("Close Tab"), this)),
      m_closeAllTabsAction(new QAction(tr("Close All Tabs"), this)),
      m_closeOtherTabsAction(new QAction(tr("Close Other Tabs"), this)),
      m_reRunButton(makeToolButton(tr("Re-run this run-configuration"),
                                   QLatin1String(kRunIcon))),
      m_stopButton(new QToolButton),
      m_attachButton(makeToolButton(tr("Attach debugger to this process"),
                                    QLatin1String(":/projectexplorer/images/debugger_start_small.png"))),
      m_zoomInButton(makeToolButton(tr("Increase Font Size"), QLatin1String(":/core/images/plus.png"))),
      m_zoomOutButton(makeToolButton(tr("Decrease Font Size"), QLatin1String(":/core/images/minus.png")))
{
    setObjectName(QLatin1String("AppOutputPane"));
    // The second half of a finish is invoked by name, with this argument type.
    qRegisterMetaType<ProjectExplorer::RunControl *>("ProjectExplorer::RunControl *");

    // With no tabs there is nothing to act on; enableButtons switches the buttons on once a run
    // control is current.
    m_reRunButton->setEnabled(false);
    connect(m_reRunButton, &QToolButton::clicked, this, &AppOutputPane::reRunRunControl);

    m_stopAction->setToolTip(tr("Stop"));
    // Reading an image file walks Qt's plugin registry: not at start-up.
    m_stopAction->setIcon(Utils::ImageCache::deferredIcon([] {
        QIcon icon(QLatin1String(":/projectexplorer/images/stop.png"));
        icon.addFile(QLatin1String(":/projectexplorer/images/stop_small.png"));
        return icon;
    }));
    m_stopAction->setEnabled(false);
    Core::Command *cmd = Core::ActionManager::registerAction(
                m_stopAction, kStopCommandId, Core::Context("Global Context"));
    m_stopButton->setAutoRaise(true);
    // The button follows the registered command's action if there is one, and otherwise the pane's
    // own action. The handler is connected to m_stopAction itself.
    m_stopButton->setDefaultAction(cmd ? cmd->action() : m_stopAction);
    connect(m_stopAction, &QAction::triggered, this, &AppOutputPane::stopRunControl);

    m_attachButton->setEnabled(false);
    connect(m_attachButton, &QToolButton::clicked, this, &AppOutputPane::attachToRunControl);
    connect(m_zoomInButton, &QToolButton::clicked, this, &AppOutputPane::zoomIn);
    connect(m_zoomOutButton, &QToolButton::clicked, this, &AppOutputPane::zoomOut);

    auto layout = new QVBoxLayout(m_mainWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabWidget->setDocumentMode(true);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setMovable(true);
    layout->addWidget(m_tabWidget);

    // closeTab is overloaded, so the slot has to be picked by its signature. The one-argument form
    // prompts before it closes a running program's tab.
    connect(m_tabWidget, &QTabWidget::tabCloseRequested,
            this, qOverload<int>(&AppOutputPane::closeTab));
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &AppOutputPane::tabChanged);
    connect(m_tabWidget, &TabWidget::contextMenuRequested,
            this, &AppOutputPane::contextMenuRequested);

    // Each of the following services is connected only if its instance exists, so the pane can
    // also be built without them.
    if (TextEditor::TextEditorSettings *settings = TextEditor::TextEditorSettings::instance()) {
        connect(settings, &TextEditor::TextEditorSettings::fontSettingsChanged,
                this, &AppOutputPane::updateFontSettings);
        connect(settings, &TextEditor::TextEditorSettings::behaviorSettingsChanged,
                this, &AppOutputPane::updateBehaviorSettings);
    }
    if (SessionManager *session = SessionManager::instance()) {
        connect(session, &SessionManager::aboutToUnloadSession,
                this, &AppOutputPane::aboutToUnloadSession);
    }
    if (ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance()) {
        connect(plugin, &ProjectExplorerPlugin::settingsChanged,
                this, &AppOutputPane::updateFromSettings);
    }
    // Debug output is no longer needed once the last program has ended, so that signal stops the
    // interface.
    if (WinDebugInterface *debugInterface = WinDebugInterface::instance()) {
        connect(this, &AppOutputPane::allRunControlsFinished,
                debugInterface, &WinDebugInterface::stop);
    }

    // A missing entry yields 0, the same value m_zoom starts with. Windows created later take
    // their initial zoom from it.
    if (QSettings *settings = Core::ICore::settings())
        m_zoom = settings->value(QLatin1String(kZoomSettingsKey), 0).toFloat();
    if (Core::ICore *core = Core::ICore::instance())
        connect(core, &Core::ICore::saveSettingsRequested, this, &AppOutputPane::saveSettings);

    updateCloseActions();
}

// The pane owns the run controls and the main widget; the output windows and the tab widget go
// with the latter. The actions are children of the pane and are deleted after this body, so the
// stop action must be unregistered first.
AppOutputPane::~AppOutputPane()
{
    if (Core::ActionManager::instance())
        Core::ActionManager::unregisterAction(m_stopAction, kStopCommandId);
    for (const RunControlTab &rt : qAsConst(m_runControlTabs))
        delete rt.runControl;
    delete m_mainWidget;
    for (QToolButton *button : {m_reRunButton, m_stopButton, m_attachButton, m_zoomInButton,
                                m_zoomOutButton}) {
        // A button that was put into a tool bar has a parent which deletes it; deleting it here as
        // well could leave that to chance.
        if (!button->parent())
            delete button;
    }
}

void AppOutputPane::saveSettings()
{
    if (QSettings *settings = Core::ICore::settings())
        settings->setValue(QLatin1String(kZoomSettingsKey), m_zoom);
}

// Returns an index into m_runControlTabs, not a tab position. Tabs are movable: with A and B
// opened in that order and B dragged to the front, B is at tab position 0 but still has index 1
// here.
int AppOutputPane::currentIndex() const
{
    if (const QWidget *w = m_tabWidget->currentWidget())
        return indexOf(w);
    return -1;
}

// Null when no tab is open, so callers have to test the result.
RunControl *AppOutputPane::currentRunControl() const
{
    const int index = currentIndex();
    return index != -1 ? m_runControlTabs.at(index).runControl : nullptr;
}

// Compares addresses only and never looks into the object. The queued finish handler relies on
// this, since its run control may have been deleted by then.
int AppOutputPane::indexOf(const RunControl *rc) const
{
    for (int i = m_runControlTabs.size() - 1; i >= 0; --i) {
        if (m_runControlTabs.at(i).runControl == rc)
            return i;
    }
    return -1;
}

// The way from a tab page to its entry; tab positions are first turned into a page with
// QTabWidget::widget().
int AppOutputPane::indexOf(const QWidget *outputWindow) const
{
    for (int i = m_runControlTabs.size() - 1; i >= 0; --i) {
        if (m_runControlTabs.at(i).window == outputWindow)
            return i;
    }
    return -1;
}

// The reverse translation, from an entry to its tab position. An index of -1 is accepted and
// handed back, so the result of indexOf can be passed in unchecked.
int AppOutputPane::tabWidgetIndexOf(int runControlIndex) const
{
    if (runControlIndex < 0 || runControlIndex >= m_runControlTabs.size())
        return -1;
    return m_tabWidget->indexOf(m_runControlTabs.at(runControlIndex).window);
}

// Must run after each change in the number of tabs. With one tab, closing it or all is possible,
// but closing the others is not.
void AppOutputPane::updateCloseActions()
{
    const int tabCount = m_tabWidget->count();
    m_closeCurrentTabAction->setEnabled(tabCount > 0);
    m_closeAllTabsAction->setEnabled(tabCount > 0);
    m_closeOtherTabsAction->setEnabled(tabCount > 1);
}

// The parent is ignored: the same widget is returned on every call, and the pane deletes it.
QWidget *AppOutputPane::outputWidget(QWidget *)
{
    return m_mainWidget;
}

QList<QWidget *> AppOutputPane::toolBarWidgets() const
{
    return {m_reRunButton, m_stopButton, m_attachButton, m_zoomInButton, m_zoomOutButton};
}

QString AppOutputPane::displayName() const
{
    return tr("Application Output");
}

int AppOutputPane::priorityInStatusBar() const
{
    return 60;
}

// Affects the current tab only; without one the cast yields null and nothing happens.
void AppOutputPane::clearContents()
{
    if (auto window = qobject_cast<Core::OutputWindow *>(m_tabWidget->currentWidget()))
        window->clear();
}

void AppOutputPane::visibilityChanged(bool)
{
}

void AppOutputPane::setFocus()
{
    if (m_tabWidget->currentWidget())
        m_tabWidget->currentWidget()->setFocus(Qt::OtherFocusReason);
}

// Asks for the focus widget of the window rather than of the application, so the pane still counts
// as focused while its window is inactive.
bool AppOutputPane::hasFocus() const
{
    QWidget *widget = m_tabWidget->currentWidget();
    return widget && widget->window()->focusWidget() == widget;
}

bool AppOutputPane::canFocus() const
{
    return m_tabWidget->currentWidget() != nullptr;
}

// Plain output has no entries to step through, so navigation is reported as unavailable and the
// two goTo methods do nothing.
bool AppOutputPane::canNavigate() const { return false; }
bool AppOutputPane::canNext() const { return false; }
bool AppOutputPane::canPrevious() const { return false; }
void AppOutputPane::goToNext() {}
void AppOutputPane::goToPrev() {}

// Called before a tab shows a further run: depending on the setting, the earlier text is removed
// or kept but greyed out, so that the runs can be told apart.
void AppOutputPane::handleOldOutput(Core::OutputWindow *window) const
{
    if (ProjectExplorerPlugin::projectExplorerSettings().cleanOldAppOutput)
        window->clear();
    else
        window->grayOutOldContent();
}

// Takes ownership of the run control, which must not be null or already have a tab: a stopped one
// that is already listed could be taken for its own predecessor below and be deleted. The signals
// are connected first, so they are in place whether a tab is reused or created.
void AppOutputPane::createOutputWindow(RunControl *rc)
{
    connect(rc, &RunControl::started, this, &AppOutputPane::slotRunControlStarted);
    connect(rc, &RunControl::finished, this, &AppOutputPane::slotRunControlFinished);
    connect(rc, &RunControl::applicationProcessHandleChanged,
            this, qOverload<>(&AppOutputPane::enableButtons));
    connect(rc, qOverload<RunControl *, const QString &, Utils::OutputFormat>(
                &RunControl::appendMessage),
            this, &AppOutputPane::appendMessage);
    Utils::OutputFormatter *formatter = rc->outputFormatter();

    for (RunControlTab &tab : m_runControlTabs) {
        // Only a tab whose program has ended is reused. Two simultaneous runs of one configuration
        // thus get two tabs, and a third run after the first has ended goes into the first tab.
        if (tab.runControl->sameRunConfiguration(rc) && !tab.runControl->isRunning()) {
            // Deleting the predecessor also ends its signal connections to the pane. The tab keeps
            // its place, its window and its output behavior.
            delete tab.runControl;
            tab.runControl = rc;
            handleOldOutput(tab.window);
            tab.window->scrollToBottom();
            tab.window->setFormatter(formatter);
            // The run configuration may have been renamed since.
            const int index = m_tabWidget->indexOf(tab.window);
            if (index >= 0)
                m_tabWidget->setTabText(index, rc->displayName());
            // The number of tabs has not changed, so the close actions need no update.
            return;
        }
    }

    // The counter only grows, so each window gets a context of its own, with suffix 0, 1, 2 and so
    // on, even after earlier tabs were closed.
    static int counter = 0;
    const Core::Id contextId = Core::Id("ProjectExplorer.ApplicationOutput").withSuffix(counter++);
    auto window = new Core::OutputWindow(Core::Context(contextId), m_tabWidget);
    window->setWindowTitle(tr("Application Output Window"));
    window->setWindowIcon(Utils::ImageCache::icon(
                              QLatin1String(":/projectexplorer/images/window.png")));
    window->setFormatter(formatter);
    const ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    window->setWordWrapEnabled(settings.wrapAppOutput);
    window->setMaxLineCount(settings.maxAppOutputLines);
    window->setWheelZoomEnabled(TextEditor::TextEditorSettings::behaviorSettings().scrollWheelZooming);
    window->setBaseFont(TextEditor::TextEditorSettings::fontSettings().font());
    window->setFontZoom(m_zoom);
    // Zooming with the wheel in one window carries over to the others and to windows opened later.
    // The window sends the signal itself, so the captured pointer is valid when the handler runs.
    connect(window, &Core::OutputWindow::wheelZoom, this, [this, window] {
        setZoomOnAllWindows(window->fontZoom());
    });
    // The aggregate joins the find support to the window, so that code which holds the window can
    // query it for text search.
    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(window);
    aggregate->add(new Core::BaseTextFind(window));

    RunControlTab tab;
    tab.runControl = rc;
    tab.window = window;
    // The entry must exist before addTab: adding the first page emits currentChanged, and
    // tabChanged looks the page up in this list. In the other order it would find no run control
    // and leave the buttons disabled.
    m_runControlTabs.append(tab);
    m_tabWidget->addTab(window, rc->displayName());
    updateCloseActions();
}

// Also stores the value, which createOutputWindow applies to new windows and saveSettings writes.
void AppOutputPane::setZoomOnAllWindows(float zoom)
{
    m_zoom = zoom;
    for (const RunControlTab &tab : qAsConst(m_runControlTabs))
        tab.window->setFontZoom(zoom);
}

void AppOutputPane::updateFontSettings()
{
    const QFont font = TextEditor::TextEditorSettings::fontSettings().font();
    for (const RunControlTab &tab : qAsConst(m_runControlTabs))
        tab.window->setBaseFont(font);
}

void AppOutputPane::updateBehaviorSettings()
{
    const bool zoom = TextEditor::TextEditorSettings::behaviorSettings().scrollWheelZooming;
    for (const RunControlTab &tab : qAsConst(m_runControlTabs))
        tab.window->setWheelZoomEnabled(zoom);
}

// Applies changed settings to the open windows; new windows read the same two values in
// createOutputWindow.
void AppOutputPane::updateFromSettings()
{
    const ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    for (const RunControlTab &tab : qAsConst(m_runControlTabs)) {
        tab.window->setWordWrapEnabled(settings.wrapAppOutput);
        tab.window->setMaxLineCount(settings.maxAppOutputLines);
    }
}

// Messages of a run control without a tab are dropped, for example when it was closed in the
// meantime.
void AppOutputPane::appendMessage(RunControl *rc, const QString &out, Utils::OutputFormat format)
{
    const int index = indexOf(rc);
    if (index == -1)
        return;
    const RunControlTab &tab = m_runControlTabs.at(index);
    tab.window->appendMessage(out, format);
    // Normal messages are only recorded. Any other format also draws attention to the pane.
    if (format == Utils::NormalMessage)
        return;
    // Popping up must not switch the mode the user works in; flashing leaves the pane as it is.
    if (tab.outputBehavior == PopUpOnOutput)
        popup(NoModeSwitch);
    else
        flash();
}

// Does nothing for a run control without a tab, as the two lookups pass the -1 through.
void AppOutputPane::selectTab(RunControl *rc)
{
    const int tabIndex = tabWidgetIndexOf(indexOf(rc));
    if (tabIndex != -1)
        m_tabWidget->setCurrentIndex(tabIndex);
}

void AppOutputPane::setOutputBehavior(RunControl *rc, OutputBehavior mode)
{
    const int index = indexOf(rc);
    if (index != -1)
        m_runControlTabs[index].outputBehavior = mode;
}

QList<RunControl *> AppOutputPane::runControls() const
{
    QList<RunControl *> result;
    for (const RunControlTab &tab : m_runControlTabs)
        result.append(tab.runControl);
    return result;
}

bool AppOutputPane::isRunning() const
{
    for (const RunControlTab &tab : m_runControlTabs) {
        if (tab.runControl->isRunning())
            return true;
    }
    return false;
}

// Only asks and does not call stop() or close a tab. The first refusal ends the questions and
// gives false. Run controls that were deleted or ended during an earlier prompt are skipped.
bool AppOutputPane::confirmClose()
{
    // Each prompt runs an event loop in which tabs may close.
    QList<QPointer<RunControl>> runControls;
    for (const RunControlTab &tab : qAsConst(m_runControlTabs))
        runControls.append(tab.runControl);
    for (const QPointer<RunControl> &rc : qAsConst(runControls)) {
        if (rc && rc->isRunning() && !rc->promptToStop())
            return false;
    }
    return true;
}

// A refusal does not end the loop; the remaining tabs are still tried. The result is false if at
// least one tab stayed open, be it refused or waiting for its program to end.
bool AppOutputPane::closeAllTabs(CloseTabMode mode)
{
    bool allClosed = true;
    // Goes from the last tab to the first, because removing a tab shifts the positions behind it:
    // closing 0 first would turn 1 into 0 and a rising loop would skip it.
    for (int t = m_tabWidget->count() - 1; t >= 0; --t) {
        if (!closeTab(t, mode))
            allClosed = false;
    }
    return allClosed;
}

bool AppOutputPane::closeTab(int index)
{
    return closeTab(index, WithPrompt);
}

// Takes a tab position. False means that the tab was not closed by this call: the user refused,
// the program is still stopping, or the tab vanished during a prompt or stop.
bool AppOutputPane::closeTab(int tabIndex, CloseTabMode mode)
{
    int index = indexOf(m_tabWidget->widget(tabIndex));
    ORB_ASSERT(index != -1, return true);

    // Prompts and stops may run an event loop that closes or moves tabs.
    QPointer<Core::OutputWindow> window = m_runControlTabs.at(index).window;
    if (m_runControlTabs.at(index).runControl->isRunning()) {
        if (mode == WithPrompt) {
            if (!m_runControlTabs.at(index).runControl->promptToStop())
                return false;
            // The old index may now name another entry: if entry 0 was closed during the prompt,
            // entry 2 has become 1. The window pointer identifies the entry and is null if its
            // window was deleted.
            index = indexOf(window.data());
            if (!window || index == -1)
                return false;
        }
        // The program may have ended by itself while the prompt was open; then there is nothing
        // left to stop.
        if (m_runControlTabs.at(index).runControl->isRunning()) {
            if (m_runControlTabs.at(index).runControl->stop() == RunControl::StopPending) {
                // The stop is still under way, so the tab stays. slotRunControlFinished2 sees this
                // flag when the program has ended and closes the tab then.
                m_runControlTabs[index].asyncClosing = true;
                return false;
            }
            // stop() may have let other tabs close too, so the index is looked up afresh once
            // more.
            index = indexOf(window.data());
            if (!window || index == -1)
                return false;
        }
    }

    // Removing the page comes first, because it can emit currentChanged, and tabChanged then uses
    // the run controls in the list. The entry goes last, as its index is needed until then.
    m_tabWidget->removeTab(m_tabWidget->indexOf(window));
    delete m_runControlTabs.at(index).runControl;
    delete window.data();
    m_runControlTabs.removeAt(index);
    updateCloseActions();
    if (m_runControlTabs.isEmpty())
        hide();
    return true;
}

// Starts the same run control again in its tab, so its connections and formatter stay in use. The
// button is enabled only for a current run control that is not running and supports this.
void AppOutputPane::reRunRunControl()
{
    const int index = currentIndex();
    ORB_ASSERT(index != -1 && !m_runControlTabs.at(index).runControl->isRunning(), return);
    const RunControlTab &tab = m_runControlTabs.at(index);
    handleOldOutput(tab.window);
    tab.window->scrollToBottom();
    tab.runControl->start();
}

// Acts on the current tab. The prompt comes first, and the run control is tested again after it.
void AppOutputPane::stopRunControl()
{
    const int index = currentIndex();
    ORB_ASSERT(index != -1 && m_runControlTabs.at(index).runControl->isRunning(), return);
    QPointer<RunControl> rc = m_runControlTabs.at(index).runControl;
    // The prompt runs an event loop in which the tab may close.
    if (rc->isRunning() && optionallyPromptToStop(rc) && rc && rc->isRunning())
        rc->stop();
}

// Works on a copy of the settings: the prompt gets a pointer to the flag in it and may change it.
// The copy is stored only if the user agrees to stop; after a refusal a changed flag is discarded.
bool AppOutputPane::optionallyPromptToStop(RunControl *runControl)
{
    ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    if (!runControl->promptToStop(&settings.promptToStopRunControl))
        return false;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    return true;
}

void AppOutputPane::attachToRunControl()
{
    const int index = currentIndex();
    ORB_ASSERT(index != -1, return);
    RunControl *rc = m_runControlTabs.at(index).runControl;
    ORB_ASSERT(rc->isRunning(), return);
    // The debugger plugin is called by object and method name, which spares this code a
    // compile-time dependency on it. enableButtons offers the button only while an object of that
    // name is found.
    ExtensionSystem::Invoker<void>(
                ExtensionSystem::PluginManager::objectByName(QLatin1String(kDebuggerPluginName)),
                "attachExternalApplication", rc);
}

// The argument is a tab position, or -1 after the last tab was removed; in that case, or for a
// page without an entry, the buttons are set from whatever is current.
void AppOutputPane::tabChanged(int i)
{
    const int index = indexOf(m_tabWidget->widget(i));
    if (i == -1 || index == -1) {
        enableButtons();
        return;
    }
    RunControl *rc = m_runControlTabs.at(index).runControl;
    enableButtons(rc, rc->isRunning());
}

// The current tab stays the same, but what its run control supports may not, so the buttons are
// evaluated again.
void AppOutputPane::projectRemoved()
{
    tabChanged(m_tabWidget->currentIndex());
}

// Also runs when the process handle changes, since the handle may become valid only after the
// start and decides about the attach button.
void AppOutputPane::enableButtons()
{
    const RunControl *rc = currentRunControl();
    enableButtons(rc, rc && rc->isRunning());
}

// The running state is passed in rather than asked of the run control, because the handler of
// started() already knows better than isRunning().
void AppOutputPane::enableButtons(const RunControl *rc, bool isRunning)
{
    const QString attachToolTip = tr("Attach debugger to this process");
    // Nothing is current: disable everything and restore the default icon and tool tip, which
    // belonged to the last run control.
    if (!rc) {
        m_reRunButton->setEnabled(false);
        m_reRunButton->setIcon(Utils::ImageCache::icon(QLatin1String(kRunIcon)));
        m_attachButton->setEnabled(false);
        m_attachButton->setToolTip(attachToolTip);
        m_stopAction->setEnabled(false);
        m_zoomInButton->setEnabled(false);
        m_zoomOutButton->setEnabled(false);
        return;
    }
    // Re-run and stop exclude each other: one needs a stopped program, the other a running one.
    m_reRunButton->setEnabled(!isRunning && rc->supportsReRunning());
    m_reRunButton->setIcon(Utils::ImageCache::icon(rc->icon()));
    m_stopAction->setEnabled(isRunning);
    const ProcessHandle handle = rc->applicationProcessHandle();
    // Attaching needs all three: a running program, the debugger plugin and a valid process
    // handle.
    if (isRunning && ExtensionSystem::PluginManager::objectByName(QLatin1String(kDebuggerPluginName))
            && handle.isValid()) {
        m_attachButton->setEnabled(true);
        m_attachButton->setToolTip(tr("Attach debugger to %1").arg(handle.toString()));
    } else {
        m_attachButton->setEnabled(false);
        m_attachButton->setToolTip(attachToolTip);
    }
    m_zoomInButton->setEnabled(true);
    m_zoomOutButton->setEnabled(true);
}

void AppOutputPane::contextMenuRequested(const QPoint &pos, int index)
{
    // The menu runs an event loop in which tabs may close or move: keep the page.
    const QPointer<QWidget> page = m_tabWidget->widget(
                index != -1 ? index : m_tabWidget->currentIndex());
    QMenu menu;
    menu.addAction(m_closeCurrentTabAction);
    menu.addAction(m_closeAllTabsAction);
    menu.addAction(m_closeOtherTabsAction);
    // The result is null if the menu was dismissed; then no branch below applies.
    const QAction *action = menu.exec(m_tabWidget->mapToGlobal(pos));
    // The page's position is determined again after the menu, as it may have moved while the menu
    // was open.
    const int tab = page ? m_tabWidget->indexOf(page) : -1;
    if (action == m_closeCurrentTabAction) {
        if (tab >= 0)
            closeTab(tab, WithPrompt);
    } else if (action == m_closeAllTabsAction) {
        closeAllTabs(WithPrompt);
    } else if (action == m_closeOtherTabsAction) {
        for (int t = m_tabWidget->count() - 1; t >= 0; --t) {
            // The count is checked again in each round, since a prompt inside closeTab may let
            // further tabs go and leave t beyond the end.
            if (t < m_tabWidget->count() && m_tabWidget->widget(t) != page)
                closeTab(t, WithPrompt);
        }
    }
}

void AppOutputPane::slotRunControlStarted()
{
    RunControl *current = currentRunControl();
    // Inside its own started() a run control does not report running yet.
    if (current && current == sender())
        enableButtons(current, true);
    emit runControlStarted(current);
}

void AppOutputPane::slotRunControlFinished()
{
    auto rc = qobject_cast<RunControl *>(sender());
    // Queued, so that a finish emitted inside stop() meets a closed tab.
    QMetaObject::invokeMethod(this, "slotRunControlFinished2", Qt::QueuedConnection,
                              Q_ARG(ProjectExplorer::RunControl *, rc));
    // Flushed right here, while the sender certainly exists; when the queued half runs it may
    // already be deleted.
    if (rc)
        rc->outputFormatter()->flush();
}

// Runs from the event loop, possibly after the tab was closed or reused. The pointer must
// therefore not be dereferenced before indexOf has found it in the list.
void AppOutputPane::slotRunControlFinished2(RunControl *sender)
{
    const int index = indexOf(sender);
    if (index == -1)
        return;
    if (currentRunControl() == sender)
        enableButtons(sender, false);
    // closeTab had to wait for this program and had already asked if it was meant to, so the close
    // is completed without a second prompt.
    if (m_runControlTabs.at(index).asyncClosing)
        closeTab(tabWidgetIndexOf(index), NoPrompt);
    emit runControlFinished(sender);
    // Sent only when no remaining tab has a running program; with two programs running, the first
    // finish does not trigger it.
    if (!isRunning())
        emit allRunControlsFinished();
}

void AppOutputPane::aboutToUnloadSession()
{
    closeAllTabs(WithPrompt);
}

// Moves each window one step from its own zoom and then reads m_zoom back from the first one. At
// zoom 2 the windows are asked for 3. The stored value is what the window reports, not what was
// requested.
void AppOutputPane::zoomIn()
{
    for (const RunControlTab &tab : qAsConst(m_runControlTabs))
        tab.window->setFontZoom(tab.window->fontZoom() + 1);
    if (!m_runControlTabs.isEmpty())
        m_zoom = m_runControlTabs.first().window->fontZoom();
}

void AppOutputPane::zoomOut()
{
    for (const RunControlTab &tab : qAsConst(m_runControlTabs))
        tab.window->setFontZoom(tab.window->fontZoom() - 1);
    // Without tabs there is no window to read from, and the stored zoom stays unchanged.
    if (!m_runControlTabs.isEmpty())
        m_zoom = m_runControlTabs.first().window->fontZoom();
}

} // namespace Internal
} // namespace ProjectExplorer
