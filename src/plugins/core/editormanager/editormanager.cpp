/*
 * Sets up the editor manager's shared state, loads and stores its settings, and passes context,
 * focus and history events on to the current view. EditorManager creates one EditorManagerPrivate,
 * whose constructor publishes itself in d before init builds the main area and the auto-save
 * timer. Stored settings come in later through readSettings, and the closing listener through
 * extensionsInitialized. The settings accessors go through d and fall back to a fixed answer, or
 * do nothing, while it is null. A context change does not switch editors at once: the editor is
 * remembered and made current from the event loop.
 */
#include "editormanager.h"
#include "editormanager_p.h"
#include "editormanager_units_p.h"

#include "autosaverecords.h"
#include "editorarea.h"
#include "editorview.h"
#include "editorwindow.h"

#include "ieditor.h"
#include "ieditorfactory.h"
#include "iexternaleditor.h"
#include "openeditorsview.h"
#include "openeditorswindow.h"

#include <core/dialogs/openwithdialog.h>
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/dialogs/readonlyfilesdialog.h>
#include <core/documentmanager.h>
#include <core/fileutils.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/infobar.h>
#include <core/iversioncontrol.h>
#include <core/modemanager.h>
#include <core/outputpane.h>
#include <core/outputpanemanager.h>
#include <core/rightpane.h>
#include <core/settingsdatabase.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/checkablemessagebox.h>
#include <utils/hostosinfo.h>
#include <utils/imagecache.h>
#include <utils/macroexpander.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QSet>
#include <QSettings>
#include <QTextCodec>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

using namespace ExtensionSystem;

