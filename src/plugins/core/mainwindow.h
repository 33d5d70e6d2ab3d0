/*
 * Declares the application's main window, which brings the core managers, settings objects, menu
 * actions and focus-dependent contexts together under one top-level widget. Set-up is spread over
 * the constructor, init() and extensionsInitialized(), and aboutToShutdown() is a step separate
 * from the destructor. Context state is held as a list of active context objects, a map from
 * widgets to context objects and two additional contexts of different priority. The managers and
 * settings classes are only forward declared, so code that calls into them has to include their
 * own headers.
 */
#pragma once

#include "context.h"
#include "icore.h"

#include <utils/appmainwindow.h>
#include <utils/dropsupport.h>

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

// Qt can be built inside a namespace of its own. The macros place these declarations there, so
// that they name the same classes as the Qt headers do.
QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
class QPrinter;
class QStatusBar;
class QToolButton;
QT_END_NAMESPACE

namespace Core {

class DocumentManager;
class EditorManager;
class ExternalToolManager;
class HelpManager;
class IContext;
class IDocument;
class MessageManager;
class ModeManager;
class NavigationWidget;
class RightPaneWidget;
class SettingsDatabase;
class StatusBarWidget;
class VcsManager;

namespace Internal {

class FancyTabWidget;
class GeneralSettings;
class MimeTypeSettings;
class ProgressManagerPrivate;
class ShortcutSettings;
class StatusBarManager;
class SystemEditor;
class SystemSettings;
class ToolSettings;
class VersionDialog;
class WindowSupport;

class MainWindow : public Utils::AppMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // A constructor has no return value, so set-up that can fail sits here, with a bool for the
    // result and a string for the reason.
    bool init(QString *errorMessage);
    void extensionsInitialized();
    void aboutToShutdown();

    IContext *currentContextObject() const;
    QStatusBar *statusBar() const;
    // Returns the pointer as it stands, which is null until the member has been set.
    SettingsDatabase *settingsDatabase() const { return m_settingsDatabase; }
    virtual QPrinter *printer() const;

    IDocument *openFiles(const QStringList &fileNames, ICore::OpenFilesFlags flags,
                         const QString &workingDirectory = QString());

    void addContextObject(IContext *context);
    void removeContextObject(IContext *context);
    // Both contexts have the same type and the one to remove comes first, so swapped arguments
    // compile without complaint.
    void updateAdditionalContexts(const Context &remove, const Context &add,
                                  ICore::ContextPriority priority);

    void setOverrideColor(const QColor &color);

    QStringList additionalAboutInformation() const { return m_aboutInformation; }
    // Lines keep the order of the calls and are not checked for duplicates: a line appended twice
    // is listed twice.
    void appendAboutInformation(const QString &line) { m_aboutInformation.append(line); }

    // The list of context objects that follow the focus, innermost first.
    void setActiveContextObjects(const QList<IContext *> &context);
    void updateContext();

public slots:
    void openFileWith();
    void exit();

    bool showOptionsDialog(Core::Id page = Core::Id(), QWidget *parent = nullptr);
    bool showWarningWithOptions(const QString &title, const QString &text,
                                const QString &details = QString(),
                                Core::Id settingsId = Core::Id(),
                                QWidget *parent = nullptr);

protected:
    // Qt calls this when the window is asked to close; whether the event is left accepted or
    // ignored decides if it does.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void openFile();
    void aboutToShowRecentFiles();
    void setFocusToEditor();
    void saveAll();
    void aboutOrbelin();
    void aboutQt();
    void aboutPlugins();
    // The parameters match QApplication::focusChanged(), where either pointer can be null as focus
    // enters or leaves the application.
    void updateFocusWidget(QWidget *old, QWidget *now);
    void setSidebarVisible(bool visible);
    void destroyVersionDialog();
    void openDroppedFiles(const QList<Utils::DropSupport::FileSpec> &files);
    void restoreWindowState();

private:
    void createDefaultMenus();
    void createDefaultActions();
    void readSettings();
    void writeSettings();
    // The QObject parameter fits QObject::destroyed(). When that signal arrives the derived parts
    // of the object are already gone, so such a pointer is good for comparing but not for casting
    // back and calling.
    void contextObjectGone(QObject *object);
    void contextWidgetGone(QObject *widget);

    // The initialisers make these pointers null before the constructor body runs, so they can be
    // tested or deleted even if set-up stopped halfway.
    ICore *m_coreImpl = nullptr;
    QStringList m_aboutInformation;
    Context m_highPrioAdditionalContexts;
    Context m_lowPrioAdditionalContexts;
    SettingsDatabase *m_settingsDatabase = nullptr;
    WindowSupport *m_windowSupport = nullptr;
    EditorManager *m_editorManager = nullptr;
    ExternalToolManager *m_externalToolManager = nullptr;
    MessageManager *m_messageManager = nullptr;
    ProgressManagerPrivate *m_progressManager = nullptr;
    VcsManager *m_vcsManager = nullptr;
    StatusBarManager *m_statusBarManager = nullptr;
    ModeManager *m_modeManager = nullptr;
    FancyTabWidget *m_modeStack = nullptr;
    NavigationWidget *m_navigationWidget = nullptr;
    RightPaneWidget *m_rightPaneWidget = nullptr;
    StatusBarWidget *m_outputView = nullptr;
    DocumentManager *m_documentManager = nullptr;
    HelpManager *m_helpManager = nullptr;
    VersionDialog *m_versionDialog = nullptr;

    QList<IContext *> m_activeContext;
    // A widget has at most one entry, and inserting it again replaces its context object. Keys and
    // values are plain pointers that do not clear themselves, so entries must be removed when
    // either side is destroyed.
    QMap<QWidget *, IContext *> m_contextWidgets;

    GeneralSettings *m_generalSettings = nullptr;
    SystemSettings *m_systemSettings = nullptr;
    ShortcutSettings *m_shortcutSettings = nullptr;
    ToolSettings *m_toolSettings = nullptr;
    MimeTypeSettings *m_mimeTypeSettings = nullptr;
    SystemEditor *m_systemEditor = nullptr;

    QAction *m_focusToEditor = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_openWithAction = nullptr;
    QAction *m_saveAllAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_optionsAction = nullptr;
    QAction *m_toggleSideBarAction = nullptr;
    QAction *m_toggleModeSelectorAction = nullptr;

    QToolButton *m_toggleSideBarButton = nullptr;
    // A default-constructed QColor is invalid, which is distinct from black, so isValid() can tell
    // whether a color was set.
    QColor m_overrideColor;
    bool m_trackingFocus = false;
};

} // namespace Internal
} // namespace Core
