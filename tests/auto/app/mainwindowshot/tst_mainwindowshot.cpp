#include "startup.h"

#include <testlib/placeholderlook.h>
#include <testlib/registryprobe.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/messagemanager.h>
#include <core/modemanager.h>
#include <core/outputpanemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fancylineedit.h>
#include <utils/styledbar.h>
#include <utils/theme.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace Core;
using ExtensionSystem::PluginManager;

// Notes how often Qt's plugin registry was walked until the watched window
// was first shown, and whether the settings file was on disk by then.
class FirstShowWatcher : public QObject
{
public:
    int walksAtShow = -1;
    QString settingsFile;
    bool settingsOnDiskAtShow = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && walksAtShow < 0) {
            walksAtShow = TestLib::RegistryProbe::walks();
            settingsOnDiskAtShow = QFileInfo::exists(settingsFile);
        }
        return false;
    }
};

// Starts the whole program in this process, looks at the first window and
// leaves through File > Exit.
class tst_MainWindowShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartShowsWindowAndExitWritesState_data();
    void firstStartShowsWindowAndExitWritesState();

private:
    int run(const QStringList &arguments, const std::function<void()> &aboutToRunEventLoop);

    QTemporaryDir m_root;
};

void tst_MainWindowShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    TestLib::RegistryProbe::install();
    const QString tmpPath = m_root.filePath("tmp");
    QVERIFY(QDir().mkpath(tmpPath));
    qputenv("TMPDIR", QFile::encodeName(tmpPath));
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

int tst_MainWindowShot::run(const QStringList &arguments,
                            const std::function<void()> &aboutToRunEventLoop)
{
    return TestLib::runVortaneWith("tst_mainwindowshot", arguments, aboutToRunEventLoop);
}

static QStringList menuTitles(QMenuBar *menuBar)
{
    QStringList titles;
    for (QAction *action : menuBar->actions()) {
        if (action->menu() && action->isVisible())
            titles.append(action->text());
    }
    return titles;
}

// How far the glyph that a tool button draws stands out from the bar behind
// it: the largest difference in grey level between a pixel of the button and
// the bar in the same row at the button's left edge, where no glyph is drawn.
static int glyphContrast(QWidget *bar, QToolButton *button)
{
    const QImage image = bar->grab().toImage();
    const QRect rect(button->mapTo(bar, QPoint(0, 0)), button->size());
    int contrast = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const int background = qGray(image.pixel(rect.left(), y));
        for (int x = rect.left(); x <= rect.right(); ++x)
            contrast = qMax(contrast, qAbs(qGray(image.pixel(x, y)) - background));
    }
    return contrast;
}

struct OutputPaneLook
{
    int maximizeContrast = -1;
    int closeContrast = -1;
};

// Shows the general messages and measures the tool bar's maximise and close
// buttons; the pictures go to the given path.
static OutputPaneLook lookAtOutputPane(const QString &shotPath)
{
    OutputPaneLook look;
    MessageManager::write(QLatin1String("Output pane check"), MessageManager::ModeSwitch);
    QCoreApplication::processEvents();
    auto manager = Internal::OutputPaneManager::instance();
    auto bar = manager ? manager->findChild<Utils::StyledBar *>() : nullptr;
    if (!bar || !bar->isVisible())
        return look;
    bar->grab().save(shotPath);
    for (QToolButton *button : bar->findChildren<QToolButton *>(QString(),
                                                                Qt::FindDirectChildrenOnly)) {
        if (!button->isVisible())
            continue;
        if (!button->defaultAction())
            look.closeContrast = glyphContrast(bar, button);
        else if (button->defaultAction()->text().startsWith(QLatin1String("Maximize")))
            look.maximizeContrast = glyphContrast(bar, button);
    }
    return look;
}

struct MimePageLook
{
    bool shown = false;
    int visibleRows = 0;
    bool horizontalScrollBar = true;
    int columnsWidth = 0;
    int listWidth = 0;
    int listGrowth = 0;
    int detailsGrowth = 0;
    int listHeight = 0;
    int detailsHeight = 0;
    bool pageScrolls = true;
};