namespace Core {
namespace Internal {

// Breadth-first over the type and its ancestors; candidates of the type
// itself come first, each candidate once.
template <typename T>
static QList<T *> candidatesForMimeType(const Utils::MimeType &mimeType, bool bestMatchOnly,
                                        const QList<T *> &all,
                                        const std::function<QStringList(T *)> &namesOf)
{
    // The type and its ancestors are searched level by level, so a closer match precedes a more
    // distant one. For a type A with parents B and C the order is A, B, C, then the parents of B.
    // Candidates for the same type keep their order in all. An invalid type gives an empty list.
    QList<T *> result;
    if (!mimeType.isValid())
        return result;
    const Utils::MimeDatabase mdb;
    QQueue<Utils::MimeType> queue;
    QSet<QString> seen;
    queue.enqueue(mimeType);
    // A name is noted when its type is queued, not when it is taken out, so an ancestor reached by
    // two paths is queued once and a loop among the parents cannot keep the search going.
    seen.insert(mimeType.name());
    while (!queue.isEmpty()) {
        const Utils::MimeType type = queue.dequeue();
        for (T *candidate : all) {
            if (result.contains(candidate))
                continue;
            const QStringList names = namesOf(candidate);
            for (const QString &name : names) {
                if (!type.matchesName(name))
                    continue;
                result.append(candidate);
                if (bestMatchOnly)
                    return result;
                // One matching name is enough; the check for duplicates is outside this loop, so a
                // second match would append the candidate again.
                break;
            }
        }
        const QStringList parents = type.parentMimeTypes();
        for (const QString &parentName : parents) {
            const Utils::MimeType parent = mdb.mimeTypeForName(parentName);
            if (parent.isValid() && !seen.contains(parent.name())) {
                seen.insert(parent.name());
                queue.enqueue(parent);
            }
        }
    }
    return result;
}

static Qt::CaseSensitivity hostFileNameCaseSensitivity()
{
    // This is the platform's default and ignores any override. readSettings and saveSettings both
    // compare against it, so a change here alters which stored values count as overrides.
    return Utils::HostOsInfo::isWindowsHost() || Utils::HostOsInfo::isMacHost()
               ? Qt::CaseInsensitive
               : Qt::CaseSensitive;
}


EditorManagerPrivate::EditorManagerPrivate(QObject *parent)
    : QObject(parent),
      m_revertToSavedAction(new QAction(EditorManager::tr("Revert to Saved"), this)),
      m_saveAction(new QAction(this)),
      m_saveAsAction(new QAction(this)),
      m_closeCurrentEditorAction(new QAction(EditorManager::tr("Close"), this)),
      m_closeAllEditorsAction(new QAction(EditorManager::tr("Close All"), this)),
      m_closeOtherDocumentsAction(new QAction(EditorManager::tr("Close Others"), this)),
      m_closeAllEditorsExceptVisibleAction(
          new QAction(EditorManager::tr("Close All Except Visible"), this)),
      m_gotoNextDocHistoryAction(
          new QAction(EditorManager::tr("Next Open Document in History"), this)),
      m_gotoPreviousDocHistoryAction(
          new QAction(EditorManager::tr("Previous Open Document in History"), this)),
      m_goBackAction(
          new QAction(Utils::ImageCache::icon(QLatin1String(":/core/images/prev.png")),
                      EditorManager::tr("Go Back"), this)),
      m_goForwardAction(
          new QAction(Utils::ImageCache::icon(QLatin1String(":/core/images/next.png")),
                      EditorManager::tr("Go Forward"), this)),
      m_splitAction(new QAction(EditorManager::tr("Split"), this)),
      m_splitSideBySideAction(new QAction(EditorManager::tr("Split Side by Side"), this)),
      m_splitNewWindowAction(new QAction(EditorManager::tr("Open in New Window"), this)),
      m_removeCurrentSplitAction(new QAction(EditorManager::tr("Remove Current Split"), this)),
      m_removeAllSplitsAction(new QAction(EditorManager::tr("Remove All Splits"), this)),
      m_gotoNextSplitAction(new QAction(EditorManager::tr("Go to Next Split or Window"), this)),
      m_copyFilePathContextAction(new QAction(EditorManager::tr("Copy Full Path"), this)),
      m_copyLocationContextAction(
          new QAction(EditorManager::tr("Copy Path and Line Number"), this)),
      m_copyFileNameContextAction(new QAction(EditorManager::tr("Copy File Name"), this)),
      m_saveCurrentEditorContextAction(new QAction(EditorManager::tr("&Save"), this)),
      m_saveAsCurrentEditorContextAction(new QAction(EditorManager::tr("Save &As..."), this)),
      m_revertToSavedCurrentEditorContextAction(
          new QAction(EditorManager::tr("Revert to Saved"), this)),
      m_closeCurrentEditorContextAction(new QAction(EditorManager::tr("Close"), this)),
      m_closeAllEditorsContextAction(new QAction(EditorManager::tr("Close All"), this)),
      m_closeOtherDocumentsContextAction(new QAction(EditorManager::tr("Close Others"), this)),
      m_closeAllEditorsExceptVisibleContextAction(
          new QAction(EditorManager::tr("Close All Except Visible"), this)),
      m_openGraphicalShellAction(new QAction(FileUtils::msgGraphicalShellAction(), this)),
      m_openTerminalAction(new QAction(FileUtils::msgTerminalAction(), this)),
      m_findInDirectoryAction(new QAction(FileUtils::msgFindInDirectory(), this))
{
    d = this;
}

void EditorManagerPrivate::init()
{
    DocumentModel::init();
    if (ICore *core = ICore::instance())
        connect(core, &ICore::contextAboutToChange, this, &EditorManagerPrivate::handleContextChange);
    registerActions();

    auto mainArea = new EditorArea;
    mainArea->setObjectName(QLatin1String("EditorArea"));
    mainArea->hide();
    connect(mainArea, &EditorArea::windowTitleNeedsUpdate, this,
            &EditorManagerPrivate::updateWindowTitle);
    connect(mainArea, &QObject::destroyed, this, &EditorManagerPrivate::editorAreaDestroyed);
    // The list is still empty here, so the main area becomes its first entry, the one
    // mainEditorArea returns.
    m_editorAreas.append(mainArea);
    setCurrentView(mainArea->view());
    updateActions();

    // The document switcher is made when first asked for, in the main area.
    m_mainArea = mainArea;

    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QLatin1String("EditorManager::m_autoSaveTimer"));
    connect(m_autoSaveTimer, &QTimer::timeout, this, &EditorManagerPrivate::autoSave);
    // Needs the timer created above. It works from the initial values, as no settings are read
    // yet; readSettings calls it again with the stored ones.
    updateAutoSave();

