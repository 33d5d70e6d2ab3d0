#include <utils/fancymainwindow.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace Utils;

static QWidget *makeView(const QString &name, const QString &title)
{
    auto view = new QTextEdit;
    view->setObjectName(name);
    view->setWindowTitle(title);
    return view;
}

// A window with the views "Alpha", "beta" and "Gamma"; Gamma starts floating.
static void populate(FancyMainWindow &window)
{
    window.setCentralWidget(new QLabel("central"));
    QDockWidget *alpha = window.createDockFor(makeView("alpha", "Alpha"));
    QDockWidget *beta = window.createDockFor(makeView("beta", "beta"));
    QDockWidget *gamma = window.createDockFor(makeView("gamma", "Gamma"));
    window.addDockWidget(Qt::LeftDockWidgetArea, alpha);
    window.addDockWidget(Qt::RightDockWidgetArea, beta);
    window.addDockWidget(Qt::BottomDockWidgetArea, gamma);
}

static bool showPopulated(FancyMainWindow &window)
{
    populate(window);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

static QDockWidget *dock(const FancyMainWindow &window, const QString &name)
{
    return window.findChild<QDockWidget *>(name + "DockWidget");
}

class tst_FancyMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void createDockFor();
    void titleBarCollapses();
    void titleBarOpensAfterHover();
    void saveRestoreRoundTrip();
    void restoreDefaults();
    void floatingDocksFollowWindow();
    void dockMenu();
    void titleBarCloseButton();
    void resetLayoutSignal();
};

void tst_FancyMainWindow::createDockFor()
{
    FancyMainWindow window;
    QWidget *view = makeView("log", "Log");
    QDockWidget *dockWidget = window.createDockFor(view);
    QVERIFY(dockWidget);
    QCOMPARE(dockWidget->objectName(), QString("logDockWidget"));
    QCOMPARE(dockWidget->windowTitle(), QString("Log"));
    QCOMPARE(dockWidget->widget(), view);
    QCOMPARE(dockWidget->features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                                         | QDockWidget::DockWidgetFloatable);
    QCOMPARE(dockWidget->property("DockWidgetActiveState"), QVariant(true));
    QCOMPARE(dockWidget->titleBarWidget()->property("managed_titlebar"), QVariant(1));
    QCOMPARE(window.dockWidgets(), QList<QDockWidget *>{dockWidget});
    QVERIFY(!window.createDockFor(nullptr));
}

void tst_FancyMainWindow::titleBarCollapses()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QVERIFY(window.autoHideTitleBars());

    QWidget *titleBar = dock(window, "alpha")->titleBarWidget();
    auto label = titleBar->findChild<QLabel *>();
    QCOMPARE(label->text(), QString("Alpha"));
    QCOMPARE(titleBar->sizeHint().height(), 0);
    QCOMPARE(titleBar->minimumSizeHint().height(), 0);
    QVERIFY(label->isHidden());

    // Switching auto-hide off shows every title bar's controls at once.
    QMenu menu;
    window.fillDockMenu(&menu);
    QAction *autoHide = menu.actions().at(menu.actions().size() - 3);
    autoHide->setChecked(false);
    QVERIFY(!window.autoHideTitleBars());
    QVERIFY(titleBar->sizeHint().height() > 0);
    QVERIFY(!label->isHidden());
    QVERIFY(!dock(window, "beta")->titleBarWidget()->findChild<QLabel *>()->isHidden());

    // A floating view always shows its controls.
    autoHide->setChecked(true);
    QCOMPARE(titleBar->sizeHint().height(), 0);
    dock(window, "alpha")->setFloating(true);
    QVERIFY(titleBar->sizeHint().height() > 0);
    dock(window, "alpha")->setFloating(false);
    QCOMPARE(titleBar->sizeHint().height(), 0);
}

