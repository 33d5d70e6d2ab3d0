/*
 * Builds the application's main window and carries it from construction to close. The constructor
 * creates the managers, settings objects, menus and default actions; init() puts objects into the
 * plugin manager's pool, and extensionsInitialized() reads the settings and queues the showing of
 * the window. While it runs, focus changes become a list of context objects, whose ids are merged
 * with the additional contexts and handed to the action manager. Two event filters keep disk
 * writes and late work away from the first paint. Closing asks about documents and listeners
 * before the settings are written, and the destructor empties the pool of its objects before
 * deleting them in a fixed order.
 */
#include "mainwindow.h"

#include "documentmanager.h"
#include "externaltoolmanager.h"
#include "fancytabwidget.h"
#include "generalsettings.h"
#include "helpmanager.h"
#include "inavigationwidgetfactory.h"
#include "iwizardfactory.h"
#include "modemanager.h"
#include "navigationwidget.h"
#include "icore.h"
#include "icorelistener.h"
#include "idocumentfactory.h"
#include "messagemanager.h"
#include "mimetypesettings.h"
#include "outputpanemanager.h"
#include "plugindialog.h"
#include "rightpane.h"
#include "roridareredada.h"
#include "settingsdatabase.h"
#include "statusbarmanager.h"
#include "statusbarwidget.h"
#include "systemeditor.h"
#include "systemsettings.h"
#include "toolsettings.h"
#include "vcsmanager.h"
#include "versiondialog.h"
#include "windowsupport.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/shortcutsettings.h"
#include "editormanager/editormanager.h"
#include "editormanager/editormanager_p.h"
#include "editormanager/ieditor.h"
#include "progressmanager/progressmanager_p.h"
#include "progressmanager/progressview.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/historycompleter.h>
#include <utils/imagecache.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace Core::Internal {

using ExtensionSystem::PluginManager;

// The constructor makes this id the first low-priority context. Later ids are put in front of it,
// so it comes last in the list that updateContext() builds, and actions registered for it act as
// fall-backs.
static const char kGlobalContext[] = "Global Context";
static const char kSettingsGroup[] = "MainWindow";
static const char kColorKey[] = "Color";
static const char kWindowGeometryKey[] = "WindowGeometry";
static const char kWindowStateKey[] = "WindowState";
static const char kModeSelectorVisibleKey[] = "ModeSelectorVisible";
// QColor ignores the alpha byte when made from a QRgb, so this gives an opaque grey with 0x66
// (102) in each channel.
static const QRgb kDefaultBaseColor = 0x666666;

// Holds the user settings' write to disk back until the main window shows, or
// until released. A first start changes a key while reading the settings, and
// the write, with its flush to disk, would otherwise run in the event-loop
// turn before the window's timer.
class SettingsWriteHold : public QObject
{
public:
    // The window owns the hold. If the window is destroyed without a Show, the hold goes with it
    // and posts nothing; QSettings then writes what is pending when it is deleted itself.
    SettingsWriteHold(QSettings *settings, QWidget *window)
        : QObject(window)
        , m_settings(settings)
    {
        // QSettings posts itself an UpdateRequest after a change and writes the file when that
        // event arrives. The filter on the settings catches this event; the one on the window
        // waits for its Show.
        settings->installEventFilter(this);
        window->installEventFilter(this);
    }

    // The held write follows in an event-loop turn of its own.
    void release()
    {
        // Both filters come off before the event is posted, because this object lives on until its
        // deferred deletion and would swallow the posted event again.
        parent()->removeEventFilter(this);
        if (m_settings) {
            m_settings->removeEventFilter(this);
            // One event is enough however many were caught, since the write covers all pending
            // changes. With nothing caught there is nothing to post.
            if (m_held)
                QCoreApplication::postEvent(m_settings, new QEvent(QEvent::UpdateRequest));
        }
        // eventFilter() calls release() on this very object, so it has to outlive the call.
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true keeps the event from QSettings. It has to be remembered, because the
        // request is used up and the pending changes would otherwise wait for a sync() or the end
        // of the settings.
        if (watched == m_settings && event->type() == QEvent::UpdateRequest) {
            m_held = true;
            return true;
        }
        // The Show event itself is passed on, so the window appears as usual.
        if (watched == parent() && event->type() == QEvent::Show)
            release();
        return false;
    }

private:
    // Becomes null when the settings are deleted before the window, and release() then leaves them
    // alone.
    QPointer<QSettings> m_settings;
    bool m_held = false;
};