    m_openEditorsFactory = new OpenEditorsViewFactory;
    PluginManager::addObject(m_openEditorsFactory);

    registerCurrentDocumentVariables();
}

EditorManagerPrivate::~EditorManagerPrivate()
{
    // Both objects leave the plugin manager's pool before they are deleted, so no dangling pointer
    // stays in it. If the plugin manager is already gone, only the delete remains.
    if (m_coreListener) {
        if (PluginManager::instance())
            PluginManager::removeObject(m_coreListener);
        delete m_coreListener;
    }
    if (m_openEditorsFactory) {
        if (PluginManager::instance())
            PluginManager::removeObject(m_openEditorsFactory);
        delete m_openEditorsFactory;
    }
    // The main area may sit in a placeholder of a mode; it is ours to delete.
    const QList<EditorArea *> areas = m_editorAreas;
    // Emptied first because a dying area can still emit windowTitleNeedsUpdate when its current
    // document is cleared. updateWindowTitle then finds no main area and returns, instead of
    // working on a half-destroyed one. The loop runs over the copy.
    m_editorAreas.clear();
    for (EditorArea *area : areas) {
        disconnect(area, &QObject::destroyed, this, &EditorManagerPrivate::editorAreaDestroyed);
        delete area;
    }
    DocumentModel::destroy();
    // Cleared last, since the area destructors above can still lead into static methods that read
    // d.
    d = nullptr;
}

EditorManagerPrivate *EditorManagerPrivate::instance()
{
    return d;
}

void EditorManagerPrivate::extensionsInitialized()
{
    // A repeated call stops here; a second listener would replace the pointer to the first, which
    // the destructor could then no longer remove.
    if (!d || d->m_coreListener)
        return;
    d->m_coreListener = new EditorClosingCoreListener;
    PluginManager::addObject(d->m_coreListener);
}

void EditorManagerPrivate::readSettings()
{
    if (!d)
        return;
    if (QSettings *qs = ICore::settings()) {
        // States found in QSettings are taken over and removed there; saveSettings writes them to
        // the settings database instead. If the database has the key too, its value, read further
        // down, wins.
        if (qs->contains(QLatin1String(kDocumentStatesKey))) {
            d->m_editorStates = qs->value(QLatin1String(kDocumentStatesKey)).toMap();
            qs->remove(QLatin1String(kDocumentStatesKey));
        }
        // saveSettings writes the flag and the limit together, so finding the flag stands for
        // finding both. Without it the initial values stay.
        if (qs->contains(QLatin1String(kWarnBeforeOpeningBigFilesKey))) {
            d->m_warnBeforeOpeningBigFilesEnabled
                = qs->value(QLatin1String(kWarnBeforeOpeningBigFilesKey)).toBool();
            d->m_bigFileSizeLimitInMB = qs->value(QLatin1String(kBigTextFileSizeLimitKey)).toInt();
        }
        if (qs->contains(QLatin1String(kFileSystemCaseSensitivityKey))) {
            // The key holds the value that differs from the host default, which
            // is case-sensitive on Linux and case-insensitive on Windows.
            bool ok = false;
            const int sensitivity = qs->value(QLatin1String(kFileSystemCaseSensitivityKey)).toInt(&ok);
            // The conversion gives 0 for unreadable text, and 0 is also Qt::CaseInsensitive, so ok
            // has to tell the two apart. On Linux a stored 0 sets the override, while a stored 1
            // equals the default and clears it.
            if (ok && (sensitivity == Qt::CaseSensitive || sensitivity == Qt::CaseInsensitive)
                && Qt::CaseSensitivity(sensitivity) != hostFileNameCaseSensitivity()) {
                Utils::HostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseSensitivity(sensitivity));
            } else {
                Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
            }
        }
    }
    if (SettingsDatabase *db = ICore::settingsDatabase()) {
        if (db->contains(QLatin1String(kDocumentStatesKey)))
            d->m_editorStates = db->value(QLatin1String(kDocumentStatesKey)).toMap();
        if (db->contains(QLatin1String(kReloadBehaviorKey)))
            d->m_reloadSetting = db->value(QLatin1String(kReloadBehaviorKey)).toInt();
        if (db->contains(QLatin1String(kAutoSaveEnabledKey))) {
            d->m_autoSaveEnabled = db->value(QLatin1String(kAutoSaveEnabledKey)).toBool();
            d->m_autoSaveInterval = db->value(QLatin1String(kAutoSaveIntervalKey)).toInt();
        }
    }
    d->updateAutoSave();
}

