/*
 * Lays out the debug mode's window and keeps two dock layouts, one for C++ and one for C++ with
 * QML. The active languages are those set for the engine, or else those of the run configuration,
 * followed through startup project and target. refreshActiveLanguages() turns them into a
 * perspective, and switchPerspective() saves the outgoing layout, applies the new one and swaps
 * the action context. Dock events feed storeCurrentPerspective(), which does nothing while a
 * switch runs or another mode is shown. The layouts reach the settings only through
 * saveLayoutSettings().
 */
#include "debuggermainwindow.h"

#include "debuggerdialogs.h"
#include "debuggerengine.h"
#include "debuggerservices.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/editormanager/editormanagerplaceholder.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/minisplitter.h>
#include <core/navigationwidget.h>
#include <core/outputpane.h>
#include <core/rightpane.h>

#include <projectexplorer/project.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>

#include <utils/orbassert.h>
#include <utils/styledbar.h>

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QMap>
#include <QMenu>
#include <QPair>
#include <QPointer>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Core;
using namespace ProjectExplorer;

namespace Debugger::Internal {

namespace {

const char cppLayoutGroup[] = "DebugMode.CppMode";
const char cppQmlLayoutGroup[] = "DebugMode.CppQmlMode";
const char cppContext[] = "Gdb Debugger";
const char qmlContext[] = "Qml/JavaScript Debugger";
const char defaultAreaProperty[] = "Debugger.Docks.DefaultArea";

using LayoutState = QHash<QString, QVariant>;

// Adds to state without clearing it, so the caller empties it first. allKeys() also returns the
// keys of nested groups with their path, as in "a/b". A group without keys leaves state empty,
// which restoreLayoutSettings() takes as a sign to build the default layout.
void readGroup(QSettings *settings, const char *group, LayoutState *state)
{
    settings->beginGroup(QLatin1String(group));
    const QStringList keys = settings->allKeys();
    for (const QString &key : keys)
        state->insert(key, settings->value(key));
    settings->endGroup();
}

void writeGroup(QSettings *settings, const char *group, const LayoutState &state)
{
    settings->beginGroup(QLatin1String(group));
    for (auto it = state.cbegin(); it != state.cend(); ++it)
        settings->setValue(it.key(), it.value());
    settings->endGroup();
}

// Accepts only a single area: 1, 2, 4 or 8 for left, right, top and bottom. An unset property
// makes ok false, and a combination such as 3 (left and right) matches none of the four; both give
// the bottom area.
Qt::DockWidgetArea defaultArea(const QDockWidget *dock)
{
    bool ok = false;
    const int area = dock->property(defaultAreaProperty).toInt(&ok);
    if (ok && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea
               || area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)) {
        return Qt::DockWidgetArea(area);
    }
    return Qt::BottomDockWidgetArea;
}

} // namespace

class DebuggerMainWindowPrivate;

// Remembers the layout whenever a dock is resized or raised.
class DockWidgetEventFilter : public QObject
{
public:
    explicit DockWidgetEventFilter(DebuggerMainWindowPrivate *d) : m_d(d) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DebuggerMainWindowPrivate *m_d;
};

class DebuggerMainWindowPrivate : public QObject
{
public:
    explicit DebuggerMainWindowPrivate(DebuggerMainWindow *mainWindow);
    ~DebuggerMainWindowPrivate() override;

    void registerLanguage(DebuggerLanguage language, const Context &context);
    void refreshActiveLanguages();
    void showCppPerspective();
    void showCppQmlPerspective();
    void arrangeDefaultDocks();
    void resetPerspectives();
    void storeCurrentPerspective();
    void followProject(Project *project);
    void followTarget(Target *target);
    void followRunConfiguration(RunConfiguration *rc);

    void openMemoryEditor();
    void switchPerspective(bool withQml);
    QDockWidget *dockByName(const QString &name) const;

