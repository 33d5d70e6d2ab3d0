/*
 * Checks how StatusBarManager spreads pooled StatusBarWidget objects over four numbered places in
 * a main window's status bar, and how the width of the left part survives saving and resizing. The
 * plugin manager, the settings file and ICore are set up once for the run, while init() builds a
 * new window and manager before each test. Tests feed widgets in through addStatusBarWidget() and
 * then read back parents, layouts and splitter sizes. cleanup() empties the pool before it
 * destroys the window.
 */
#include <core/icore.h>
#include <core/statusbarmanager.h>
#include <core/statusbarwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

class tst_StatusBarManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void widgetsGoToTheirPlace_data();
    void widgetsGoToTheirPlace();
    void widgetsOfOnePlaceKeepPoolOrder();
    void removedWidgetStaysInPlace();
    void leftSplitWidthRoundTrip();
    void resizeKeepsLeftWidth();
    void placesLayout();

private:
    StatusBarWidget *addStatusBarWidget(int position, const QString &text);
    void showWindow(int width);

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ICore> m_core;
    std::unique_ptr<QMainWindow> m_window;
    // Not deleted here. It is replaced together with m_window, so use it only while that window
    // lives.
    StatusBarManager *m_manager = nullptr;
    // Widgets that cleanup() still has to unpool and delete. A test that deletes one itself must
    // take it off this list first.
    QList<StatusBarWidget *> m_pooled;
};

void tst_StatusBarManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // Installed before ICore is built, and kept in the temporary folder so that the run does not
    // touch the user's configuration.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_core.reset(new ICore(nullptr));
}

void tst_StatusBarManager::init()
{
    // Removing the group also drops StatusBar/LeftSplitWidth, so a width saved by one test cannot
    // reach the next.
    ICore::settings()->remove("StatusBar");
    m_window.reset(new QMainWindow);
    m_window->setCentralWidget(new QWidget);
    m_manager = new StatusBarManager(m_window->statusBar(), m_window.get());
    m_manager->init();
}

void tst_StatusBarManager::cleanup()
{
    for (StatusBarWidget *w : qAsConst(m_pooled)) {
        // Leaves the pool before it is deleted, so the pool holds no dangling pointer.
        PluginManager::removeObject(w);
        delete w;
    }
    m_pooled.clear();
    // The label dies with its StatusBarWidget, so the window goes last, when the labels have
    // already left its widget tree.
    m_window.reset();
}

void tst_StatusBarManager::cleanupTestCase()
{
    m_core.reset();
    m_pluginManager.reset();
}

StatusBarWidget *tst_StatusBarManager::addStatusBarWidget(int position, const QString &text)
{
    auto w = new StatusBarWidget;
    w->setWidget(new QLabel(text));
    w->setPosition(position);
    m_pooled.append(w);
    // Widget and position must be set by now: widgetsGoToTheirPlace() expects the label in its
    // place as soon as this returns.
    PluginManager::addObject(w);
    return w;
}

void tst_StatusBarManager::showWindow(int width)
{
    m_window->resize(width, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_StatusBarManager::widgetsGoToTheirPlace_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("insideSplitter");

    // Places 0 to 2 lie inside the splitter; place 3 is in the status bar but outside the
    // splitter.
    QTest::newRow("left") << 0 << true;
    QTest::newRow("first-middle") << 1 << true;
    QTest::newRow("second-middle") << 2 << true;
    QTest::newRow("right-corner") << 3 << false;
}

void tst_StatusBarManager::widgetsGoToTheirPlace()
{
    QFETCH(int, position);
    QFETCH(bool, insideSplitter);

    StatusBarWidget *w = addStatusBarWidget(position, "item");
    QWidget *place = m_manager->place(position);
    QVERIFY(place);
    QCOMPARE(w->widget()->parentWidget(), place);
    QCOMPARE(m_manager->splitter()->isAncestorOf(place), insideSplitter);
    QVERIFY(m_window->statusBar()->isAncestorOf(place));
}

void tst_StatusBarManager::widgetsOfOnePlaceKeepPoolOrder()
{
    StatusBarWidget *first = addStatusBarWidget(1, "first");
    StatusBarWidget *second = addStatusBarWidget(1, "second");
    QLayout *layout = m_manager->place(1)->layout();
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0)->widget(), first->widget());
    QCOMPARE(layout->itemAt(1)->widget(), second->widget());

    // The order in the layout says nothing about pixels, so the window is shown before positions
    // are compared.
    showWindow(800);
    QVERIFY(first->widget()->mapTo(m_window.get(), QPoint()).x()
            < second->widget()->mapTo(m_window.get(), QPoint()).x());
    // Both middle places sit at the left end of the right part.
    QVERIFY(m_manager->place(2)->geometry().right() < m_manager->splitter()->width() / 2);
}