void EditorManagerPrivate::saveSettings()
{
    if (!d)
        return;
    if (SettingsDatabase *db = ICore::settingsDatabase()) {
        db->setValue(QLatin1String(kDocumentStatesKey), d->m_editorStates);
        db->setValue(QLatin1String(kReloadBehaviorKey), d->m_reloadSetting);
        db->setValue(QLatin1String(kAutoSaveEnabledKey), d->m_autoSaveEnabled);
        db->setValue(QLatin1String(kAutoSaveIntervalKey), d->m_autoSaveInterval);
    }
    QSettings *qs = ICore::settings();
    if (!qs)
        return;
    qs->setValue(QLatin1String(kWarnBeforeOpeningBigFilesKey), d->m_warnBeforeOpeningBigFilesEnabled);
    qs->setValue(QLatin1String(kBigTextFileSizeLimitKey), d->m_bigFileSizeLimitInMB);
    const Qt::CaseSensitivity sensitivity = Utils::HostOsInfo::fileNameCaseSensitivity();
    // Storing just the deviation lets a setup without an override follow the default of the host
    // that reads the settings next.
    if (sensitivity != hostFileNameCaseSensitivity())
        qs->setValue(QLatin1String(kFileSystemCaseSensitivityKey), int(sensitivity));
    else
        qs->remove(QLatin1String(kFileSystemCaseSensitivityKey));
}

// One key press does one step, tried in this order: hide a find bar that has the focus, focus a
// visible view in the active window, hide the panes of that window, focus a visible view in
// another window, and last switch to the edit mode. A step that applies ends the method, so the
// next press goes on from there. Without an active window nothing happens.
void EditorManagerPrivate::handleEscapeKey()
{
    QWidget *activeWindow = QApplication::activeWindow();
    if (!activeWindow)
        return;
    QWidget *focus = QApplication::focusWidget();
    EditorView *view = currentEditorView();
    // A null focus has to be ruled out first, or it would compare equal to the focus widget of a
    // view that has none.
    const bool editorViewActive = focus && view && focus == view->focusWidget();
    const bool editorViewVisible = view && view->isVisible();

    FindToolBarPlaceHolder *findPane = FindToolBarPlaceHolder::current();
    if (findPane && findPane->isVisible() && findPane->containsWidget(focus)) {
        findPane->hide();
        return;
    }
    if (editorViewVisible && !editorViewActive && view->window() == activeWindow) {
        setFocusToEditorView(view);
        return;
    }

    // The find bar, output pane and right pane form one step: those visible in the active window
    // are hidden together, and panes in other windows stay.
    bool stuffHidden = false;
    if (findPane && findPane->isVisible() && findPane->window() == activeWindow) {
        findPane->hide();
        stuffHidden = true;
    }
    OutputPanePlaceHolder *outputPane = OutputPanePlaceHolder::getCurrent();
    if (outputPane && outputPane->isVisible() && outputPane->window() == activeWindow) {
        if (OutputPaneManager *manager = OutputPaneManager::instance()) {
            manager->slotHide();
            stuffHidden = true;
        }
    }
    RightPanePlaceHolder *rightPane = RightPanePlaceHolder::current();
    if (rightPane && rightPane->isVisible() && rightPane->window() == activeWindow) {
        if (RightPaneWidget *widget = RightPaneWidget::instance()) {
            widget->setShown(false);
            stuffHidden = true;
        }
    }
    if (stuffHidden || !view)
        return;

    if (editorViewActive && view->window() != ICore::mainWindow())
        return;
    // A visible view without the focus was handled above if it is in the active window, so this
    // one is in another window.
    if (!editorViewActive && editorViewVisible) {
        setFocusToEditorView(view);
        return;
    }
    // What is left is a focused view in the main window or a view that is not visible. The mode
    // has to be activated first, because the view is expected to be visible before it gets the
    // focus.
    if (ModeManager::instance())
        ModeManager::activateMode(Id("Edit"));
    ORB_CHECK(view->isVisible());
    setFocusToEditorView(view);
}