// Runs what the first window does not show once the window has painted, in
// the next event-loop turn.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *watched, std::function<void()> step)
        : QObject(watched)
        , m_step(std::move(step))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter sees the event before the widget does, so nothing is painted yet at this point.
        // The zero timer lets the painting finish before the step runs.
        if (event->type() == QEvent::Paint) {
            // Further Paint events may come in before the timer fires; without the removal each of
            // them would start the step again.
            watched->removeEventFilter(this);
            // With this object as the timer's context, the step is dropped if the watched widget
            // is destroyed first.
            QTimer::singleShot(0, this, [this] {
                m_step();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

MainWindow::MainWindow()
    : m_coreImpl(new ICore(this))
    , m_lowPrioAdditionalContexts(Id(kGlobalContext))
{
    // The database lives next to the user settings file.
    const QSettings *settings = ICore::settings();
    const QString settingsDir = settings ? QFileInfo(settings->fileName()).path() : QString();
    m_settingsDatabase = new SettingsDatabase(settingsDir, QLatin1String("Vortane"), this);

    m_progressManager = new ProgressManagerPrivate;
    m_vcsManager = new VcsManager(this);
    m_helpManager = new HelpManager;
    m_modeStack = new FancyTabWidget(this);

    // These six objects get no parent: init() puts them into the pool, and the destructor has to
    // take each one out and delete it.
    m_generalSettings = new GeneralSettings;
    m_systemSettings = new SystemSettings;
    m_shortcutSettings = new ShortcutSettings;
    m_toolSettings = new ToolSettings;
    m_mimeTypeSettings = new MimeTypeSettings;
    m_systemEditor = new SystemEditor;

    // Has to exist before createDefaultActions() runs, which gives the button its action.
    m_toggleSideBarButton = new QToolButton;

    m_documentManager = new DocumentManager(this);
    OutputPaneManager::create();

    if (QSettings *user = ICore::settings())
        Utils::HistoryCompleter::setSettings(user);

    setWindowTitle(tr("Vortane"));
    QCoreApplication::setApplicationName(QLatin1String("Vortane"));
    QCoreApplication::setApplicationVersion(QLatin1String("3.6.1"));
    QCoreApplication::setOrganizationName(QLatin1String("SkelbProject"));

    // The theme's first preferred style that exists, else the one start-up chose.
    // Each style is tried by making it: the built-in ones are made without the
    // walk through the plugin registry that listing the style keys costs.
    QStyle *preferred = nullptr;
    if (const Utils::Theme *theme = Utils::globalTheme()) {
        for (const QString &style : theme->preferredStyles()) {
            preferred = QStyleFactory::create(style);
            if (preferred)
                break;
        }
    }
    if (preferred) {
        QApplication::setStyle(new RoridarerEdada(preferred));
    } else {
        // The current style may already be a proxy; its base style is the one to wrap, so that
        // proxies do not pile up. Only the name is passed on, because setStyle() disposes of the
        // old application style, and the base style may go with it.
        QStyle *current = QApplication::style();
        if (auto proxy = qobject_cast<QProxyStyle *>(current))
            current = proxy->baseStyle();
        QApplication::setStyle(new RoridarerEdada(current->objectName()));
    }

    setDockNestingEnabled(true);
    // Left docks reach down to the window's bottom edge, while the bottom area extends into the
    // right corner, below the right docks.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

    m_modeManager = new ModeManager(this, m_modeStack);

    // Without an action manager (units that only need the facade) there is
    // nothing to register the menus with.
    if (ActionManager::instance()) {
        // The menus come first, because createDefaultActions() fetches their containers by id and
        // adds to the groups made here.
        createDefaultMenus();
        createDefaultActions();
    }

    // Takes the action that createDefaultActions() sets, so it has to stay behind the block above.
    m_navigationWidget = new NavigationWidget(m_toggleSideBarAction);
    m_rightPaneWidget = new RightPaneWidget;
    m_statusBarManager = new StatusBarManager(this);
    m_messageManager = new MessageManager;
    m_editorManager = new EditorManager(this);
    m_externalToolManager = new ExternalToolManager;

    setCentralWidget(m_modeStack);

    m_progressManager->progressView()->setParent(this);
    m_progressManager->progressView()->setAnchorWidget(m_modeStack->statusBar());

    connect(qApp, &QApplication::focusChanged, this, &MainWindow::updateFocusWidget);
    // Tells aboutToShutdown() that the connection exists, so that it is cut once.
    m_trackingFocus = true;

    statusBar()->insertPermanentWidget(0, m_toggleSideBarButton);
    statusBar()->setProperty("p_styled", true);

    // Only drops from outside the program open files.
    auto dropSupport = new Utils::DropSupport(this, [](QDropEvent *event, Utils::DropSupport *) {
        return event->source() == nullptr;
    });
    connect(dropSupport, &Utils::DropSupport::filesDropped, this, &MainWindow::openDroppedFiles);
}

// Deletes at once and forgets, so that later steps of the destruction see null.
template <typename T>
static void deleteNow(T *&object)
{
    delete object;
    object = nullptr;
}

// A window that was never initialised has put nothing into the pool.
static void removeFromPool(QObject *object)
{
    if (object && PluginManager::allObjects().contains(object))
        PluginManager::removeObject(object);
}

MainWindow::~MainWindow()
{
    // Its clean-up still calls into the facade and the window.
    deleteNow(m_windowSupport);

    // All six leave the pool before the first deletion below, so that a pool lookup made by one of
    // the destructors cannot return an object that is already gone.
    removeFromPool(m_shortcutSettings);
    removeFromPool(m_generalSettings);
    removeFromPool(m_systemSettings);
    removeFromPool(m_toolSettings);
    removeFromPool(m_mimeTypeSettings);
    removeFromPool(m_systemEditor);

    deleteNow(m_externalToolManager);
    deleteNow(m_messageManager);
    deleteNow(m_shortcutSettings);
    deleteNow(m_generalSettings);
    deleteNow(m_systemSettings);
    deleteNow(m_toolSettings);
    deleteNow(m_mimeTypeSettings);
    deleteNow(m_systemEditor);
    deleteNow(m_vcsManager);

    OutputPaneManager::destroy();

    removeFromPool(m_outputView);
    deleteNow(m_outputView);

    deleteNow(m_editorManager);
    deleteNow(m_progressManager);
    deleteNow(m_statusBarManager);

    removeFromPool(m_coreImpl);
    // From here on setActiveContextObjects() and updateContext() return at once, because they test
    // this pointer. Widgets deleted further down can still change the focus or drop their contexts
    // without a signal going through the dead facade.
    deleteNow(m_coreImpl);

    deleteNow(m_rightPaneWidget);
    deleteNow(m_navigationWidget);
    deleteNow(m_modeManager);
    deleteNow(m_helpManager);

    deleteNow(m_toggleSideBarButton);

    // The window's own children go after this body; their destruction must
    // not reach the context bookkeeping any more.
    for (auto it = m_contextWidgets.cbegin(), end = m_contextWidgets.cend(); it != end; ++it) {
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
        disconnect(it.value(), &QObject::destroyed, this, nullptr);
    }
    m_contextWidgets.clear();
    m_activeContext.clear();
}

// Has no failing path: errorMessage stays untouched and the result is true. Each object added to
// the pool here has its removal in the destructor, and a new one needs the same.
bool MainWindow::init(QString *errorMessage)
{
    Q_UNUSED(errorMessage)
    PluginManager::addObject(m_coreImpl);
    m_statusBarManager->init();
    ModeManager::init();
    m_progressManager->init();

    PluginManager::addObject(m_generalSettings);
    PluginManager::addObject(m_systemSettings);
    PluginManager::addObject(m_shortcutSettings);
    PluginManager::addObject(m_toolSettings);
    PluginManager::addObject(m_mimeTypeSettings);
    PluginManager::addObject(m_systemEditor);

    // Given its content and position before it enters the pool, where others can find it.
    m_outputView = new StatusBarWidget;
    m_outputView->setWidget(OutputPaneManager::instance()->buttonsWidget());
    m_outputView->setPosition(1);
    PluginManager::addObject(m_outputView);

    MessageManager::init();
    return true;
}

// Second stage of the start, after init(), when the pool can be asked for the objects that plugins
// have added. The window is still hidden when this returns; restoreWindowState() shows it from the
// event loop.
void MainWindow::extensionsInitialized()
{
    EditorManagerPrivate::extensionsInitialized();
    MimeTypeSettings::restoreUserModifications();

    m_windowSupport = new WindowSupport(this, Context("Core.MainWindow"));

    OutputPaneManager::instance()->init();
    VcsManager::extensionsInitialized();

    // Has to come before readSettings(), which tells this widget to restore its stored state.
    m_navigationWidget->setFactories(PluginManager::objectsOfType<INavigationWidgetFactory>());

    readSettings();
    // Hands the global context to the action manager without waiting for a first focus change.
    updateContext();
    // A write request posted during readSettings() is still caught, although the hold is made only
    // now: posted events are delivered once control is back in the event loop. The hold deletes
    // itself after the window's Show.
    if (QSettings *settings = ICore::settings())
        new SettingsWriteHold(settings, this);

    emit m_coreImpl->coreAboutToOpen();
    // Once the event loop runs: the window first, then the signal.
    QTimer::singleShot(0, this, &MainWindow::restoreWindowState);
    QTimer::singleShot(0, m_coreImpl, &ICore::coreOpened);
}

void MainWindow::aboutToShutdown()
{
    // Cut before hide(), which takes the focus away and would otherwise start another round of
    // context changes during the shutdown. The flag lets a second call pass without a second
    // disconnect.
    if (m_trackingFocus) {
        disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::updateFocusWidget);
        m_trackingFocus = false;
    }
    m_activeContext.clear();
    hide();
}

// Hides the QMainWindow function of the same name, which would create a bar of its own on the
// first call. The bar used throughout belongs to the mode stack.
QStatusBar *MainWindow::statusBar() const
{
    return m_modeStack->statusBar();
}

QPrinter *MainWindow::printer() const
{
    // No printing support.
    return nullptr;
}

// Picks the first factory that lists exactly the file's MIME type name; parent types are not
// tried. Null, for an unknown type or one without a factory, sends openFiles() to the editor
// manager.
static IDocumentFactory *findDocumentFactory(const QList<IDocumentFactory *> &factories,
                                             const QString &filePath)
{
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(filePath);
    if (!mimeType.isValid())
        return nullptr;
    const QString typeName = mimeType.name();
    for (IDocumentFactory *factory : factories) {
        if (factory->mimeTypes().contains(typeName))
            return factory;
    }
    return nullptr;
}

// Returns the first document that opened, or null if none did. Take three files of which the
// second fails: normally the first and third open, while with StopOnFirstFailure the third is not
// tried. Both cases return the first document, so a result that is not null does not mean that all
// files opened.
IDocument *MainWindow::openFiles(const QStringList &fileNames, ICore::OpenFilesFlags flags,
                                 const QString &workingDirectory)
{
    const QList<IDocumentFactory *> documentFactories
        = PluginManager::objectsOfType<IDocumentFactory>();
    // Relative names are resolved against this directory: "src/a.cpp" with "/work" becomes
    // "/work/src/a.cpp". Absolute names stay as they are.
    const QDir baseDir(workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory);
    IDocument *result = nullptr;
    for (const QString &fileName : fileNames) {
        const QString absoluteFilePath = QFileInfo(baseDir, fileName).absoluteFilePath();
        IDocument *document = nullptr;
        // A factory that claims the type decides alone. If its open() returns null, the file
        // counts as failed and no editor is tried.
        if (IDocumentFactory *documentFactory = findDocumentFactory(documentFactories,
                                                                     absoluteFilePath)) {
            document = documentFactory->open(absoluteFilePath);
            if (document && (flags & ICore::SwitchToEditMode))
                ModeManager::activateMode("Edit");
        } else {
            EditorManager::OpenEditorFlags emFlags;
            // The name may still end in a suffix such as ":12"; with this flag the editor manager
            // takes it apart.
            if (flags & ICore::LineNumbersInNames)
                emFlags |= EditorManager::ParseLineAndColumn;
            if (IEditor *editor = EditorManager::openEditor(absoluteFilePath, Id(), emFlags))
                document = editor->document();
        }
        if (!document) {
            if (flags & ICore::StopOnFirstFailure)
                break;
            continue;
        }
        if (!result)
            result = document;
    }
    return result;
}

// Only stores the colour. readSettings() applies it, so the call has to come before
// extensionsInitialized(). An invalid colour means that there is no override.
void MainWindow::setOverrideColor(const QColor &color)
{
    m_overrideColor = color;
}

// Context tracking

IContext *MainWindow::currentContextObject() const
{
    // updateFocusWidget() collects from the focus widget outwards, so the first entry is the
    // innermost context.
    return m_activeContext.isEmpty() ? nullptr : m_activeContext.first();
}

void MainWindow::addContextObject(IContext *context)
{
    if (!context)
        return;
    QWidget *widget = context->widget();
    // A widget carries one context object. A second one for the same widget is ignored until the
    // first is removed.
    if (!widget || m_contextWidgets.contains(widget))
        return;
    m_contextWidgets.insert(widget, context);
    // A destroyed widget or object must never reach the focus walk.
    connect(widget, &QObject::destroyed, this, &MainWindow::contextWidgetGone,
            Qt::UniqueConnection);
    // removeContextObject() leaves both connections in place, so adding the same object again
    // would double them without Qt::UniqueConnection.
    connect(context, &QObject::destroyed, this, &MainWindow::contextObjectGone,
            Qt::UniqueConnection);
}

void MainWindow::removeContextObject(IContext *context)
{
    if (!context)
        return;
    QWidget *widget = context->widget();
    auto it = m_contextWidgets.find(widget);
    // The widget may be registered for another context object, and that entry has to stay.
    if (it == m_contextWidgets.end() || it.value() != context)
        return;
    m_contextWidgets.erase(it);
    // The member has already been shortened; passing it back in announces the remaining contexts
    // and updates the action manager.
    if (m_activeContext.removeAll(context) > 0)
        setActiveContextObjects(m_activeContext);
}

void MainWindow::contextWidgetGone(QObject *widget)
{
    // The signal is sent from the QObject destructor, when the QWidget part is already gone. A
    // qobject_cast would give null there, so the pointer is cast statically and serves as a mere
    // lookup key.
    auto it = m_contextWidgets.find(static_cast<QWidget *>(widget));
    if (it == m_contextWidgets.end())
        return;
    // Read before the erase, which invalidates the iterator.
    IContext *context = it.value();
    m_contextWidgets.erase(it);
    if (m_activeContext.removeAll(context) > 0)
        setActiveContextObjects(m_activeContext);
}

void MainWindow::contextObjectGone(QObject *object)
{
    // The map is keyed by widget, and a dying object can no longer be asked for its widget, so all
    // entries are searched by value.
    for (auto it = m_contextWidgets.begin(); it != m_contextWidgets.end(); ) {
        if (it.value() == object)
            it = m_contextWidgets.erase(it);
        else
            ++it;
    }
    // The object is half destroyed: only its address may be compared.
    if (m_activeContext.removeAll(static_cast<IContext *>(object)) > 0)
        setActiveContextObjects(m_activeContext);
}

void MainWindow::updateFocusWidget(QWidget *old, QWidget *now)
{
    Q_UNUSED(old)
    // The context stays as it was while a menu is open.
    if (qobject_cast<QMenuBar *>(now) || qobject_cast<QMenu *>(now))
        return;

    QList<IContext *> newContext;
    // The walk starts at the application's focus widget; the argument serves only for the menu
    // test above. When the whole application loses the focus this is null, the walk finds nothing,
    // and the context stays as long as the window remembers a focus widget of its own.
    QWidget *focus = QApplication::focusWidget();
    // Collects from the inside out, so the context of an editor comes before that of a pane around
    // it, and its ids get the higher rank.
    for (QWidget *p = focus; p; p = p->parentWidget()) {
        if (IContext *context = m_contextWidgets.value(p))
            newContext.append(context);
        // Tested after the lookup, so that a context object on the window itself still counts.
        // Stopping here keeps a dialog from picking up the contexts of its parent window.
        if (p->isWindow())
            break;
    }

    // A dialog or pop-up without context objects leaves the context alone.
    if (!newContext.isEmpty() || focus == focusWidget())
        setActiveContextObjects(newContext);
}

void MainWindow::setActiveContextObjects(const QList<IContext *> &context)
{
    if (!m_coreImpl)
        return;
    // Receivers get the coming objects while currentContextObject() still returns the old one.
    emit m_coreImpl->contextAboutToChange(context);
    m_activeContext = context;
    updateContext();
}

void MainWindow::updateContext()
{
    if (!m_coreImpl)
        return;
    // Rank falls from front to back: high-priority additions, then the active objects from the
    // inside out, then low-priority additions.
    Context contexts = m_highPrioAdditionalContexts;
    for (IContext *context : qAsConst(m_activeContext))
        contexts.add(context->context());
    contexts.add(m_lowPrioAdditionalContexts);

    // The first occurrence of an id counts, so a duplicate keeps its highest rank. High H, active
    // E and G, low L and G give H, E, G, L.
    Context uniqueContexts;
    for (const Id id : qAsConst(contexts)) {
        if (!uniqueContexts.contains(id))
            uniqueContexts.add(id);
    }

    ActionManager::setContext(uniqueContexts);
    emit m_coreImpl->contextChanged(uniqueContexts);
}

void MainWindow::updateAdditionalContexts(const Context &remove, const Context &add,
                                          ICore::ContextPriority priority)
{
    // Ids are removed from both lists, whatever the priority argument says, and before anything is
    // added. Passing the same id in both sets therefore moves it: one that stood in the low list
    // ends up in the high list when the priority is High.
    for (const Id id : remove) {
        if (!id.isValid())
            continue;
        int index = m_lowPrioAdditionalContexts.indexOf(id);
        if (index != -1)
            m_lowPrioAdditionalContexts.removeAt(index);
        index = m_highPrioAdditionalContexts.indexOf(id);
        if (index != -1)
            m_highPrioAdditionalContexts.removeAt(index);
    }

    for (const Id id : add) {
        if (!id.isValid())
            continue;
        Context &list = priority == ICore::ContextPriority::High ? m_highPrioAdditionalContexts
                                                                 : m_lowPrioAdditionalContexts;
        // New ids go to the front, so adding A and then B gives B, A. An id already in the list
        // keeps its place.
        if (!list.contains(id))
            list.prepend(id);
    }

    updateContext();
}

// Slots

void MainWindow::openFileWith()
{
    const QStringList fileNames = EditorManager::getOpenFileNames();
    for (const QString &fileName : fileNames) {
        bool isExternal = false;
        const Id editorId = EditorManagerPrivate::getOpenWithEditorId(fileName, &isExternal);
        // Without a valid editor id this file is left out, and the loop goes on to the next one.
        if (!editorId.isValid())
            continue;
        if (isExternal)
            EditorManager::openExternalEditor(fileName, editorId);
        else
            EditorManagerPrivate::openEditorWith(fileName, editorId);
    }
}

void MainWindow::exit()
{
    // After the menu's event has been handled.
    QTimer::singleShot(0, this, &QWidget::close);
}

bool MainWindow::showOptionsDialog(Id page, QWidget *parent)
{
    emit m_coreImpl->optionsDialogRequested();
    // A caller that names no parent gets the window that ICore considers right for dialogs.
    if (!parent)
        parent = ICore::dialogParent();
    return SettingsDialog::dialogFor(parent, page)->runModal();
}

// Returns true only if the user pressed the settings button and the options dialog then returned
// true. Without a valid settingsId there is no such button, and the result is false.
bool MainWindow::showWarningWithOptions(const QString &title, const QString &text,
                                        const QString &details, Id settingsId, QWidget *parent)
{
    QMessageBox msgBox(QMessageBox::Warning, title, text, QMessageBox::Ok,
                       parent ? parent : this);
    // Debuggers hand their reasons in here: shown as they stand.
    msgBox.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        msgBox.setDetailedText(details);
    QAbstractButton *settingsButton = nullptr;
    if (settingsId.isValid())
        settingsButton = msgBox.addButton(tr("Settings..."), QMessageBox::AcceptRole);
    msgBox.exec();
    // The null test comes first: clickedButton() may be null too, when the box was closed without
    // a button, and two null pointers would compare equal.
    if (settingsButton && msgBox.clickedButton() == settingsButton)
        return showOptionsDialog(settingsId);
    return false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Each write of the user settings waits for the disk to flush the file,
    // which takes long while the disk is busy. So the settings written here
    // and by the plugins on the way out go to the disk in one write, when the
    // plugin manager deletes the settings; they are synced at once only when
    // the close does not go ahead, or before documents are asked about.
    QSettings *settings = ICore::settings();
    // From here on the write requests caused by the saving below are swallowed, until keepOpen()
    // releases the hold or the window shows again.
    SettingsWriteHold *hold = settings ? new SettingsWriteHold(settings, this) : nullptr;
    // Shared by both ways of refusing the close. The sync writes the pending changes first; the
    // release then lets later changes reach the disk in the usual way again.
    const auto keepOpen = [settings, hold, event] {
        if (settings)
            settings->sync();
        if (hold)
            hold->release();
        event->ignore();
    };

    // Sent before anybody is asked, so what the receivers store is kept even if the close is
    // refused: keepOpen() syncs it.
    emit m_coreImpl->saveSettingsRequested();
    if (QSettings *global = PluginManager::globalSettings())
        global->sync();
    // The question stays open as long as the user likes, and the hold swallows write requests
    // during its event loop, so pending changes go to the disk first.
    if (settings && !DocumentManager::modifiedDocuments().isEmpty())
        settings->sync();

    // A document that was neither saved nor let go keeps the window open.
    if (!DocumentManager::saveAllModifiedDocuments(QString(), nullptr, QString(), nullptr)) {
        keepOpen();
        return;
    }

    const QList<ICoreListener *> listeners = PluginManager::objectsOfType<ICoreListener>();
    // The listeners are asked once the documents are settled. The first refusal ends the round,
    // and those behind it are not asked. writeSettings() has not run by then, so a refused close
    // does not store the window's state.
    for (ICoreListener *listener : listeners) {
        if (!listener->coreAboutToClose()) {
            keepOpen();
            return;
        }
    }

    // Nothing after this signal can refuse the close any more.
    emit m_coreImpl->coreAboutToClose();

    // Has to run before closeSubWidgets(), because it makes the navigation widget save its state,
    // which should still include the sub-widgets.
    writeSettings();

    m_navigationWidget->closeSubWidgets();

    // Should the window show again, the held write follows.
    event->accept();
}

void MainWindow::openFile()
{
    openFiles(EditorManager::getOpenFileNames(), ICore::SwitchToEditMode);
}

// Connected to the opening of the File menu and not of the sub-menu, since the sub-menu's entry
// has to look enabled or disabled as soon as the File menu shows.
void MainWindow::aboutToShowRecentFiles()
{
    ActionContainer *aci = ActionManager::actionContainer("Vortane.Menu.File.RecentFiles");
    QMenu *menu = aci ? aci->menu() : nullptr;
    if (!menu)
        return;
    // Deletes the entries of the previous round, which the menu owns, together with their
    // connections.
    menu->clear();
    const QList<DocumentManager::RecentFile> recent = DocumentManager::recentFiles();
    for (const DocumentManager::RecentFile &file : recent) {
        QAction *action = menu->addAction(
            Utils::literalMenuText(QDir::toNativeSeparators(file.first)));
        // The entry is captured by value, because the list it comes from is gone by the time the
        // user clicks. Its second part is the editor id to open the file with.
        connect(action, &QAction::triggered, this,
                [file] { EditorManager::openEditor(file.first, file.second); });
    }
    menu->setEnabled(!recent.isEmpty());
    if (!recent.isEmpty()) {
        menu->addSeparator();
        QAction *action = menu->addAction(QCoreApplication::translate("Core", "Clear Menu"));
        connect(action, &QAction::triggered, this, [] { DocumentManager::clearRecentFiles(); });
    }
}

void MainWindow::setFocusToEditor()
{
    EditorManagerPrivate::handleEscapeKey();
}

void MainWindow::saveAll()
{
    DocumentManager::saveAllModifiedDocumentsSilently();
}

void MainWindow::aboutOrbelin()
{
    // The dialog is not modal, so the menu entry can be used again while it is open; the kept
    // pointer makes that call show the same dialog instead of a second one.
    if (!m_versionDialog) {
        m_versionDialog = new VersionDialog(this);
        connect(m_versionDialog, &QDialog::finished, this, &MainWindow::destroyVersionDialog);
    }
    m_versionDialog->show();
}

void MainWindow::aboutQt()
{
    QMessageBox::aboutQt(this);
}

void MainWindow::aboutPlugins()
{
    PluginDialog dialog(this);
    dialog.exec();
}

void MainWindow::setSidebarVisible(bool visible)
{
    // Without a current placeholder the request is dropped.
    if (NavigationWidgetPlaceHolder::current())
        m_navigationWidget->setShown(visible);
}

void MainWindow::destroyVersionDialog()
{
    // Called from the dialog's own finished() signal, hence deleteLater() and not delete.
    // Resetting the pointer makes the next call build a new dialog.
    if (m_versionDialog) {
        m_versionDialog->deleteLater();
        m_versionDialog = nullptr;
    }
}

void MainWindow::openDroppedFiles(const QList<Utils::DropSupport::FileSpec> &files)
{
    // The drag came from another program, so this window may lie behind others.
    raiseWindow();
    QStringList fileNames;
    for (const Utils::DropSupport::FileSpec &file : files)
        fileNames.append(file.filePath);
    openFiles(fileNames, ICore::SwitchToEditMode);
}

// Runs from the zero timer set in extensionsInitialized(). Size, position and dock layout are
// restored while the window is still hidden, so that it does not jump on the screen.
void MainWindow::restoreWindowState()
{
    // Installed before show(), so that the first Paint of the central widget cannot be missed.
    new AfterFirstPaint(m_modeStack, [this] {
        ExternalToolManager::ensureToolsRead();
        // Sent after the tools have been read, so receivers can count on them.
        emit m_coreImpl->firstWindowPainted();
    });
    QSettings *settings = ICore::settings();
    if (settings) {
        settings->beginGroup(QLatin1String(kSettingsGroup));
        // restoreGeometry() returns false for missing or damaged data, as on a first start, and
        // the default size then applies.
        if (!restoreGeometry(settings->value(QLatin1String(kWindowGeometryKey)).toByteArray()))
            resize(1008, 700);
        // Finds docks and tool bars by object name, so those that should get their stored place
        // back have to exist by now. Missing data leaves the layout as it is.
        restoreState(settings->value(QLatin1String(kWindowStateKey)).toByteArray());
        settings->endGroup();
    } else {
        resize(1008, 700);
    }
    // The Show event caused here also ends the hold on the settings' write.
    show();
    m_statusBarManager->restoreSettings();
}

using GroupList = std::initializer_list<const char *>;

// The order of the list becomes the order of the sections in the menu.
static void appendGroups(ActionContainer *container, GroupList groups)
{
    for (const char *group : groups)
        container->appendGroup(group);
}

// Serves the menu bar and sub-menus alike. The parent must already have the group, which is why
// the groups of a menu are appended as soon as it is made.
static ActionContainer *createMenu(ActionContainer *parent, Id group, Id id, const QString &title,
                                   GroupList groups)
{
    ActionContainer *menu = ActionManager::createMenu(id);
    parent->addMenu(menu, group);
    menu->menu()->setTitle(title);
    appendGroups(menu, groups);
    return menu;
}

void MainWindow::createDefaultMenus()
{
    ActionContainer *menubar = ActionManager::createMenuBar("Vortane.MenuBar");
    setMenuBar(menubar->menuBar());
    // The View group gets no menu in this method; it marks the place between Edit and Tools.
    appendGroups(menubar, {"Vortane.Group.File", "Vortane.Group.Edit", "Vortane.Group.View",
                           "Vortane.Group.Tools", "Vortane.Group.Window", "Vortane.Group.Help"});

    ActionContainer *filemenu = createMenu(
        menubar, "Vortane.Group.File", "Vortane.Menu.File", tr("&File"),
        {"Vortane.Group.File.New", "Vortane.Group.File.Open", "Vortane.Group.File.Project",
         "Vortane.Group.File.Save", "Vortane.Group.File.Close", "Vortane.Group.File.Print",
         "Vortane.Group.File.Other"});
    connect(filemenu->menu(), &QMenu::aboutToShow, this, &MainWindow::aboutToShowRecentFiles);

    createMenu(menubar, "Vortane.Group.Edit", "Vortane.Menu.Edit", tr("&Edit"),
               {"Vortane.Group.Edit.UndoRedo", "Vortane.Group.Edit.CopyPaste",
                "Vortane.Group.Edit.SelectAll", "Vortane.Group.Edit.Advanced",
                "Vortane.Group.Edit.Find", "Vortane.Group.Edit.Other"});
    // Its one group comes with the default actions.
    createMenu(menubar, "Vortane.Group.Tools", "Vortane.Menu.Tools", tr("&Tools"), {});
    createMenu(menubar, "Vortane.Group.Window", "Vortane.Menu.Window", tr("&Window"),
               {"Vortane.Group.Window.Size", "Vortane.Group.Window.Views",
                "Vortane.Group.Window.Panes", "Vortane.Group.Window.Split",
                "Vortane.Group.Window.Navigate", "Vortane.Group.Window.List",
                "Vortane.Group.Window.Other"});
    createMenu(menubar, "Vortane.Group.Help", "Vortane.Menu.Help", tr("&Help"),
               {"Vortane.Group.Help.Help", "Vortane.Group.Help.Supprt",
                "Vortane.Group.Help.About", "Vortane.Group.Help.Updates"});
}

// Registers a global fall-back action and places its command.
static Command *registerDefault(QAction *action, Id id, ActionContainer *container, Id group,
                                const QKeySequence &key = QKeySequence())
{
    Command *cmd = ActionManager::registerAction(action, id, Context(kGlobalContext));
    // A standard key without a binding on the platform is empty as well and sets no default.
    if (!key.isEmpty())
        cmd->setDefaultKeySequence(key);
    // Without a container the command appears in no menu and is reached by its shortcut, as with
    // "Return to Editor".
    if (container)
        container->addAction(cmd, group);
    return cmd;
}

// Deferred even without a fall-back: the first look into the icon theme walks
// the plugin registry, and these icons are not seen before a menu opens.
static QIcon themeIcon(const QString &name, const char *fallback = nullptr)
{
    // A null fallback turns into an empty QLatin1String, so callers may leave it out.
    return Utils::ImageCache::themeIcon(name, QLatin1String(fallback));
}

// Many actions made here are disabled and connected to nothing. Each is the fall-back of its
// command and is shown greyed out while no active context supplies an action of its own under the
// same id.
void MainWindow::createDefaultActions()
{
    ActionContainer *mfile = ActionManager::actionContainer("Vortane.Menu.File");
    ActionContainer *medit = ActionManager::actionContainer("Vortane.Menu.Edit");
    ActionContainer *mtools = ActionManager::actionContainer("Vortane.Menu.Tools");
    ActionContainer *mwindow = ActionManager::actionContainer("Vortane.Menu.Window");
    ActionContainer *mhelp = ActionManager::actionContainer("Vortane.Menu.Help");
    const Context globalContext(kGlobalContext);

    // Each separator stands first in its group.
    for (const char *group : {"Vortane.Group.File.Save", "Vortane.Group.File.Print",
                              "Vortane.Group.File.Close", "Vortane.Group.File.Other"}) {
        mfile->addSeparator(globalContext, group);
    }
    for (const char *group : {"Vortane.Group.Edit.CopyPaste", "Vortane.Group.Edit.SelectAll",
                              "Vortane.Group.Edit.Find", "Vortane.Group.Edit.Advanced"}) {
        medit->addSeparator(globalContext, group);
    }
    mtools->appendGroup("Vortane.Group.Tools.Options");
    mtools->addSeparator(globalContext, "Vortane.Group.Tools.Options");
    mwindow->addSeparator(globalContext, "Vortane.Group.Window.List");
    mhelp->addSeparator(globalContext, "Vortane.Group.Help.Supprt");
    mhelp->addSeparator(globalContext, "Vortane.Group.Help.About");

    m_focusToEditor = new QAction(tr("Return to Editor"), this);
    registerDefault(m_focusToEditor, "Vortane.ReturnToEditor", nullptr, Id(),
                    QKeySequence(Qt::Key_Escape));
    connect(m_focusToEditor, &QAction::triggered, this, &MainWindow::setFocusToEditor);

    m_newAction = new QAction(themeIcon("document-new", ":/core/images/filenew.png"),
                              tr("&New File or Project..."), this);
    registerDefault(m_newAction, "Vortane.New", mfile, "Vortane.Group.File.New",
                    QKeySequence::New);
    connect(m_newAction, &QAction::triggered, this, [] {
        ICore::showNewItemDialog(tr("New File or Project", "Title of dialog"),
                                 IWizardFactory::allWizardFactories());
    });
    // Greys the entry out while the dialog is open, so that it cannot be started twice. With the
    // action as context object the connection ends with the action.
    connect(m_coreImpl, &ICore::newItemDialogRunningChanged, m_newAction, [this] {
        m_newAction->setEnabled(!ICore::isNewItemDialogRunning());
    });

    m_openAction = new QAction(themeIcon("document-open", ":/core/images/fileopen.png"),
                               tr("&Open File or Project..."), this);
    registerDefault(m_openAction, "Vortane.Open", mfile, "Vortane.Group.File.Open",
                    QKeySequence::Open);
    connect(m_openAction, &QAction::triggered, this, &MainWindow::openFile);

    m_openWithAction = new QAction(tr("Open File &With..."), this);
    registerDefault(m_openWithAction, "Vortane.OpenWith", mfile, "Vortane.Group.File.Open");
    connect(m_openWithAction, &QAction::triggered, this, &MainWindow::openFileWith);

    ActionContainer *ac = createMenu(mfile, "Vortane.Group.File.Open",
                                     "Vortane.Menu.File.RecentFiles", tr("Recent &Files"), {});
    // aboutToShowRecentFiles() puts plain actions into the QMenu, past the container. The
    // container sees no enabled command in it, and this setting keeps the sub-menu shown all the
    // same.
    ac->setOnAllDisabledBehavior(ActionContainer::Show);

    auto tmpaction = new QAction(themeIcon("document-save", ":/core/images/filesave.png"),
                                 tr("&Save"), this);
    tmpaction->setEnabled(false);
    Command *cmd = registerDefault(tmpaction, "Vortane.Save", mfile, "Vortane.Group.File.Save",
                                   QKeySequence::Save);
    // The visible text may follow the action of the active context, so the command also gets a
    // fixed description that does not change with it.
    cmd->setAttribute(Command::CA_UpdateText);
    cmd->setDescription(tr("Save"));

    tmpaction = new QAction(themeIcon("document-save-as"), tr("Save &As..."), this);
    tmpaction->setEnabled(false);
    cmd = registerDefault(tmpaction, "Vortane.SaveAs", mfile, "Vortane.Group.File.Save");
    // registerDefault() passes over an empty key, so the empty default is set explicitly here.
    cmd->setDefaultKeySequence(QKeySequence());
    cmd->setAttribute(Command::CA_UpdateText);
    cmd->setDescription(tr("Save As..."));

    m_saveAllAction = new QAction(tr("Save A&ll"), this);
    registerDefault(m_saveAllAction, "Vortane.SaveAll", mfile, "Vortane.Group.File.Save",
                    QKeySequence(tr("Ctrl+Shift+S")));
    connect(m_saveAllAction, &QAction::triggered, this, &MainWindow::saveAll);

    tmpaction = new QAction(themeIcon("document-print"), tr("&Print..."), this);
    tmpaction->setEnabled(false);
    registerDefault(tmpaction, "Vortane.Print", mfile, "Vortane.Group.File.Print",
                    QKeySequence::Print);

    m_exitAction = new QAction(themeIcon("application-exit"), tr("E&xit"), this);
    // On macOS the role moves the entry into the application menu, whatever its text or language.
    m_exitAction->setMenuRole(QAction::QuitRole);
    registerDefault(m_exitAction, "Vortane.Exit", mfile, "Vortane.Group.File.Other",
                    QKeySequence(tr("Ctrl+Q")));
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::exit);

    // One row for each edit command that has only a disabled fall-back here. The order of the rows
    // is the order of the entries within a group.
    struct EditAction {
        const char *id;
        const char *themeName;
        // May be null, in which case only the icon theme can supply the picture.
        const char *fallback;
        // QT_TR_NOOP only marks the literal for translation; the loop below translates it with
        // tr(), which needs the untranslated string.
        const char *text;
        QKeySequence key;
        const char *group;
        // Null for commands whose text stays the same. Where it is set, the text may change with
        // the context and this names the command.
        const char *description;
    };
    const EditAction editActions[] = {
        {"Vortane.Undo", "edit-undo", ":/core/images/undo.png", QT_TR_NOOP("&Undo"),
         QKeySequence::Undo, "Vortane.Group.Edit.UndoRedo", QT_TR_NOOP("Undo")},
        // Redo's keys are set below.
        {"Vortane.Redo", "edit-redo", ":/core/images/redo.png", QT_TR_NOOP("&Redo"),
         QKeySequence(), "Vortane.Group.Edit.UndoRedo", QT_TR_NOOP("Redo")},
        {"Vortane.Cut", "edit-cut", ":/core/images/editcut.png", QT_TR_NOOP("Cu&t"),
         QKeySequence::Cut, "Vortane.Group.Edit.CopyPaste", nullptr},
        {"Vortane.Copy", "edit-copy", ":/core/images/editcopy.png", QT_TR_NOOP("&Copy"),
         QKeySequence::Copy, "Vortane.Group.Edit.CopyPaste", nullptr},
        {"Vortane.Paste", "edit-paste", ":/core/images/editpaste.png", QT_TR_NOOP("&Paste"),
         QKeySequence::Paste, "Vortane.Group.Edit.CopyPaste", nullptr},
        {"Vortane.SelectAll", "edit-select-all", nullptr, QT_TR_NOOP("Select &All"),
         QKeySequence::SelectAll, "Vortane.Group.Edit.SelectAll", nullptr},
        {"Vortane.Goto", "go-jump", nullptr, QT_TR_NOOP("&Go to Line..."),
         QKeySequence(tr("Ctrl+L")), "Vortane.Group.Edit.Other", nullptr},
    };
    for (const EditAction &e : editActions) {
        tmpaction = new QAction(themeIcon(QLatin1String(e.themeName), e.fallback),
                                tr(e.text), this);
        tmpaction->setEnabled(false);
        cmd = registerDefault(tmpaction, e.id, medit, e.group, e.key);
        if (e.description) {
            cmd->setAttribute(Command::CA_UpdateText);
            cmd->setDescription(tr(e.description));
        }
    }
    // Ctrl+Y redoes on many desktops whose standard key is another one.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(tr("Ctrl+Y"));
    // The platform's own keys stay in front. Where Redo is Ctrl+Shift+Z alone, the result is
    // Ctrl+Shift+Z and Ctrl+Y; where Ctrl+Y is among them already, the list stays unchanged.
    if (!redoKeys.contains(ctrlY))
        redoKeys.append(ctrlY);
    ActionManager::command("Vortane.Redo")->setDefaultKeySequences(redoKeys);

    m_optionsAction = new QAction(tr("&Options..."), this);
    m_optionsAction->setMenuRole(QAction::PreferencesRole);
    registerDefault(m_optionsAction, "Vortane.Options", mtools, "Vortane.Group.Tools.Options",
                    QKeySequence::Preferences);
    // The lambda drops the checked flag of triggered() and lets the default page and parent apply.
    connect(m_optionsAction, &QAction::triggered, this, [this] { showOptionsDialog(); });

    tmpaction = new QAction(tr("Full Screen"), this);
    tmpaction->setEnabled(false);
    tmpaction->setCheckable(true);
    registerDefault(tmpaction, "Vortane.ToggleFullScreen", mwindow, "Vortane.Group.Window.Size",
                    QKeySequence(tr("Ctrl+Shift+F11")));

    m_toggleSideBarAction = new QAction(
        Utils::ImageCache::icon(QLatin1String(":/core/images/sidebaricon.png")),
        QCoreApplication::translate("Core", "Show Sidebar"), this);
    m_toggleSideBarAction->setCheckable(true);
    // The constructor hands this same action to the navigation widget after this method has run.
    m_toggleSideBarAction->setEnabled(false);
    cmd = registerDefault(m_toggleSideBarAction, "Vortane.ToggleSidebar", mwindow,
                          "Vortane.Group.Window.Views", QKeySequence(tr("Alt+0")));
    cmd->setAttribute(Command::CA_UpdateText);
    connect(m_toggleSideBarAction, &QAction::triggered, this, &MainWindow::setSidebarVisible);
    // The button gets the command's action and not the one made above, so that it shows what the
    // command shows in the active context.
    m_toggleSideBarButton->setDefaultAction(cmd->action());

    m_toggleModeSelectorAction = new QAction(tr("Show Mode Selector"), this);
    m_toggleModeSelectorAction->setCheckable(true);
    registerDefault(m_toggleModeSelectorAction, "Vortane.ToggleModeSelector", mwindow,
                    "Vortane.Group.Window.Views");
    // triggered() reports only what the user does. The setChecked() in readSettings() therefore
    // does not call back into the mode manager.
    connect(m_toggleModeSelectorAction, &QAction::triggered, this,
            &ModeManager::setModeSelectorVisible);

    createMenu(mwindow, "Vortane.Group.Window.Views", "Vortane.Menu.Window.Views", tr("&Views"),
               {});

    tmpaction = new QAction(themeIcon("help-about"), tr("About &Vortane..."), this);
    // The role decides where macOS puts the entry in the application menu. The two entries below
    // use ApplicationSpecificRole, because there can be just one About entry.
    tmpaction->setMenuRole(QAction::AboutRole);
    registerDefault(tmpaction, "Vortane.AboutOrbelin", mhelp, "Vortane.Group.Help.About");
    connect(tmpaction, &QAction::triggered, this, &MainWindow::aboutOrbelin);

    tmpaction = new QAction(tr("About &Skelb..."), this);
    tmpaction->setMenuRole(QAction::ApplicationSpecificRole);
    registerDefault(tmpaction, "Vortane.AboutQt", mhelp, "Vortane.Group.Help.About");
    connect(tmpaction, &QAction::triggered, this, &MainWindow::aboutQt);

    tmpaction = new QAction(tr("About &Plugins..."), this);
    tmpaction->setMenuRole(QAction::ApplicationSpecificRole);
    registerDefault(tmpaction, "Vortane.AboutPlugins", mhelp, "Vortane.Group.Help.About");
    connect(tmpaction, &QAction::triggered, this, &MainWindow::aboutPlugins);

    tmpaction = new QAction(this);
    // Registered like any other action, this separator has an id of its own, and it stands last
    // among the default entries of the About group.
    tmpaction->setSeparator(true);
    registerDefault(tmpaction, "Vortane.Help.Sep.About", mhelp, "Vortane.Group.Help.About");
}

void MainWindow::readSettings()
{
    QSettings *settings = ICore::settings();
    // Builds the full key, such as "MainWindow/Color", so no group has to be opened and closed.
    // Without settings each lookup gives its default, and the window still starts.
    const auto value = [settings](const char *key, const QVariant &defaultValue) {
        return settings ? settings->value(QLatin1String(kSettingsGroup) + QLatin1Char('/')
                                              + QLatin1String(key),
                                          defaultValue)
                        : defaultValue;
    };
    // The override wins over the stored colour, which is not even read then; writeSettings() takes
    // care not to replace it.
    if (m_overrideColor.isValid()) {
        Utils::StyleHelper::setBaseColor(m_overrideColor);
        // The helper may adapt the colour; keep what it really uses.
        m_overrideColor = Utils::StyleHelper::baseColor();
    } else {
        // A stored value that is no colour would darken the shell for good:
        // it would be written back on close.
        const QColor stored = value(kColorKey, QColor(kDefaultBaseColor)).value<QColor>();
        Utils::StyleHelper::setBaseColor(stored.isValid() ? stored : QColor(kDefaultBaseColor));
    }
    const bool modeSelectorVisible = value(kModeSelectorVisibleKey, true).toBool();
    ModeManager::setModeSelectorVisible(modeSelectorVisible);
    // Null when the window was built without an action manager.
    if (m_toggleModeSelectorAction)
        m_toggleModeSelectorAction->setChecked(modeSelectorVisible);

    EditorManagerPrivate::readSettings();
    // The editor manager above reads its settings in either case; these two widgets need a
    // settings object.
    if (settings) {
        m_navigationWidget->restoreSettings(settings);
        m_rightPaneWidget->readSettings(settings);
    }
}

void MainWindow::writeSettings()
{
    QSettings *settings = ICore::settings();
    // Without settings nothing is saved at all, including the state of the managers called further
    // down.
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    // An override that is still in effect must not replace the user's own colour. If another
    // colour was chosen during the session, the two differ and the choice is stored. The requested
    // colour is written, not the adapted one, so that adapting does not build up from start to
    // start.
    if (!(m_overrideColor.isValid() && Utils::StyleHelper::baseColor() == m_overrideColor))
        settings->setValue(QLatin1String(kColorKey), Utils::StyleHelper::requestedBaseColor());
    settings->setValue(QLatin1String(kWindowGeometryKey), saveGeometry());
    settings->setValue(QLatin1String(kWindowStateKey), saveState());
    settings->setValue(QLatin1String(kModeSelectorVisibleKey),
                       ModeManager::isModeSelectorVisible());
    // Closed before the savers below run; the navigation widget gets this same object and would
    // otherwise put its keys under "MainWindow/".
    settings->endGroup();

    DocumentManager::saveSettings();
    ActionManager::saveSettings();
    EditorManagerPrivate::saveSettings();
    m_navigationWidget->saveSettings(settings);
}

} // namespace Core::Internal