// Opens Tools > Options at the MIME types page in the size a first start
// gives the dialog, measures the page, makes the dialog 200 pixels taller to
// see where the height goes, and closes the dialog.
static MimePageLook lookAtMimePage(const QString &shotPath)
{
    MimePageLook look;
    QTimer::singleShot(300, qApp, [&] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto list = dialog->findChild<QTreeView *>(QLatin1String("mimeTypesTreeView"));
        auto details = dialog->findChild<QGroupBox *>(QLatin1String("detailsGroupBox"));
        if (list && details && list->isVisible() && list->model()->rowCount() > 0) {
            dialog->grab().save(shotPath);
            look.shown = true;
            look.visibleRows = list->viewport()->height() / list->sizeHintForRow(0);
            look.horizontalScrollBar = list->horizontalScrollBar()->isVisible();
            look.columnsWidth = list->header()->length();
            look.listWidth = list->viewport()->width();
            look.listHeight = list->height();
            look.detailsHeight = details->height();
            QWidget *area = list->parentWidget();
            while (area && !qobject_cast<QScrollArea *>(area))
                area = area->parentWidget();
            look.pageScrolls = !area
                    || static_cast<QScrollArea *>(area)->verticalScrollBar()->isVisible();
            dialog->resize(dialog->width(), dialog->height() + 200);
            QCoreApplication::processEvents();
            look.listGrowth = list->height() - look.listHeight;
            look.detailsGrowth = details->height() - look.detailsHeight;
        }
        dialog->reject();
    });
    ICore::showOptionsDialog("E.MimeTypes");
    return look;
}

void tst_MainWindowShot::firstStartShowsWindowAndExitWritesState_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("theme");

    QTest::newRow("default") << QStringList() << "default";
    QTest::newRow("dark") << QStringList{"-theme", "dark"} << "dark";
}