void EditorManagerPrivate::setFocusToEditorView(EditorView *view)
{
    ORB_ASSERT(view, return);
    IEditor *editor = view->currentEditor();
    // Without an editor, or with one that has no widget, the view itself is the target. The
    // target's own focus widget is preferred, so the focus goes back to the child that had it
    // last.
    QWidget *target = editor && editor->widget() ? editor->widget() : view;
    QWidget *focus = target->focusWidget();
    (focus ? focus : target)->setFocus(Qt::OtherFocusReason);
    ICore::raiseWindow(target);
    OutputPanePlaceHolder *outputPane = OutputPanePlaceHolder::getCurrent();
    if (outputPane && outputPane->window() == view->window() && outputPane->isVisible()
        && outputPane->isMaximized()) {
        outputPane->unmaximize();
    }
}

QWidget *EditorManagerPrivate::mainEditorArea()
{
    return d && !d->m_editorAreas.isEmpty() ? d->m_editorAreas.first() : nullptr;
}

// Without an instance the getters of this group give fixed answers: 0 here, true for the two
// switches, and 5 for both the interval and the size limit. The setters then drop the new value.
int EditorManagerPrivate::reloadSetting()
{
    return d ? d->m_reloadSetting : 0;
}

void EditorManagerPrivate::setReloadSetting(int behavior)
{
    if (d)
        d->m_reloadSetting = behavior;
}

bool EditorManagerPrivate::autoSaveEnabled()
{
    return d ? d->m_autoSaveEnabled : true;
}

void EditorManagerPrivate::setAutoSaveEnabled(bool enabled)
{
    if (!d)
        return;
    d->m_autoSaveEnabled = enabled;
    d->updateAutoSave();
}

int EditorManagerPrivate::autoSaveInterval()
{
    return d ? d->m_autoSaveInterval : 5;
}

void EditorManagerPrivate::setAutoSaveInterval(int minutes)
{
    if (!d)
        return;
    d->m_autoSaveInterval = minutes;
    d->updateAutoSave();
}

bool EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled()
{
    return d ? d->m_warnBeforeOpeningBigFilesEnabled : true;
}

void EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(bool enabled)
{
    if (d)
        d->m_warnBeforeOpeningBigFilesEnabled = enabled;
}

int EditorManagerPrivate::bigFileSizeLimit()
{
    return d ? d->m_bigFileSizeLimitInMB : 5;
}

void EditorManagerPrivate::setBigFileSizeLimit(int limitInMB)
{
    if (d)
        d->m_bigFileSizeLimitInMB = limitInMB;
}

// An unchanged text sends no signal. Otherwise the member is set first, so a listener that calls
// placeholderText() already gets the new text.
void EditorManagerPrivate::setPlaceholderText(const QString &text)
{
    if (!d || d->m_placeholderText == text)
        return;
    d->m_placeholderText = text;
    emit d->placeholderTextChanged(text);
}