    DebuggerMainWindow *q;
    LayoutState m_cppLayoutState;
    LayoutState m_cppQmlLayoutState;
    DockWidgetEventFilter m_resizeFilter;
    // Keys are the registered languages; a null value means that no tool bar has been set yet.
    QMap<DebuggerLanguage, QWidget *> m_toolBars;
    // Declared before m_toolBarLayout, whose constructor takes this widget; members are built in
    // order of declaration.
    QWidget *m_toolBarHost;
    QToolButton *m_viewButton = nullptr;
    QHBoxLayout *m_toolBarLayout;
    QHash<DebuggerLanguage, Context> m_languageContexts;
    // Set by handleModeChange(); outside debug mode no perspective is switched or stored.
    bool m_inDebugMode = false;
    // True while a perspective is applied. Restoring a layout can resize and move docks, and
    // without the flag those events would store a half-applied layout.
    bool m_changingPerspective = false;
    // The perspective last shown; switchPerspective() reads it to know which layout to save and
    // which context to remove. AnyLanguage at the start means that neither is due.
    DebuggerLanguages m_previousLanguages = AnyLanguage;
    DebuggerLanguages m_activeLanguages = AnyLanguage;
    DebuggerLanguages m_engineLanguages = AnyLanguage;
    ActionContainer *m_viewsMenu = nullptr;
    // Not owned; guarded because a project can close while it is followed.
    QPointer<Project> m_project;
    QPointer<Target> m_target;
    QPointer<RunConfiguration> m_runConfiguration;

    DebuggerMainWindow::RunConfigurationLanguages m_runConfigurationLanguages;
    std::function<void()> m_memoryEditorOpener;
};

bool DockWidgetEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::ZOrderChange)
        m_d->storeCurrentPerspective();
    return QObject::eventFilter(watched, event);
}

DebuggerMainWindowPrivate::DebuggerMainWindowPrivate(DebuggerMainWindow *mainWindow)
    : q(mainWindow)
    , m_resizeFilter(this)
    , m_toolBarHost(new QWidget)
    , m_toolBarLayout(new QHBoxLayout(m_toolBarHost))
{
    m_toolBarLayout->setContentsMargins(0, 0, 0, 0);
    m_toolBarLayout->setSpacing(0);

    const Context debugModeContext("Debugger.DebugMode");
    m_viewsMenu = ActionManager::actionContainer("Vortane.Menu.Window.Views");
    ORB_CHECK(m_viewsMenu);
    // The menu can be null, and then only its actions are left out; the languages below are
    // registered either way.
    if (m_viewsMenu) {
        const Id group("Vortane.Group.Default.Three");
        auto openMemoryEditorAction = new QAction(DebuggerMainWindow::tr("Memory..."), this);
        connect(openMemoryEditorAction, &QAction::triggered,
                this, &DebuggerMainWindowPrivate::openMemoryEditor);
        const QList<QPair<QAction *, Id>> entries = {
            {openMemoryEditorAction, "Debugger.Views.OpenMemoryEditor"},
            {q->firstMenuSeparator(), "Debugger.Views.Separator1"},
            {q->secondMenuSeparator(), "Debugger.Views.Separator2"}};
        for (const auto &entry : entries) {
            Command *cmd = ActionManager::registerAction(entry.first, entry.second,
                                                         debugModeContext);
            cmd->setAttribute(Command::CA_Hide);
            m_viewsMenu->addAction(cmd, group);
        }
    }

    // switchPerspective() takes at(0) of the C++ and QML contexts, so both must be registered with
    // a non-empty context before the first switch.
    registerLanguage(AnyLanguage, Context());
    registerLanguage(CppLanguage, Context(cppContext));
    registerLanguage(QmlLanguage, Context(qmlContext));
}

DebuggerMainWindowPrivate::~DebuggerMainWindowPrivate()
{
    // Until the mode widget is built, nothing else holds the tool bars.
    if (!m_toolBarHost->parent())
        delete m_toolBarHost;
}

void DebuggerMainWindowPrivate::registerLanguage(DebuggerLanguage language,
                                                 const Context &context)
{
    if (!m_toolBars.contains(language))
        m_toolBars.insert(language, nullptr);
    m_languageContexts.insert(language, context);
}