void tst_MainWindowShot::firstStartShowsWindowAndExitWritesState()
{
    QFETCH(QStringList, options);
    QFETCH(QString, theme);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QString settingsPath = m_root.filePath("settings-" + name);
    const QString shotPath = m_root.filePath("mainwindow-" + name + ".png");
    QString settingsFile;
    QString themeId;
    QString baseStyleName;
    QSize windowSize;
    QSize shotSize;
    QStringList titles;
    bool modeSelectorShown = false;
    bool recentFilesShown = false;
    bool recentFilesEnabled = true;
    bool closedByExit = false;
    OutputPaneLook outputPane;
    MimePageLook mimePage;
    TestLib::PlaceholderLook locatorLook;
    const QString locatorShotPath = m_root.filePath("locator-" + name + ".png");
    FirstShowWatcher firstShow;
    QVariant navigationVersionOnDisk;
    TestLib::RegistryProbe::walks() = 0;

    const int exitCode = run(QStringList{"-settingspath", settingsPath} + options, [&] {
        settingsFile = PluginManager::settings()->fileName();
        firstShow.settingsFile = settingsFile;
        ICore::mainWindow()->installEventFilter(&firstShow);
        // Let the window lay itself out before the picture is taken.
        TestLib::afterStartUp(200, [&] {
            auto window = qobject_cast<QMainWindow *>(ICore::mainWindow());
            if (!window)
                return;
            windowSize = window->size();
            navigationVersionOnDisk
                    = QSettings(settingsFile, QSettings::IniFormat).value("Navigation/Version");
            themeId = Utils::globalTheme() ? Utils::globalTheme()->id() : QString();
            auto proxy = qobject_cast<QProxyStyle *>(QApplication::style());
            if (proxy && proxy->baseStyle())
                baseStyleName = proxy->baseStyle()->objectName();
            const QPixmap shot = window->grab();
            shotSize = shot.size();
            shot.save(shotPath);
            titles = menuTitles(window->menuBar());
            for (auto edit : window->findChildren<Utils::FancyLineEdit *>()) {
                if (edit->isVisible() && edit->placeholderText().startsWith("Type to locate")) {
                    locatorLook = TestLib::placeholderLook(edit);
                    locatorLook.picture.save(locatorShotPath);
                }
            }
            modeSelectorShown = ModeManager::isModeSelectorVisible();

            ActionContainer *recent
                = ActionManager::actionContainer("Vortane.Menu.File.RecentFiles");
            QMenu *fileMenu = ActionManager::actionContainer("Vortane.Menu.File")->menu();
            emit fileMenu->aboutToShow();
            recentFilesShown = recent->menu()->menuAction()->isVisible();
            recentFilesEnabled = recent->menu()->isEnabled();

            outputPane = lookAtOutputPane(m_root.filePath("outputpane-" + name + ".png"));
            mimePage = lookAtMimePage(m_root.filePath("mimetypes-" + name + ".png"));

            QObject::connect(ICore::instance(), &ICore::coreAboutToClose, qApp,
                             [&] { closedByExit = true; });
            ActionManager::command("Vortane.Exit")->action()->trigger();
            // The exit waits for the event loop; the window is still open here.
            if (!window->isVisible())
                closedByExit = false;
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });

    qInfo().noquote() << "Main window picture:" << shotPath;
    qInfo().noquote() << "Locator field picture:" << locatorShotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(themeId, theme);
    // The default theme keeps the style start-up chose, the dark one names it.
    QCOMPARE(baseStyleName, QString("fusion"));
    QCOMPARE(windowSize, QSize(1008, 700));
    QCOMPARE(shotSize, QSize(1008, 700));
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Build", "&Debug", "&Tools", "&Window",
                                    "&Help"}));
    QVERIFY(modeSelectorShown);
    QVERIFY(!locatorLook.picture.isNull());
    QVERIFY2(locatorLook.contrast() >= 60, qPrintable(locatorLook.describe()));
    QVERIFY(recentFilesShown);
    QVERIFY(!recentFilesEnabled);
    QVERIFY(closedByExit);
    // A first start changes its settings while reading them; they reach the
    // disk once the window is up, not in the turn before it shows.
    QVERIFY(!firstShow.settingsOnDiskAtShow);
    QCOMPARE(navigationVersionOnDisk.toInt(), 2);

    // Every look-up converts the metadata of all static plugins. Icons read
    // their files only when painted, so no walk comes from them (an icon read
    // when it is made walks up to four times). Left are six once-per-start
    // walks (the platform plugin's keys and instance, its theme, the style
    // keys, our plugin manager's list of static plugins, the accessibility
    // bridge) and, as this Qt caches no failed look-up, one accessibility
    // look-up per shown widget object of our own classes, once per class of
    // ours in its chain: 36 for the mode bar with its Start Debugging, Build
    // and Run buttons, the navigation side bar with
    // the Projects and Open Documents views, the editor area, the locator
    // field, the progress bar and the output pane buttons.
    QVERIFY2(firstShow.walksAtShow >= 0 && firstShow.walksAtShow <= 42,
             qPrintable(QString::number(firstShow.walksAtShow)));

    // The glyphs must stand out from the dark bar in either theme.
    QVERIFY2(outputPane.maximizeContrast >= 100,
             qPrintable(QString::number(outputPane.maximizeContrast)));
    QVERIFY2(outputPane.closeContrast >= 100,
             qPrintable(QString::number(outputPane.closeContrast)));
    QVERIFY(mimePage.shown);
    QVERIFY2(mimePage.visibleRows >= 4, qPrintable(QString::number(mimePage.visibleRows)));
    QVERIFY(!mimePage.horizontalScrollBar);
    QVERIFY2(mimePage.columnsWidth <= mimePage.listWidth,
             qPrintable(QString("columns %1, list %2").arg(mimePage.columnsWidth)
                        .arg(mimePage.listWidth)));
    // The empty details must not outgrow the list in the first size, and the
    // page must fit without a scroll bar of its own.
    QVERIFY(!mimePage.pageScrolls);
    QVERIFY2(mimePage.listHeight >= mimePage.detailsHeight * 6 / 5,
             qPrintable(QString("list %1, details %2").arg(mimePage.listHeight)
                        .arg(mimePage.detailsHeight)));
    QVERIFY2(mimePage.listGrowth >= 150 && mimePage.detailsGrowth == 0,
             qPrintable(QString("list %1, details %2").arg(mimePage.listGrowth)
                        .arg(mimePage.detailsGrowth)));

    QSettings settings(settingsFile, QSettings::IniFormat);
    for (const char *key : {"MainWindow/WindowGeometry", "MainWindow/WindowState",
                            "MainWindow/ModeSelectorVisible", "MainWindow/Color"}) {
        QVERIFY2(settings.contains(QLatin1String(key)), key);
    }
    QCOMPARE(settings.value("MainWindow/ModeSelectorVisible").toBool(), true);
    QCOMPARE(settings.value("MainWindow/Color").value<QColor>(), QColor(0x666666));
}

QTEST_APPLESS_MAIN(tst_MainWindowShot)

#include "tst_mainwindowshot.moc"