void tst_FancyMainWindow::titleBarOpensAfterHover()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *alpha = dock(window, "alpha");
    QWidget *titleBar = alpha->titleBarWidget();
    const QPoint pos(5, 0);
    QCursor::setPos(alpha->mapToGlobal(pos));
    if (QCursor::pos() != alpha->mapToGlobal(pos))
        QSKIP("The platform does not move the cursor.");

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(alpha, &enter);
    QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(alpha->widget(), &move);
    QTest::qWait(200);
    QCOMPARE(titleBar->sizeHint().height(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(titleBar->sizeHint().height() > 0, 2000);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(alpha, &leave);
    QCOMPARE(titleBar->sizeHint().height(), 0);
}

void tst_FancyMainWindow::saveRestoreRoundTrip()
{
    QHash<QString, QVariant> saved;
    {
        FancyMainWindow window;
        QVERIFY(showPopulated(window));
        window.addDockWidget(Qt::TopDockWidgetArea, dock(window, "beta"));
        dock(window, "gamma")->setFloating(true);
        dock(window, "alpha")->close();
        window.fillDockMenu(new QMenu(&window));
        saved = window.saveSettings();
        QCOMPARE(saved.value("AutoHideTitleBars"), QVariant(true));
        QCOMPARE(saved.value("alphaDockWidget"), QVariant(false));
        QCOMPARE(saved.value("betaDockWidget"), QVariant(true));
        const QByteArray state = saved.value("State").toByteArray();
        QVERIFY(!window.restoreState(state, 1));
        QVERIFY(window.restoreState(state, 2));
    }
    saved.insert("AutoHideTitleBars", false);

    FancyMainWindow window;
    populate(window);
    window.restoreSettings(saved);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.dockWidgetArea(dock(window, "beta")), Qt::TopDockWidgetArea);
    QVERIFY(dock(window, "gamma")->isFloating());
    QVERIFY(dock(window, "gamma")->isVisible());
    QVERIFY(!dock(window, "alpha")->isVisible());
    QVERIFY(!window.autoHideTitleBars());
    // The state bytes also hold geometry, so only the recorded values are compared.
    QHash<QString, QVariant> resaved = window.saveSettings();
    resaved.remove("State");
    saved.remove("State");
    QCOMPARE(resaved, saved);
}

void tst_FancyMainWindow::restoreDefaults()
{
    FancyMainWindow window;
    populate(window);
    QMenu menu;
    window.fillDockMenu(&menu);
    menu.actions().at(menu.actions().size() - 3)->setChecked(false);
    window.restoreSettings({{"betaDockWidget", true}});
    QVERIFY(window.autoHideTitleBars());
    QCOMPARE(dock(window, "alpha")->property("DockWidgetActiveState"), QVariant(false));
    QCOMPARE(dock(window, "beta")->property("DockWidgetActiveState"), QVariant(true));
}

void tst_FancyMainWindow::floatingDocksFollowWindow()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *beta = dock(window, "beta");
    QDockWidget *gamma = dock(window, "gamma");
    beta->setFloating(true);
    gamma->setFloating(true);
    beta->close();

    window.hide();
    QVERIFY(!gamma->isVisible());
    QVERIFY(!beta->isVisible());
    QCOMPARE(gamma->property("DockWidgetActiveState"), QVariant(true));

    window.show();
    QVERIFY(gamma->isVisible());
    QVERIFY(!beta->isVisible());

    // Re-enabling the tracking records what is open now.
    window.setDockStateTracking(false);
    gamma->close();
    QCOMPARE(gamma->property("DockWidgetActiveState"), QVariant(true));
    window.setDockStateTracking(true);
    QCOMPARE(gamma->property("DockWidgetActiveState"), QVariant(false));
}

void tst_FancyMainWindow::dockMenu()
{
    FancyMainWindow window;
    populate(window);
    QDockWidget *managed = window.createDockFor(makeView("toolbar", "Toolbar"));
    managed->setProperty("managed_dockwidget", "ManagedDockWidget");
    window.addDockWidget(Qt::TopDockWidgetArea, managed);

    QMenu menu;
    window.fillDockMenu(&menu);
    QStringList texts;
    const QList<QAction *> actions = menu.actions();
    for (QAction *action : actions)
        texts << (action->isSeparator() ? QString("--") : action->text());
    QCOMPARE(texts, (QStringList{"Alpha", "beta", "Gamma", "--", "Automatically Hide View Title Bars",
                                 "--", "Reset to Default Layout"}));
    QCOMPARE(actions.at(3), window.firstMenuSeparator());
    QCOMPARE(actions.at(5), window.secondMenuSeparator());
    QCOMPARE(actions.at(6), window.resetLayoutAction());

    window.setDockActionsVisible(false);
    for (QAction *action : actions)
        QVERIFY(!action->isVisible());
}

void tst_FancyMainWindow::titleBarCloseButton()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *beta = dock(window, "beta");
    QVERIFY(beta->isVisible());
    const QList<QAbstractButton *> buttons
        = beta->titleBarWidget()->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->focusPolicy(), Qt::NoFocus);
    buttons.at(1)->click();
    QVERIFY(!beta->isVisible());
    QCOMPARE(beta->property("DockWidgetActiveState"), QVariant(false));
    buttons.at(0)->click();
    QVERIFY(dock(window, "alpha")->isVisible());
}

void tst_FancyMainWindow::resetLayoutSignal()
{
    FancyMainWindow window;
    QSignalSpy spy(&window, &FancyMainWindow::resetLayout);
    window.resetLayoutAction()->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(window.toolBarDockWidget(), nullptr);
    QDockWidget toolBarDock;
    window.setToolBarDockWidget(&toolBarDock);
    QCOMPARE(window.toolBarDockWidget(), &toolBarDock);
}

QTEST_MAIN(tst_FancyMainWindow)

#include "tst_fancymainwindow.moc"
