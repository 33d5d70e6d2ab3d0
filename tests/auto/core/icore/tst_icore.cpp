/*
 * Tests the static facade of the core against a real main window that is built once and shared by
 * the test functions. initTestCase points both settings scopes at a temporary directory, then
 * builds the action manager and the main window; cleanupTestCase takes them down in reverse order.
 * The tests drive the facade through signals, timers and modal dialogs and read the outcome from
 * signal spies, files or the active window. Window and settings carry over from one test to the
 * next, so tests that show the window hide it again at their end.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>
#include <core/iwelcomepage.h>
#include <core/asynchronousmessagebox.h>
#include <core/idocument.h>
#include <core/idocumentfactory.h>
#include <core/mainwindow.h>
#include <core/settingsdatabase.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class tst_ICore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void instanceAndMainWindow();
    void settingsScopes();
    void settingsDatabaseNextToUserSettings();
    void saveSettingsWritesListenerValues();
    void initializationDoneSavesSettings();
    void userResourcePath();
    void resourcePath();
    void versionTexts();
    void dialogParentPrefersModalDialog();
    void asynchronousMessageBox_data();
    void asynchronousMessageBox();
    void welcomePageDefaults();
    void raiseWindow_data();
    void raiseWindow();
    void openFilesPassesFlags_data();
    void openFilesPassesFlags();
    void optionsDialogOpensAtPage_data();
    void optionsDialogOpensAtPage();
    // Last: it ends the application's event loop.
    void testsFinishedClosesWithFailureCount();

private:
    // Declared first and so destroyed last: the directory is removed after the objects that keep
    // their settings in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Internal::MainWindow> m_mainWindow;
};

void tst_ICore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // The two scopes get files in different folders, so tests can tell them apart. The settings
    // database and the user resource folder are later expected beside user.ini in config.
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"),
                                             QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("system/global.ini"),
                                                   QSettings::IniFormat));
    // The main window registers its menus and actions while it is built.
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new Internal::MainWindow);
    QString error;
    QVERIFY(m_mainWindow->init(&error));
}

void tst_ICore::cleanupTestCase()
{
    // The facade's instance and main window pointers have to be null once the window is gone. The
    // action manager outlives the window that registered its actions there.
    m_mainWindow.reset();
    QVERIFY(!ICore::instance());
    QVERIFY(!ICore::mainWindow());
    m_actionManager.reset();
    m_manager.reset();
}

void tst_ICore::instanceAndMainWindow()
{
    QVERIFY(ICore::instance());
    QCOMPARE(ICore::mainWindow(), m_mainWindow.get());
    QCOMPARE(ICore::statusBar(), m_mainWindow->statusBar());
    QCOMPARE(ICore::printer(), nullptr);
}

void tst_ICore::settingsScopes()
{
    QCOMPARE(ICore::settings(), PluginManager::settings());
    QCOMPARE(ICore::settings(QSettings::UserScope), PluginManager::settings());
    QCOMPARE(ICore::settings(QSettings::SystemScope), PluginManager::globalSettings());
    QVERIFY(ICore::settings() != ICore::settings(QSettings::SystemScope));
}

void tst_ICore::settingsDatabaseNextToUserSettings()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    QVERIFY(db);
    QCOMPARE(db->parent(), m_mainWindow.get());
    db->setValue("Facade/Key", 7);
    QSettings file(m_dir.filePath("config/Vortane.settings"), QSettings::IniFormat);
    QTRY_COMPARE(file.value("Facade/Key").toInt(), 7);
}

void tst_ICore::saveSettingsWritesListenerValues()
{
    QSignalSpy spy(ICore::instance(), &ICore::saveSettingsRequested);
    // The values are set from inside the signal. They reach the disk only if saveSettings() emits
    // first and writes the files afterwards.
    auto connection = connect(ICore::instance(), &ICore::saveSettingsRequested, this, [] {
        ICore::settings()->setValue("Listener/User", 1);
        ICore::settings(QSettings::SystemScope)->setValue("Listener/Global", 2);
    });
    ICore::saveSettings();
    // Disconnect before the first check: a failing QCOMPARE returns at once and would leave the
    // listener active in later tests.
    disconnect(connection);
    QCOMPARE(spy.count(), 1);

    // On disk already: a new settings object on the same file would write
    // the values out itself, as settings objects of one process share them.
    const QList<QPair<QString, QByteArray>> files{{"config/user.ini", "User=1"},
                                                  {"system/global.ini", "Global=2"}};
    // The ini format turns the part before the slash into a section header, so "Listener/User" is
    // stored as the line User=1.
    for (const auto &file : files) {
        QFile disk(m_dir.filePath(file.first));
        QVERIFY(disk.open(QIODevice::ReadOnly));
        QVERIFY2(disk.readAll().contains(file.second), qPrintable(file.first));
    }

    QSettings user(m_dir.filePath("config/user.ini"), QSettings::IniFormat);
    QCOMPARE(user.value("Listener/User").toInt(), 1);
    QSettings global(m_dir.filePath("system/global.ini"), QSettings::IniFormat);
    QCOMPARE(global.value("Listener/Global").toInt(), 2);
}

void tst_ICore::initializationDoneSavesSettings()
{
    QSignalSpy spy(ICore::instance(), &ICore::saveSettingsRequested);
    // A hidden window has no paint to wait for.
    QVERIFY(!m_mainWindow->isVisible());
    // The counts are compared without running the event loop in between, so a save has to happen
    // within the emit itself.
    emit PluginManager::instance()->initializationDone();
    QCOMPARE(spy.count(), 1);

    // A shown window paints before the settings files are written.
    m_mainWindow->show();
    emit PluginManager::instance()->initializationDone();
    QCOMPARE(spy.count(), 1);
    // Emitted by hand to stand for the paint. It triggers the waiting save once, so a second
    // emission leaves the count at 2. The initializationDone after that saves without another
    // paint, although the window is visible.
    emit ICore::instance()->firstWindowPainted();
    QCOMPARE(spy.count(), 2);
    emit ICore::instance()->firstWindowPainted();
    QCOMPARE(spy.count(), 2);
    emit PluginManager::instance()->initializationDone();
    QCOMPARE(spy.count(), 3);
    m_mainWindow->hide();
}

void tst_ICore::userResourcePath()
{
    const QString expected = m_dir.filePath("config/vortane");
    // The main window's pages may have asked for it already.
    QVERIFY(QDir(expected).removeRecursively());
    // With the folder gone, the checks below show that asking for the path creates it and that a
    // second call copes with a folder that exists.
    QVERIFY(!QFileInfo::exists(expected));
    QCOMPARE(ICore::userResourcePath(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(ICore::userResourcePath(), expected);
}

void tst_ICore::resourcePath()
{
    QDir appDir(QCoreApplication::applicationDirPath());
    // cdUp() shortens the path instead of appending "..": a binary in /opt/app/bin is expected to
    // give /opt/app/share/vortane.
    QVERIFY(appDir.cdUp());
    const QString path = ICore::resourcePath();
    QCOMPARE(path, appDir.absolutePath() + "/share/vortane");
    QVERIFY(!path.contains(".."));
}

void tst_ICore::versionTexts()
{
    QCOMPARE(ICore::versionString(), QString("Vortane 3.6.1"));
    const QString compat = ICore::buildCompatibilityString();
    // Only the two ends are compared, which leaves the text between them open. On a 64-bit build
    // the end starts with ", 64 bit)".
    QVERIFY2(compat.startsWith("Based on Skelb (")
                 && compat.endsWith(QString(", %1 bit) and the TARN build system.")
                                        .arg(QSysInfo::WordSize)),
             qPrintable(compat));
    QCOMPARE(ICore::msgShowOptionsDialog(), QString("Configure..."));
    QCOMPARE(ICore::msgShowOptionsDialogToolTip(), QString("Open Options dialog."));
}

void tst_ICore::dialogParentPrefersModalDialog()
{
    QDialog dialog(m_mainWindow.get());
    // A modal dialog opened with show() becomes the active modal widget without blocking the test,
    // as exec() would.
    dialog.setModal(true);
    dialog.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
    QCOMPARE(ICore::dialogParent(), &dialog);
    dialog.hide();
    QVERIFY(!QApplication::activeModalWidget());
    QWidget *parent = ICore::dialogParent();
    // Which window is active after the dialog closes depends on the platform, so either answer
    // counts.
    QVERIFY(parent == m_mainWindow.get() || parent == QApplication::activeWindow());
}

void tst_ICore::asynchronousMessageBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Text";
    // Texts carry names from debuggers and processes: shown as they stand.
    QTest::newRow("markup") << "Cannot run <img src=x><b>a</b>";
}

void tst_ICore::asynchronousMessageBox()
{
    QFETCH(QString, text);
    AsynchronousMessageBox::warning("Title", text);
    // The call returned without an answer, so the box is still up.
    auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QVERIFY(box);
    QPointer<QMessageBox> guard(box);
    QCOMPARE(box->windowTitle(), QString("Title"));
    QCOMPARE(box->text(), text);
    // QMessageBox guesses the format by default and would render the markup row as rich text.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
    box->close();
    // WA_DeleteOnClose deletes the box through the event loop, not within close(), so the check
    // has to keep the loop running until guard turns null.
    QTRY_VERIFY(guard.isNull());
}

// Overrides just location, title and id, so that the priority and the search bar flag come from
// the base class.
class MinimalPage : public IWelcomePage
{
public:
    QUrl pageLocation() const override { return QUrl("qrc:/page.qml"); }
    QString title() const override { return "Page"; }
    Id id() const override { return "Welcome.Page"; }
};

void tst_ICore::welcomePageDefaults()
{
    MinimalPage page;
    QCOMPARE(page.property("priority").toInt(), 0);
    QCOMPARE(page.property("hasSearchBar").toBool(), false);
    QCOMPARE(page.property("title").toString(), QString("Page"));
    QCOMPARE(page.property("pageLocation").toUrl(), QUrl("qrc:/page.qml"));
}

// QtTest runs the slots in the order of their declaration, so this one is last in spite of its
// place here.
void tst_ICore::testsFinishedClosesWithFailureCount()
{
    QSignalSpy spy(ICore::instance(), &ICore::coreAboutToClose);
    // The zero timer delays the signal until loop.exec() is running; sent earlier, it would find
    // no loop to end.
    QTimer::singleShot(0, PluginManager::instance(),
                       [] { emit PluginManager::instance()->testsFinished(3); });
    QEventLoop loop;
    // Nothing here ties testsFinished to this loop, so the 3 has to arrive through the exit of the
    // whole application. The timer ends the wait with -1 after five seconds if it does not.
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(-1); });
    QCOMPARE(loop.exec(), 3);
    QCOMPARE(spy.count(), 1);
}

void tst_ICore::raiseWindow_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::newRow("the minimised main window") << true;
    QTest::newRow("another window, from a child") << false;
}

void tst_ICore::raiseWindow()
{
    QFETCH(bool, mainWindow);
    QWidget other;
    auto child = new QWidget(&other);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    m_mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow.get()));
    // The window to raise starts behind the other one, the main window minimised.
    QWidget *expected = mainWindow ? static_cast<QWidget *>(m_mainWindow.get()) : &other;
    // Named for where it ends up: this window is active at first and falls behind once expected is
    // raised. For the main window row it is other, for the second row the main window.
    QWidget *behind = mainWindow ? &other : static_cast<QWidget *>(m_mainWindow.get());
    behind->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), behind);
    if (mainWindow)
        m_mainWindow->setWindowState(Qt::WindowMinimized);

    ICore::raiseWindow(nullptr);
    // Deliver pending events first, so that an activation caused by the null call would show in
    // the next check.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), behind);
    ICore::raiseWindow(mainWindow ? static_cast<QWidget *>(m_mainWindow.get()) : child);
    QTRY_COMPARE(QApplication::activeWindow(), expected);
    QVERIFY(!m_mainWindow->isMinimized());
    m_mainWindow->hide();
}

// A stub without behaviour: its address is what the opener returns for a file that opened.
class OpenedDocument : public IDocument
{
public:
    bool save(QString *, const QString &, bool) override { return true; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return false; }
    bool isSaveAsAllowed() const override { return false; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }
};

void tst_ICore::openFilesPassesFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("every name, from the current folder")
        << 0 << QStringList{"broken.txt", "fine.txt"};
    QTest::newRow("stop on the first failure")
        << int(ICore::StopOnFirstFailure) << QStringList{"broken.txt"};
}

void tst_ICore::openFilesPassesFlags()
{
    QFETCH(int, flags);
    QFETCH(QStringList, opened);

    const QString current = QDir::currentPath() + QLatin1Char('/');
    QStringList calls;
    OpenedDocument document;
    IDocumentFactory factory;
    factory.setMimeTypes({"text/plain"});
    factory.setOpener([&](const QString &fileName) -> IDocument * {
        // Records names relative to the current folder: in /work, /work/fine.txt becomes fine.txt.
        // A name without that prefix is kept as it is.
        calls.append(fileName.startsWith(current) ? fileName.mid(current.size()) : fileName);
        // Null reports a failed open. Without flags the next name is still tried, while
        // StopOnFirstFailure ends the calls after broken.txt.
        return fileName.endsWith("broken.txt") ? nullptr : &document;
    });
    PluginManager::addObject(&factory);
    ICore::openFiles({"broken.txt", "fine.txt"}, ICore::OpenFilesFlags(flags));
    // The factory and what its opener captures are locals. Taking it out before the check matters,
    // as a failing QCOMPARE returns and would leave the manager with a dangling pointer.
    PluginManager::removeObject(&factory);
    QCOMPARE(calls, opened);
}

void tst_ICore::optionsDialogOpensAtPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("system") << "B.Core.System";
    QTest::newRow("interface") << "A.Interface";
}

void tst_ICore::optionsDialogOpensAtPage()
{
    QFETCH(QString, page);
    QSignalSpy requested(ICore::instance(), &ICore::optionsDialogRequested);
    // The dialog remembers the page it showed when it closes.
    QTimer::singleShot(0, [] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->reject();
    });
    QVERIFY(!ICore::showOptionsDialog(Id::fromString(page)));
    QCOMPARE(requested.count(), 1);
    // The page is stored although the dialog was rejected. Two different pages in the data show
    // that the value follows the argument and is not left over from an earlier run.
    QCOMPARE(ICore::settings()->value("General/LastPreferencePage").toString(), page);
}

QTEST_MAIN(tst_ICore)

#include "tst_icore.moc"
