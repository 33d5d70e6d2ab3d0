/*
 * Declares the static entry points for windows, settings, dialogs, file opening and contexts,
 * together with the signals that report changes in the shell. Calls go straight to the class,
 * while a connection needs the object that instance() returns. Context changes are reported by a
 * pair of signals, the first carrying context objects and the second a Context value. The private
 * members at the end are reachable from IWizardFactory through friendship.
 */
#pragma once

#include <core/context.h>

#include <QList>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QVariantMap>

// The declarations below use these types only through pointers, so a plugin that includes this
// header does not pull in the widget and printer headers.
QT_BEGIN_NAMESPACE
class QPrinter;
class QStatusBar;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class IContext;
class IWizardFactory;
class SettingsDatabase;

namespace Internal { class MainWindow; }

// The one object through which plugins reach the shell. Everything is static;
// the instance exists so that plugins can connect to the signals.
class ICore : public QObject
{
    Q_OBJECT

public:
    enum class ContextPriority { High, Low };

    // Each value is a separate bit, so flags can be combined: SwitchToEditMode with
    // StopOnFirstFailure is 1 | 4 = 5. The built-in operator yields an int, which has to be cast
    // back to OpenFilesFlags before it is passed to openFiles.
    enum OpenFilesFlags {
        None = 0,
        SwitchToEditMode = 1,
        LineNumbersInNames = 2,
        StopOnFirstFailure = 4
    };

    explicit ICore(Internal::MainWindow *mainwindow);
    ~ICore() override;

    static ICore *instance();

    static QWidget *mainWindow();
    static QStatusBar *statusBar();
    static QWidget *dialogParent();
    static void raiseWindow(QWidget *widget);

    static QSettings *settings(QSettings::Scope scope = QSettings::UserScope);
    static SettingsDatabase *settingsDatabase();
    static QString resourcePath();
    static QString userResourcePath();
    static QString userInterfaceLanguage();

    static QString versionString();
    static QString buildCompatibilityString();
    static QString msgShowOptionsDialog();
    static QString msgShowOptionsDialogToolTip();

    static QPrinter *printer();

    static QStringList additionalAboutInformation();

    static bool showOptionsDialog(Id page, QWidget *parent = nullptr);
    // The text is shown as plain text.
    static bool showWarningWithOptions(const QString &title, const QString &text,
                                       const QString &details = QString(),
                                       Id settingsId = Id(),
                                       QWidget *parent = nullptr);

    static bool isNewItemDialogRunning();
    static void showNewItemDialog(const QString &title,
                                  const QList<IWizardFactory *> &factories,
                                  const QString &defaultLocation = QString(),
                                  const QVariantMap &extraVariables = QVariantMap());

    static void openFiles(const QStringList &fileNames, OpenFilesFlags flags = None);

    static IContext *currentContextObject();
    static void addContextObject(IContext *context);
    static void removeContextObject(IContext *context);
    // Takes the contexts to drop and those to add together, so that a swap can be expressed as one
    // call.
    static void updateAdditionalContexts(const Context &remove, const Context &add,
                                         ContextPriority priority = ContextPriority::Low);
    static void addAdditionalContext(const Context &context,
                                     ContextPriority priority = ContextPriority::Low);
    static void removeAdditionalContext(const Context &context);

    static void registerWindow(QWidget *window, const Context &context);

signals:
    void coreAboutToOpen();
    void coreOpened();
    // In the event-loop turn after the main window's first paint.
    void firstWindowPainted();
    void newItemDialogRunningChanged();
    void saveSettingsRequested();
    void optionsDialogRequested();
    void coreAboutToClose();
    // The parameter types are written with Core:: because string-based connections compare the
    // spelling recorded by moc, even inside this namespace.
    void contextAboutToChange(const QList<Core::IContext *> &context);
    void contextChanged(const Core::Context &context);
    void themeChanged();

public slots:
    static void saveSettings();

private:
    // Wizards start and end outside the new-item dialog.
    friend class IWizardFactory;

    void finishTests(int failedTests);
    void updateNewItemDialogState();
};

} // namespace Core