// Without an opener the user is asked for an address, which is dropped if no engine is there to
// open a view.
void DebuggerMainWindowPrivate::openMemoryEditor()
{
    if (m_memoryEditorOpener) {
        m_memoryEditorOpener();
        return;
    }
    AddressDialog dialog(ICore::dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    MemoryViewSetupData data;
    data.startAddress = dialog.address();
    if (DebuggerEngine *engine = currentEngine())
        engine->openMemoryView(data);
}

// Works out the languages and, in debug mode, shows the matching perspective. The engine's
// languages win; without them the callback is asked about the followed run configuration, and
// failing that AnyLanguage remains. m_activeLanguages is updated even when no perspective may be
// shown now.
void DebuggerMainWindowPrivate::refreshActiveLanguages()
{
    DebuggerLanguages languages = m_engineLanguages;
    if (languages == AnyLanguage && m_runConfiguration && m_runConfigurationLanguages)
        languages = m_runConfigurationLanguages(m_runConfiguration);
    m_activeLanguages = languages;

    if (m_changingPerspective || !m_inDebugMode)
        return;

    m_changingPerspective = true;
    if (m_activeLanguages & QmlLanguage)
        showCppQmlPerspective();
    else
        showCppPerspective();
    // Without languages the C++ perspective is shown; recorded as such, the
    // next switch keeps what was done to it.
    m_previousLanguages = m_activeLanguages == AnyLanguage ? DebuggerLanguages(CppLanguage)
                                                           : m_activeLanguages;
    m_changingPerspective = false;
}

// Order matters: the outgoing layout is read from the window before restoreSettings() overwrites
// it. Example: going from C++ to C++ with QML, m_previousLanguages is CppLanguage, so the window's
// layout goes to m_cppLayoutState and the C++ context is removed; then m_cppQmlLayoutState is
// applied and the joint context added.
void DebuggerMainWindowPrivate::switchPerspective(bool withQml)
{
    // The QML tool bar is in the layout only while QML is shown. Index 1 puts it right after the
    // first tool bar, which is the C++ one if that was set first.
    if (QWidget *qmlToolBar = m_toolBars.value(QmlLanguage)) {
        if (withQml) {
            m_toolBarLayout->insertWidget(1, qmlToolBar);
            qmlToolBar->show();
        } else {
            qmlToolBar->hide();
            m_toolBarLayout->removeWidget(qmlToolBar);
        }
    }

    const Context cpp = m_languageContexts.value(CppLanguage);
    const Context qml = m_languageContexts.value(QmlLanguage);
    const Context cppAndQml(qml.at(0), cpp.at(0));
    // QML is tested first because the joint perspective can carry both bits: tested the other way
    // round, its layout would go to the C++ state.
    if (m_previousLanguages & QmlLanguage) {
        m_cppQmlLayoutState = q->saveSettings();
        ICore::removeAdditionalContext(cppAndQml);
    } else if (m_previousLanguages & CppLanguage) {
        m_cppLayoutState = q->saveSettings();
        ICore::removeAdditionalContext(cpp);
    }

    q->restoreSettings(withQml ? m_cppQmlLayoutState : m_cppLayoutState);
    ICore::addAdditionalContext(withQml ? cppAndQml : cpp, ICore::ContextPriority::Low);
}

void DebuggerMainWindowPrivate::showCppPerspective()
{
    switchPerspective(false);
}

void DebuggerMainWindowPrivate::showCppQmlPerspective()
{
    switchPerspective(true);
}

// Names must match exactly; null when no dock has the name, and the first one wins among
// duplicates.
QDockWidget *DebuggerMainWindowPrivate::dockByName(const QString &name) const
{
    const QList<QDockWidget *> docks = q->dockWidgets();
    for (QDockWidget *dock : docks) {
        if (dock->objectName() == name)
            return dock;
    }
    return nullptr;
}

// Builds the default layout for m_activeLanguages, so callers set that first; a layout stored by
// dock events meanwhile then also goes to the right perspective. Docks are put back into their
// default areas, then split and tabbed around the stack and breakpoint docks.
void DebuggerMainWindowPrivate::arrangeDefaultDocks()
{
    ORB_ASSERT(q, return);
    q->setDockStateTracking(false);

    const QList<QDockWidget *> docks = q->dockWidgets();
    // These docks are all removed before the first is added again, so no old split or tab group
    // affects the placement.
    for (QDockWidget *dock : docks) {
        dock->setFloating(false);
        q->removeDockWidget(dock);
    }
    for (QDockWidget *dock : docks) {
        q->addDockWidget(defaultArea(dock), dock);
        dock->hide();
    }

    QDockWidget *toolBarDock = q->toolBarDockWidget();
    QDockWidget *breakDock = dockByName("Debugger.Docks.Break");
    QDockWidget *stackDock = dockByName("Debugger.Docks.Stack");
    QDockWidget *watchDock = dockByName("Debugger.Docks.LocalsAndWatchers");
    QDockWidget *snapshotsDock = dockByName("Debugger.Docks.Snapshots");
    QDockWidget *threadsDock = dockByName("Debugger.Docks.Threads");
    QDockWidget *outputDock = dockByName("Debugger.Docks.Output");
    QDockWidget *qmlInspectorDock = dockByName("Debugger.Docks.QmlInspector");
    QDockWidget *modulesDock = dockByName("Debugger.Docks.Modules");
    QDockWidget *registerDock = dockByName("Debugger.Docks.Register");
    QDockWidget *sourceFilesDock = dockByName("Debugger.Docks.SourceFiles");

    // The tool bar and QML inspector docks are optional and checked where they are used; the ones
    // asserted here must have been added under exactly these names.
    ORB_ASSERT(breakDock, return);
    ORB_ASSERT(stackDock, return);
    ORB_ASSERT(watchDock, return);
    ORB_ASSERT(snapshotsDock, return);
    ORB_ASSERT(threadsDock, return);
    ORB_ASSERT(outputDock, return);
    ORB_ASSERT(modulesDock, return);
    ORB_ASSERT(registerDock, return);
    ORB_ASSERT(sourceFilesDock, return);

    if (toolBarDock)
        toolBarDock->show();
    stackDock->show();
    breakDock->show();
    watchDock->show();

    // The stack goes below the tool bar and the breakpoints beside the stack; the docks tabbed
    // further down then share these places.
    if (toolBarDock)
        q->splitDockWidget(toolBarDock, stackDock, Qt::Vertical);
    q->splitDockWidget(stackDock, breakDock, Qt::Horizontal);

    if (qmlInspectorDock)
        q->tabifyDockWidget(stackDock, qmlInspectorDock);

    q->tabifyDockWidget(breakDock, modulesDock);
    q->tabifyDockWidget(breakDock, registerDock);
    q->tabifyDockWidget(breakDock, threadsDock);
    q->tabifyDockWidget(breakDock, sourceFilesDock);
    q->tabifyDockWidget(breakDock, snapshotsDock);

    // Only the C++ layout opens threads and snapshots; the QML one opens the inspector instead, if
    // there is one.
    if (!(m_activeLanguages & QmlLanguage)) {
        threadsDock->show();
        snapshotsDock->show();
    } else if (qmlInspectorDock) {
        qmlInspectorDock->show();
    }

    q->setDockStateTracking(true);
    q->update();
}

// Rebuilds both default layouts. The joint one is built first and saved at once, since the second
// build replaces it in the window. The C++ one is left in the window with m_previousLanguages set
// to C++, so that in debug mode the final refreshActiveLanguages() saves it to m_cppLayoutState
// before applying what is active.
void DebuggerMainWindowPrivate::resetPerspectives()
{
    m_activeLanguages = CppLanguage | QmlLanguage;
    arrangeDefaultDocks();
    m_cppQmlLayoutState = q->saveSettings();

    m_activeLanguages = CppLanguage;
    m_previousLanguages = CppLanguage;
    arrangeDefaultDocks();

    refreshActiveLanguages();
}

// Called when docks are moved, resized, raised or toggled. Outside debug mode it does nothing, so
// hiding floating docks on leaving the mode does not change the stored layout.
void DebuggerMainWindowPrivate::storeCurrentPerspective()
{
    if (!m_inDebugMode || m_changingPerspective)
        return;
    if (m_activeLanguages & QmlLanguage)
        m_cppQmlLayoutState = q->saveSettings();
    else
        m_cppLayoutState = q->saveSettings();
}

// Follows one project at a time: the old connection is cut first, or a former project could still
// switch the perspective. A null project passes down as a null target, which also lets go of the
// run configuration.
void DebuggerMainWindowPrivate::followProject(Project *project)
{
    if (m_project)
        disconnect(m_project, &Project::activeTargetChanged,
                   this, &DebuggerMainWindowPrivate::followTarget);
    m_project = project;
    if (!project) {
        followTarget(nullptr);
        return;
    }
    connect(project, &Project::activeTargetChanged,
            this, &DebuggerMainWindowPrivate::followTarget);
    followTarget(project->activeTarget());
}

// With a target, followRunConfiguration() drops the old run configuration itself; without one,
// that is done here before the languages are worked out again.
void DebuggerMainWindowPrivate::followTarget(Target *target)
{
    if (m_target)
        disconnect(m_target, &Target::activeRunConfigurationChanged,
                   this, &DebuggerMainWindowPrivate::followRunConfiguration);
    m_target = target;
    if (target) {
        connect(target, &Target::activeRunConfigurationChanged,
                this, &DebuggerMainWindowPrivate::followRunConfiguration);
        followRunConfiguration(target->activeRunConfiguration());
        return;
    }
    if (m_runConfiguration)
        disconnect(m_runConfiguration, &RunConfiguration::requestRunActionsUpdate,
                   this, &DebuggerMainWindowPrivate::refreshActiveLanguages);
    m_runConfiguration = nullptr;
    refreshActiveLanguages();
}

// rc may be null; the languages then come from the engine or stay AnyLanguage. Later updates of rc
// refresh the perspective too, since the callback may then answer differently.
void DebuggerMainWindowPrivate::followRunConfiguration(RunConfiguration *rc)
{
    if (m_runConfiguration)
        disconnect(m_runConfiguration, &RunConfiguration::requestRunActionsUpdate,
                   this, &DebuggerMainWindowPrivate::refreshActiveLanguages);
    m_runConfiguration = rc;
    refreshActiveLanguages();
    if (rc)
        connect(rc, &RunConfiguration::requestRunActionsUpdate,
                this, &DebuggerMainWindowPrivate::refreshActiveLanguages);
}

} // namespace Debugger::Internal