QString EditorManagerPrivate::placeholderText()
{
    return d ? d->m_placeholderText : QString();
}

// Counts up from 1 until the title is free among the entries. With unnamed$ and the open files
// unnamed1.cpp and unnamed2.txt, the taken names are unnamed1 and unnamed2, so the result is
// unnamed3. An empty pattern counts as unnamed$, and one without a dollar sign comes back
// unchanged, even if it is taken. The title is also written back to titlePattern; a null pointer
// gives an empty string.
QString EditorManagerPrivate::makeTitleUnique(QString *titlePattern)
{
    if (!titlePattern)
        return QString();
    const QString dollar = QLatin1String("$");
    const QString base = titlePattern->isEmpty() ? QLatin1String("unnamed$") : *titlePattern;
    QString title = *titlePattern;
    if (base.contains(dollar)) {
        QSet<QString> names;
        for (DocumentModel::Entry *entry : DocumentModel::entries()) {
            // An entry without a file name goes by its display name. completeBaseName drops just
            // the last suffix, so a.b.cpp counts as a.b.
            const QString fileName = entry->fileName().toString();
            names.insert(fileName.isEmpty() ? entry->displayName()
                                            : QFileInfo(fileName).completeBaseName());
        }
        for (int i = 1;; ++i) {
            title = QString(base).replace(dollar, QString::number(i));
            if (!names.contains(title))
                break;
        }
    }
    *titlePattern = title;
    return title;
}

void EditorManagerPrivate::updateWindowTitle()
{
    // Null once the area list is empty, as it is during destruction. Without a main window the
    // area itself is passed on as the window.
    auto mainArea = qobject_cast<EditorArea *>(mainEditorArea());
    if (!mainArea)
        return;
    QWidget *window = ICore::mainWindow();
    updateWindowTitleForDocument(mainArea->currentDocument(), window ? window : mainArea);
}

void EditorManagerPrivate::handleDocumentStateChange()
{
    // The document is taken from sender(), so this has to run as a slot connected to the document;
    // called outside a signal it does nothing.
    auto document = qobject_cast<IDocument *>(sender());
    if (!document)
        return;
    updateActions();
    if (!document->isModified())
        document->removeAutoSaveFile();
    if (EditorManager::currentDocument() == document)
        emit m_instance->currentDocumentStateChanged();
}

void EditorManagerPrivate::handleContextChange(const QList<IContext *> &context)
{
    // A new context cancels an editor still waiting from an earlier one. If two changes come
    // before the event loop runs, the first timer handles the latest editor and the second finds
    // null.
    m_scheduledCurrentEditor = nullptr;
    IEditor *editor = nullptr;
    for (IContext *c : context) {
        if ((editor = qobject_cast<IEditor *>(c)))
            break;
    }
    if (editor && editor != m_currentEditor) {
        m_scheduledCurrentEditor = editor;
        // The zero timeout puts the switch off until control is back in the event loop, when the
        // context change now being announced is through.
        QTimer::singleShot(0, this, &EditorManagerPrivate::setCurrentEditorFromContextChange);
    } else {
        updateActions();
    }
}

void EditorManagerPrivate::setCurrentEditorFromContextChange()
{
    if (!m_scheduledCurrentEditor)
        return;
    IEditor *editor = m_scheduledCurrentEditor;
    // Cleared before the call, so that an editor scheduled by a context change during
    // setCurrentEditor is not wiped afterwards.
    m_scheduledCurrentEditor = nullptr;
    setCurrentEditor(editor);
}

} // namespace Internal

using namespace Internal;

EditorManager::EditorManager(QObject *parent)
    : QObject(parent)
{
    m_instance = this;
    (new EditorManagerPrivate(this))->init();
}

EditorManager::~EditorManager()
{
    // Deleted by hand although it is also a child object, so that m_instance is still set while
    // the areas and the listener go.
    delete d;
    m_instance = nullptr;
}

EditorManager *EditorManager::instance()
{
    return m_instance;
}

