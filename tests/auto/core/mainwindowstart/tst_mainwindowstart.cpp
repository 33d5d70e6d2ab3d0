/*
 * Runs a main window through start, close and shutdown against a temporary ini file, once for each
 * row of a table. A row gives the settings to store beforehand and an optional override colour,
 * then the state expected on screen and the values expected in the settings afterwards. Two
 * helpers build the binary layout and geometry values from plain Qt widgets, so no byte arrays are
 * kept in the test.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/mainwindow.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/stylehelper.h>

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

// Each row starts a main window on its own settings file and closes it.
class tst_MainWindowStart : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name: the one ending in _data fills the table, then the other
    // runs once per row.
    void startAndClose_data();
    void startAndClose();
};

// Shared by the saved layout and the window under test, because QMainWindow matches docks to a
// saved state by object name.
static const char kDockName[] = "TestDock";

// The layout of a window whose test dock stands in the right dock area.
static QByteArray rightDockState()
{
    QMainWindow window;
    auto dock = new QDockWidget;
    dock->setObjectName(kDockName);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    return window.saveState();
}

static QByteArray geometryOfSize(const QSize &size)
{
    QWidget widget;
    widget.resize(size);
    return widget.saveGeometry();
}

void tst_MainWindowStart::startAndClose_data()
{
    QTest::addColumn<QVariantMap>("stored");
    // An invalid colour means that no override is set.
    QTest::addColumn<QColor>("override");
    QTest::addColumn<QColor>("requestedColor");
    QTest::addColumn<bool>("selectorVisible");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dockArea");
    // An invalid colour means that the settings hold no colour at the end.
    QTest::addColumn<QColor>("writtenColor");
    QTest::addColumn<bool>("closed");

    const QColor grey(0x666666);
    const QColor stored(0x123456);
    const int left = Qt::LeftDockWidgetArea;
    QTest::newRow("first start") << QVariantMap() << QColor() << grey << true
                                 << QSize(1008, 700) << left << grey << true;
    // Each stored value differs from what the first row expects, such as 640x480 against 1008x700,
    // so a value that is ignored on start fails the row.
    QTest::newRow("stored layout")
        << QVariantMap{{"Color", stored},
                       {"ModeSelectorVisible", false},
                       {"WindowGeometry", geometryOfSize(QSize(640, 480))},
                       {"WindowState", rightDockState()}}
        << QColor() << stored << false << QSize(640, 480) << int(Qt::RightDockWidgetArea)
        << stored << true;
    QTest::newRow("unusable geometry")
        << QVariantMap{{"WindowGeometry", QByteArray("not a geometry")}} << QColor() << grey
        << true << QSize(1008, 700) << left << grey << true;
    // A value that is no colour counts as none, and is not written back.
    QTest::newRow("unusable colour")
        << QVariantMap{{"Color", QString("no colour")}} << QColor() << grey << true
        << QSize(1008, 700) << left << grey << true;
    // The colour in use is the override's, so the stored one is kept.
    QTest::newRow("override colour")
        << QVariantMap{{"Color", stored}} << QColor(Qt::red) << QColor(Qt::red) << true
        << QSize(1008, 700) << left << stored << true;
    // The event loop can end without a close (when tests finish): shutting
    // down still hides the window, and nothing of the window is written.
    QTest::newRow("shut down without closing") << QVariantMap() << QColor() << grey << true
                                               << QSize(1008, 700) << left << QColor() << false;
}

void tst_MainWindowStart::startAndClose()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QColor, override);
    QFETCH(QColor, requestedColor);
    QFETCH(bool, selectorVisible);
    QFETCH(QSize, size);
    QFETCH(int, dockArea);
    QFETCH(QColor, writtenColor);
    QFETCH(bool, closed);

    // Declared first and so destroyed last, which keeps the directory in place while the objects
    // below exist.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PluginManager manager;
    auto settings = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
    // Filled before the window is created, so that its start finds the values; "Color" becomes
    // "MainWindow/Color".
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings->setValue("MainWindow/" + it.key(), it.value());
    PluginManager::setSettings(settings);
    PluginManager::setGlobalSettings(new QSettings(dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
    ActionManager actionManager;
    auto window = std::make_unique<Internal::MainWindow>();
    if (override.isValid())
        window->setOverrideColor(override);
    // Added before the start because restoring a state can only place docks that already exist.
    // Left is where it stays unless a stored layout moves it.
    auto dock = new QDockWidget(window.get());
    dock->setObjectName(kDockName);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    QString error;
    QVERIFY(window->init(&error));
    window->extensionsInitialized();
    // The window is still hidden when extensionsInitialized() returns; QTRY_VERIFY runs the event
    // loop until it shows or the wait times out.
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(window->isVisible());

    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), requestedColor);
    QCOMPARE(ModeManager::isModeSelectorVisible(), selectorVisible);
    QCOMPARE(ActionManager::command("Vortane.ToggleModeSelector")->action()->isChecked(),
             selectorVisible);
    QCOMPARE(window->size(), size);
    QCOMPARE(int(window->dockWidgetArea(dock)), dockArea);

    if (closed)
        QVERIFY(window->close());
    QCOMPARE(settings->value("MainWindow/Color").value<QColor>(), writtenColor);
    QCOMPARE(settings->contains("MainWindow/ModeSelectorVisible"), closed);
    // The fallback is the opposite of the visible state, so a missing key cannot pass for a
    // written one. In the row without a close, the selector is visible and the key is absent, so
    // the read gives false.
    QCOMPARE(settings->value("MainWindow/ModeSelectorVisible", !selectorVisible).toBool(),
             closed ? selectorVisible : !selectorVisible);
    // Without a close, the window is still visible up to this call.
    window->aboutToShutdown();
    QVERIFY(!window->isVisible());
    // Deletes the dock too, as a child of the window, while both managers still exist.
    window.reset();
}

// Provides the application object that must exist before the helpers or the test create a widget.
QTEST_MAIN(tst_MainWindowStart)

#include "tst_mainwindowstart.moc"