namespace Debugger {

using namespace Internal;

DebuggerMainWindow::DebuggerMainWindow()
{
    d = new DebuggerMainWindowPrivate(this);
}

DebuggerMainWindow::~DebuggerMainWindow()
{
    delete d;
}

// Nests from the outside in: navigation beside a vertical splitter, which holds this window above
// the output pane, with editor and right pane in the window's centre. This window thereby becomes
// a descendant of the returned widget. A call adds connections and a tool bar dock, so one call
// per window is expected. Null when the views menu is missing.
QWidget *DebuggerMainWindow::createModeWidget(IMode *mode)
{
    if (SessionManager *sessionManager = SessionManager::instance()) {
        connect(sessionManager, &SessionManager::startupProjectChanged,
                d, &DebuggerMainWindowPrivate::followProject);
    }

    d->m_viewsMenu = ActionManager::actionContainer("Vortane.Menu.Window.Views");
    ORB_ASSERT(d->m_viewsMenu, return nullptr);

    setDocumentMode(true);
    setDockNestingEnabled(true);
    connect(this, &FancyMainWindow::resetLayout,
            d, &DebuggerMainWindowPrivate::resetPerspectives);
    connect(resetLayoutAction(), &QAction::triggered,
            d, &DebuggerMainWindowPrivate::storeCurrentPerspective);

    auto editorHolderLayout = new QVBoxLayout;
    editorHolderLayout->setContentsMargins(0, 0, 0, 0);
    editorHolderLayout->setSpacing(0);
    auto editorAndFindWidget = new QWidget;
    editorAndFindWidget->setLayout(editorHolderLayout);
    auto editorManagerPlaceHolder = new EditorManagerPlaceHolder(mode);
    editorHolderLayout->addWidget(editorManagerPlaceHolder);
    editorHolderLayout->addWidget(new FindToolBarPlaceHolder(editorAndFindWidget));

    auto documentAndRightPane = new MiniSplitter;
    documentAndRightPane->addWidget(editorAndFindWidget);
    documentAndRightPane->addWidget(new RightPanePlaceHolder(mode));
    documentAndRightPane->setStretchFactor(0, 1);
    documentAndRightPane->setStretchFactor(1, 0);

    d->m_viewButton = new QToolButton;
    QString viewsText = QCoreApplication::translate("Core::Internal::MainWindow", "&Views");
    // Reuses the main window's translated menu title without its mnemonic mark: "&Views" becomes
    // "Views".
    d->m_viewButton->setText(viewsText.remove(QLatin1Char('&')));

    auto debugToolBar = new Utils::StyledBar;
    debugToolBar->setProperty("topBorder", true);
    auto debugToolBarLayout = new QHBoxLayout(debugToolBar);
    debugToolBarLayout->setContentsMargins(0, 0, 0, 0);
    debugToolBarLayout->setSpacing(0);
    // Gives the host a parent, after which the private class's destructor no longer deletes it.
    debugToolBarLayout->addWidget(d->m_toolBarHost);
    debugToolBarLayout->addWidget(new Utils::StyledSeparator);
    debugToolBarLayout->addWidget(d->m_viewButton);

    connect(d->m_viewButton, &QAbstractButton::clicked, this, [this] {
        QMenu menu;
        fillDockMenu(&menu);
        menu.exec(d->m_viewButton->mapToGlobal(QPoint()));
    });

    auto dock = new QDockWidget(tr("Debugger Toolbar"));
    dock->setObjectName(QLatin1String("Debugger Toolbar"));
    dock->setWidget(debugToolBar);
    // The dock serves as a fixed strip: it cannot be closed, moved or floated, and the empty title
    // bar widget below hides its title.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setAllowedAreas(Qt::BottomDockWidgetArea);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setProperty("managed_dockwidget", QLatin1String("true"));
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    setToolBarDockWidget(dock);

    auto centralWidget = new QWidget;
    setCentralWidget(centralWidget);
    auto centralLayout = new QVBoxLayout(centralWidget);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(documentAndRightPane);
    centralLayout->setStretch(0, 1);

    auto mainWindowSplitter = new MiniSplitter(Qt::Vertical);
    mainWindowSplitter->addWidget(this);
    auto outputPane = new OutputPanePlaceHolder(mode, mainWindowSplitter);
    outputPane->setObjectName(QLatin1String("DebuggerOutputPanePlaceHolder"));
    mainWindowSplitter->addWidget(outputPane);
    // Extra height goes to the debugger window rather than to the output pane.
    mainWindowSplitter->setStretchFactor(0, 10);
    mainWindowSplitter->setStretchFactor(1, 0);

    auto splitter = new MiniSplitter;
    splitter->addWidget(new NavigationWidgetPlaceHolder(mode));
    splitter->addWidget(mainWindowSplitter);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Focus given to the whole mode widget lands in the editor area.
    splitter->setFocusProxy(editorManagerPlaceHolder);
    splitter->setObjectName(QLatin1String("DebugModeWidget"));
    return splitter;
}

// widget needs an object name: the dock takes it over, dockByName() finds the dock by it, and the
// command id is built from it. A widget named "Debugger.Docks.Stack" gets the id
// "Debugger.Debugger.Docks.Stack".
QDockWidget *DebuggerMainWindow::addDebuggerDock(DebuggerLanguage language, QWidget *widget)
{
    QDockWidget *dockWidget = createDockFor(widget);
    ORB_ASSERT(dockWidget, return nullptr);
    dockWidget->setObjectName(widget->objectName());
    addDockWidget(Qt::BottomDockWidgetArea, dockWidget);
    if (!(d->m_activeLanguages & language))
        dockWidget->hide();

    QAction *toggleViewAction = dockWidget->toggleViewAction();
    Command *cmd = ActionManager::registerAction(
        toggleViewAction, Id("Debugger.").withSuffix(widget->objectName()),
        Context("Global Context"));
    cmd->setAttribute(Command::CA_Hide);

    // Resizes and raises are caught by the filter; toggling, floating and moving are reported by
    // the signals below.
    dockWidget->installEventFilter(&d->m_resizeFilter);
    connect(toggleViewAction, &QAction::triggered,
            d, &DebuggerMainWindowPrivate::storeCurrentPerspective);
    connect(dockWidget, &QDockWidget::topLevelChanged,
            d, &DebuggerMainWindowPrivate::storeCurrentPerspective);
    connect(dockWidget, &QDockWidget::dockLocationChanged,
            d, &DebuggerMainWindowPrivate::storeCurrentPerspective);
    return dockWidget;
}

// Only the C++ and AnyLanguage tool bars are laid out at once. The QML one is just remembered
// until switchPerspective() inserts it at index 1. With C++ set first and AnyLanguage second, the
// order on screen is C++, QML, AnyLanguage; the stretch of 10 gives the last one the spare width.
void DebuggerMainWindow::setLanguageToolBar(DebuggerLanguage language, QWidget *widget)
{
    Q_ASSERT(d->m_toolBars.contains(language));
    if (!d->m_toolBars.contains(language))
        return;
    d->m_toolBars[language] = widget;
    if (language == CppLanguage)
        d->m_toolBarLayout->addWidget(widget, 0);
    else if (language == AnyLanguage)
        d->m_toolBarLayout->addWidget(widget, 10);
}

void DebuggerMainWindow::addDockActionsToViewsMenu()
{
    ORB_ASSERT(d->m_viewsMenu, return);
    fillDockMenu(d->m_viewsMenu->menu());
}

// The flag is set first because refreshActiveLanguages() switches nothing without it. The layouts
// are loaded before that call, as the perspective is restored from them. A null mode counts as
// leaving debug mode.
void DebuggerMainWindow::handleModeChange(IMode *mode)
{
    d->m_inDebugMode = mode && mode->id() == Id("Mode.Debug");
    setDockActionsVisible(d->m_inDebugMode);
    if (d->m_inDebugMode) {
        restoreLayoutSettings();
        d->refreshActiveLanguages();
        return;
    }
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dock : docks) {
        // Floating docks are windows of their own and would stay visible over the other modes.
        if (dock->isFloating())
            dock->hide();
    }
}