// Tries the encoding named in the settings, then UTF-8, then the codec of the locale. An empty or
// unknown name falls through, since codecForName gives null for a name it does not know.
QTextCodec *EditorManager::defaultTextCodec()
{
    if (QSettings *settings = ICore::settings()) {
        const QByteArray name = settings->value(QLatin1String(kDefaultFileEncodingKey)).toByteArray();
        if (!name.isEmpty()) {
            if (QTextCodec *codec = QTextCodec::codecForName(name))
                return codec;
        }
    }
    if (QTextCodec *codec = QTextCodec::codecForName("UTF-8"))
        return codec;
    return QTextCodec::codecForLocale();
}

void EditorManager::setWindowTitleAdditionHandler(WindowTitleHandler handler)
{
    if (d)
        d->m_titleAdditionHandler = std::move(handler);
}

void EditorManager::updateWindowTitles()
{
    for (EditorArea *area : EditorManagerPrivate::editorAreas())
        emit area->windowTitleNeedsUpdate();
}

IEditor *EditorManager::currentEditor()
{
    return d ? d->currentEditor() : nullptr;
}

IDocument *EditorManager::currentDocument()
{
    IEditor *editor = currentEditor();
    return editor ? editor->document() : nullptr;
}

void EditorManager::activateEditor(IEditor *editor, OpenEditorFlags flags)
{
    ORB_ASSERT(editor, return);
    EditorManagerPrivate::activateEditor(editor, flags);
}

IEditor *EditorManager::activateEditorForDocument(IDocument *document, OpenEditorFlags flags)
{
    return EditorManagerPrivate::activateEditorForDocument(
        EditorManagerPrivate::currentEditorView(), document, flags);
}

void EditorManager::activateEditorForEntry(DocumentModel::Entry *entry, OpenEditorFlags flags)
{
    EditorManagerPrivate::activateEditorForEntry(EditorManagerPrivate::currentEditorView(),
                                                 entry, flags);
}

// Navigation history and the open-documents popup

void EditorManager::addCurrentPositionToNavigationHistory(const QByteArray &saveState)
{
    EditorView *view = EditorManagerPrivate::currentEditorView();
    if (!view)
        return;
    view->addCurrentPositionToNavigationHistory(saveState);
    // Comes after the view has changed its history, so the actions are worked out from the new
    // state; the three methods below keep the same order.
    EditorManagerPrivate::updateActions();
}

void EditorManager::cutForwardNavigationHistory()
{
    EditorView *view = EditorManagerPrivate::currentEditorView();
    if (!view)
        return;
    view->cutForwardNavigationHistory();
    EditorManagerPrivate::updateActions();
}

void EditorManager::goBackInNavigationHistory()
{
    EditorView *view = EditorManagerPrivate::currentEditorView();
    if (!view)
        return;
    view->goBackInNavigationHistory();
    EditorManagerPrivate::updateActions();
}

void EditorManager::goForwardInNavigationHistory()
{
    EditorView *view = EditorManagerPrivate::currentEditorView();
    if (!view)
        return;
    view->goForwardInNavigationHistory();
    EditorManagerPrivate::updateActions();
}

OpenEditorsWindow *EditorManagerPrivate::windowPopup()
{
    if (!d)
        return nullptr;
    // Made on the first call and kept for later ones. Without a main area the result stays null,
    // which is why both callers test it.
    if (!d->m_windowPopup && d->m_mainArea) {
        d->m_windowPopup = new OpenEditorsWindow(d->m_mainArea);
        d->m_windowPopup->hide();
    }
    return d->m_windowPopup;
}

void EditorManagerPrivate::gotoNextDocHistory()
{
    if (!windowPopup())
        return;
    if (m_windowPopup->isVisible()) {
        m_windowPopup->moveSelectionUp();
        return;
    }
    // The list is filled at each opening but left alone while the popup is visible, so repeated
    // presses walk the same list. The selection moves before the popup is shown, because a quick
    // switch picks the selected entry without showing it.
    m_windowPopup->setEditors(m_globalHistory, currentEditorView());
    m_windowPopup->moveSelectionUp();
    showPopupOrSelectDocument();
}