void tst_StatusBarManager::removedWidgetStaysInPlace()
{
    StatusBarWidget *w = addStatusBarWidget(2, "stays");
    QPointer<QWidget> label = w->widget();
    PluginManager::removeObject(w);
    // Deleted below by the test itself; left in the list, it would be deleted again by cleanup().
    m_pooled.removeOne(w);
    QCOMPARE(label->parentWidget(), m_manager->place(2));

    delete w;
    QVERIFY(!label);
}

void tst_StatusBarManager::leftSplitWidthRoundTrip()
{
    addStatusBarWidget(0, "a rather wide text on the left");
    showWindow(800);

    // init() removed the saved width, so the left part falls back to the size hint of place 0.
    m_manager->restoreSettings();
    QCOMPARE(m_manager->splitter()->sizes().value(0), m_manager->place(0)->sizeHint().width());

    m_manager->splitter()->setSizes({230, 500});
    // The splitter may adjust the requested 230 and 500 to its real width, so the later
    // comparisons use what it settled on.
    const int saved = m_manager->splitter()->sizes().value(0);
    ICore::saveSettings();
    QCOMPARE(ICore::settings()->value("StatusBar/LeftSplitWidth").toInt(), saved);

    // The next start gets the width back.
    m_window.reset(new QMainWindow);
    m_window->setCentralWidget(new QWidget);
    m_manager = new StatusBarManager(m_window->statusBar(), m_window.get());
    m_manager->init();
    showWindow(800);
    m_manager->restoreSettings();
    QCOMPARE(m_manager->splitter()->sizes().value(0), saved);
}

void tst_StatusBarManager::resizeKeepsLeftWidth()
{
    showWindow(800);
    const QList<int> initial = m_manager->splitter()->sizes();
    // Keeps the sum unchanged so the splitter has nothing to scale: sizes of 300 and 490 would
    // become 200 and 590.
    m_manager->splitter()->setSizes({200, initial.value(0) + initial.value(1) - 200});
    QCOMPARE(m_manager->splitter()->sizes().value(0), 200);

    m_window->resize(120, 300);
    // The layout follows the resize through events, hence the polling.
    QTRY_VERIFY(m_manager->splitter()->width() < 200);
    const QList<int> narrow = m_manager->splitter()->sizes();
    QCOMPARE(narrow.value(1), 0);
    QVERIFY(narrow.value(0) >= m_manager->splitter()->width() - 1);

    m_window->resize(900, 300);
    QTRY_VERIFY(m_manager->splitter()->width() > 600);
    const QList<int> wide = m_manager->splitter()->sizes();
    // Growing does not bring the 200 back: the left part keeps its narrow width and the right part
    // takes the gain. With under 200 on the left and over 600 in total, more than 400 remains.
    QCOMPARE(wide.value(0), narrow.value(0));
    QVERIFY(wide.value(1) > 400);
}

void tst_StatusBarManager::placesLayout()
{
    addStatusBarWidget(3, "corner");
    showWindow(800);
    QSplitter *splitter = m_manager->splitter();
    // The right corner comes after the splitter, at the right end.
    QVERIFY(m_manager->place(3)->geometry().left() >= splitter->geometry().right());
    QVERIFY(!splitter->childrenCollapsible());
    QCOMPARE(m_manager->place(0)->layout()->contentsMargins(), QMargins(0, 0, 3, 0));
    QCOMPARE(m_manager->place(1)->layout()->contentsMargins(), QMargins());
    const QSizePolicy middle = m_manager->place(1)->parentWidget()->sizePolicy();
    // With Ignored, the splitter takes no minimum from the contents, which lets the right part
    // shrink to 0 in resizeKeepsLeftWidth().
    QCOMPARE(middle.horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(middle.verticalPolicy(), QSizePolicy::Fixed);
}

QTEST_MAIN(tst_StatusBarManager)

#include "tst_statusbarmanager.moc"