void DebuggerMainWindow::setEngineLanguages(DebuggerLanguages languages)
{
    if (d->m_engineLanguages == languages)
        return;
    d->m_engineLanguages = languages;
    d->refreshActiveLanguages();
}

// Replaces both layouts in memory with those in the settings. An empty one is filled by building
// its default layout in the window and saving that. m_activeLanguages is only a temporary value
// here, choosing what arrangeDefaultDocks() builds; handleModeChange() calls
// refreshActiveLanguages() afterwards to work it out again.
void DebuggerMainWindow::restoreLayoutSettings()
{
    d->m_cppLayoutState.clear();
    d->m_cppQmlLayoutState.clear();
    QSettings *settings = ICore::settings();
    readGroup(settings, cppLayoutGroup, &d->m_cppLayoutState);
    readGroup(settings, cppQmlLayoutGroup, &d->m_cppQmlLayoutState);

    if (d->m_cppQmlLayoutState.isEmpty()) {
        d->m_activeLanguages = CppLanguage | QmlLanguage;
        d->arrangeDefaultDocks();
        d->m_cppQmlLayoutState = saveSettings();
    }
    if (d->m_cppLayoutState.isEmpty()) {
        d->m_activeLanguages = CppLanguage;
        d->arrangeDefaultDocks();
        d->m_cppLayoutState = saveSettings();
    }
    saveLayoutSettings();
}

void DebuggerMainWindow::saveLayoutSettings()
{
    QSettings *settings = ICore::settings();
    writeGroup(settings, cppLayoutGroup, d->m_cppLayoutState);
    writeGroup(settings, cppQmlLayoutGroup, d->m_cppQmlLayoutState);
}

// An empty function is accepted and means that the run configuration has no say. The refresh
// applies the new callback at once.
void DebuggerMainWindow::setRunConfigurationLanguages(const RunConfigurationLanguages &languages)
{
    d->m_runConfigurationLanguages = languages;
    d->refreshActiveLanguages();
}

void DebuggerMainWindow::setMemoryEditorOpener(const std::function<void()> &opener)
{
    d->m_memoryEditorOpener = opener;
}

} // namespace Debugger