void EditorManagerPrivate::gotoPreviousDocHistory()
{
    if (!windowPopup())
        return;
    if (m_windowPopup->isVisible()) {
        m_windowPopup->moveSelectionDown();
        return;
    }
    m_windowPopup->setEditors(m_globalHistory, currentEditorView());
    m_windowPopup->moveSelectionDown();
    showPopupOrSelectDocument();
}

void EditorManagerPrivate::showPopupOrSelectDocument()
{
    OpenEditorsWindow *popup = d->m_windowPopup;
    // The shortcut was let go before the popup could show: a quick switch.
    if (QApplication::keyboardModifiers() == Qt::NoModifier) {
        popup->selectAndHide();
        return;
    }
    EditorArea *activeEditorArea = nullptr;
    for (EditorArea *area : d->m_editorAreas) {
        if (area->window() == QApplication::activeWindow()) {
            activeEditorArea = area;
            break;
        }
    }
    // No area need be in the active window, for example while a dialog is active. The area of the
    // current view is next, and the first area is the last resort.
    if (!activeEditorArea)
        activeEditorArea = findEditorArea(currentEditorView());
    ORB_ASSERT(activeEditorArea, activeEditorArea = d->m_editorAreas.first());

    // The main area is hidden in the Design mode; its window stands in.
    QWidget *referenceWidget = activeEditorArea->isVisible() ? activeEditorArea
                                                             : activeEditorArea->window();
    ORB_CHECK(referenceWidget->isVisible());
    const QPoint p = referenceWidget->mapToGlobal(QPoint(0, 0));
    // Limits the popup to half the reference widget each way, or to its own minimum if that is
    // larger. This has to precede adjustSize, which keeps within the maximum.
    popup->setMaximumSize(qMax(popup->minimumWidth(), referenceWidget->width() / 2),
                          qMax(popup->minimumHeight(), referenceWidget->height() / 2));
    popup->adjustSize();
    // Centres the popup in global coordinates, so its size has to be final by now. With a
    // reference 1200 wide at x 100 and a popup 400 wide, x is (1200 - 400) / 2 + 100 = 500.
    popup->move((referenceWidget->width() - popup->width()) / 2 + p.x(),
                (referenceWidget->height() - popup->height()) / 2 + p.y());
    popup->setVisible(true);
}

QList<IEditorFactory *> EditorManager::editorFactories(const Utils::MimeType &mimeType,
                                                       bool bestMatchOnly)
{
    // Shares its search with externalEditors; the pool of objects and the source of the names
    // differ. With bestMatchOnly the list holds at most one factory.
    return candidatesForMimeType<IEditorFactory>(
        mimeType, bestMatchOnly, PluginManager::objectsOfType<IEditorFactory>(),
        [](IEditorFactory *f) { return f->mimeTypes(); });
}

QList<IExternalEditor *> EditorManager::externalEditors(const Utils::MimeType &mimeType,
                                                        bool bestMatchOnly)
{
    return candidatesForMimeType<IExternalEditor>(
        mimeType, bestMatchOnly, PluginManager::objectsOfType<IExternalEditor>(),
        [](IExternalEditor *e) { return e->mimeTypes(); });
}

int EditorManager::maxTextFileSize()
{
    return kMaxTextFileSize;
}

QString EditorManager::splitLineAndColumnNumber(QString *fileName)
{
    QString postfix;
    // Up to two numbers are taken, and the text of the second goes in front of the first: with :10
    // in second and :3 in postfix the result is :10:3. If the first call finds no number the
    // result is a null string, and if just the second call fails it is postfix alone.
    if (extractNumber(fileName, &postfix) == -1)
        return QString();
    QString second;
    if (extractNumber(fileName, &second) != -1)
        return second + postfix;
    return postfix;
}

} // namespace Core
