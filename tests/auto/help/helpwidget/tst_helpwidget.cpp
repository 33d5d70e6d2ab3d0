// The help widget in its three styles: what each style builds, which commands
// it registers for its context, and that it leaves none behind.

#include <auto/help/helpwidgetenvironment.h>
#include <core/actionmanager/command_p.h>
#include <help/helpplugin.h>
#include <help/helpviewer.h>
#include <help/helpwidget.h>
#include <help/localhelpmanager.h>
#include <help/qhelpengine.h>

#include <core/sidebar.h>

#include <testlib/requiretool.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace Help::Internal;

// Lets the style be a column of test data, which is stored in a QVariant.
Q_DECLARE_METATYPE(HelpWidget::Style)

namespace {

// What all three styles must register for their context. destroyedWidgetsLeaveNoActions() uses the
// same list to check that the commands are gone.
const char *const commonCommands[] = {
    "Help.Home", "Help.Previous", "Help.Next", "Help.AddBookmark", "Vortane.Print",
    "Vortane.Copy", "TextEditor.IncreaseFontSize", "TextEditor.DecreaseFontSize",
    "TextEditor.ResetFontSize",
};

// The window case leaves the switch and shares the final return, so the function returns a context
// for any value.
Core::Context contextFor(HelpWidget::Style style)
{
    switch (style) {
    case HelpWidget::ModeStyle:
        return Core::Context("Help Mode");
    case HelpWidget::SideBarStyle:
        return Core::Context("Help Sidebar");
    case HelpWidget::WindowStyle:
        break;
    }
    return Core::Context("Help.ExternalWindow");
}

// Whether a live action of the command belongs to the context.
bool registeredFor(const char *id, const Core::Context &context)
{
    // The contexts can be read from the internal class alone, hence the cast. An unknown id gives
    // null, which stays null through the cast and counts as not registered. Just the first id of
    // the context is looked up.
    auto command = static_cast<Core::Internal::Action *>(Core::ActionManager::command(id));
    return command && command->registeredContexts().contains(context.at(0));
}

// The text must match exactly, and the first match wins. An action that changes its text with its
// state, like the side bar's toggle, has to be looked up by the text it has at that moment.
QAction *actionNamed(const QWidget *widget, const QString &text)
{
    for (QAction *action : widget->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The close button is the one tool button of an action without text.
QToolButton *closeToolButton(const QWidget *widget)
{
    for (QToolButton *button : widget->findChildren<QToolButton *>()) {
        // Tool buttons need not have a default action, so it is checked before its text is read.
        if (button->defaultAction() && button->defaultAction()->text().isEmpty())
            return button;
    }
    return nullptr;
}

// Recognized by its model: the filter boxes of all widgets show the one model of LocalHelpManager,
// which no other combo box here is expected to use.
QComboBox *filterComboBox(const QWidget *widget)
{
    for (QComboBox *box : widget->findChildren<QComboBox *>()) {
        if (box->model() == LocalHelpManager::filterModel())
            return box;
    }
    return nullptr;
}

} // namespace

// The functions share one help environment and one set of registered commands. Each function
// therefore lets its widgets go before it returns: a widget left alive would keep its commands
// registered and upset the later checks for absent ones.
class tst_HelpWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // First: the window numbers count from the process's first window.
    void windowContexts();
    void styles_data();
    void styles();
    void sideBarToggle_data();
    void sideBarToggle();
    void filterComboBoxesFollow();
    void closeButton_data();
    void closeButton();
    void historyOfOtherViewer();
    void fontSizeActions();
    void windowTitle_data();
    void windowTitle();
    void destroyedWidgetsLeaveNoActions();
    void withoutAdvancedMenu();

private:
    HelpWidgetEnvironment m_environment;
};

void tst_HelpWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    QVERIFY2(m_environment.setUp(&error), qPrintable(error));
}

void tst_HelpWidget::cleanupTestCase()
{
    m_environment.tearDown();
}

void tst_HelpWidget::init()
{
    // The setting is global and closeButton() changes it, so every function and data row starts
    // from the same value.
    LocalHelpManager::setReturnOnClose(false);
}

void tst_HelpWidget::windowContexts()
{
    // Two windows of one context would share their commands' entries.
    auto first = std::make_unique<HelpWidget>(Core::Context("Test.First"),
                                              HelpWidget::WindowStyle);
    // Both windows must be alive together, or the check could not tell separate contexts from one
    // that is used again.
    auto second = std::make_unique<HelpWidget>(Core::Context("Test.Second"),
                                               HelpWidget::WindowStyle);

    // Each window registers its full-screen action for its own context.
    QVERIFY(registeredFor("Vortane.ToggleFullScreen", Core::Context("Help.Window.1")));
    // The numbered contexts do not come from the ones passed to the constructors, which are
    // "Test.First" and "Test.Second" here.
    QVERIFY(registeredFor("Vortane.ToggleFullScreen", Core::Context("Help.Window.2")));
    // Two windows take exactly two numbers. A third entry would mean that a number was used up
    // elsewhere.
    QVERIFY(!registeredFor("Vortane.ToggleFullScreen", Core::Context("Help.Window.3")));
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    // Closing a help window deletes it, but must not count as closing the application's last
    // window.
    QVERIFY(!first->testAttribute(Qt::WA_QuitOnClose));
}

void tst_HelpWidget::styles_data()
{
    QTest::addColumn<HelpWidget::Style>("style");
    QTest::addColumn<bool>("sideBar");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<bool>("close");
    // The Help mode starts without a page, since its pages are added from outside. The other two
    // styles bring a viewer of their own.
    QTest::addColumn<int>("viewers");
    QTest::addColumn<QStringList>("ownCommands");
    // Commands that must not be registered for the context. They may still exist for another one.
    QTest::addColumn<QStringList>("absentCommands");
    QTest::addColumn<QString>("settingsKey");

    QTest::newRow("mode") << HelpWidget::ModeStyle << true << true << true << 0
                          << QStringList{"Vortane.ToggleSidebar", "Help.Contents", "Help.Index",
                                         "Help.OpenPages"}
                          << QStringList{"Help.Context"} << "Help/ModeSideBar";
    QTest::newRow("side-bar") << HelpWidget::SideBarStyle << false << false << true << 1
                              << QStringList{"Help.Context"}
                              << QStringList{"Vortane.ToggleSidebar", "Help.Contents",
                                             "Help.Index", "Help.OpenPages"}
                              << QString();
    QTest::newRow("window") << HelpWidget::WindowStyle << true << true << false << 1
                            << QStringList{"Vortane.ToggleSidebar", "Help.Context",
                                           "Help.Contents", "Help.Index"}
                            << QStringList{"Help.OpenPages"} << "Help/WindowSideBar";
}

void tst_HelpWidget::styles()
{
    QFETCH(HelpWidget::Style, style);
    QFETCH(bool, sideBar);
    QFETCH(bool, filter);
    QFETCH(bool, close);
    QFETCH(int, viewers);
    QFETCH(QStringList, ownCommands);
    QFETCH(QStringList, absentCommands);
    QFETCH(QString, settingsKey);

    // The widget is destroyed at the end of the row and takes its registrations with it, so the
    // next row's absent commands are not found by accident.
    const Core::Context context = contextFor(style);
    HelpWidget widget(context, style);

    QCOMPARE(widget.findChild<Core::SideBar *>() != nullptr, sideBar);
    QCOMPARE(filterComboBox(&widget) != nullptr, filter);
    QCOMPARE(closeToolButton(&widget) != nullptr, close);
    QCOMPARE(widget.viewerCount(), viewers);
    QCOMPARE(widget.currentViewer() != nullptr, viewers > 0);

    for (const char *id : commonCommands)
        QVERIFY2(registeredFor(id, context), id);
    for (const QString &id : qAsConst(ownCommands))
        QVERIFY2(registeredFor(id.toLatin1().constData(), context), qPrintable(id));
    for (const QString &id : qAsConst(absentCommands))
        QVERIFY2(!registeredFor(id.toLatin1().constData(), context), qPrintable(id));

    // The side bar style has no side bar whose settings could be stored, so asking for the key
    // trips a soft assert and returns an empty string. The message has to be announced before the
    // call, and the test fails if it does not come.
    if (settingsKey.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"false\""));
    QCOMPARE(widget.sideBarSettingsKey(), settingsKey);
}

void tst_HelpWidget::sideBarToggle_data()
{
    QTest::addColumn<HelpWidget::Style>("style");
    QTest::addColumn<bool>("shown");

    // The two styles start in opposite states, so between them the rows cover both hiding and
    // showing.
    QTest::newRow("mode") << HelpWidget::ModeStyle << true;
    QTest::newRow("window") << HelpWidget::WindowStyle << false;
}

void tst_HelpWidget::sideBarToggle()
{
    QFETCH(HelpWidget::Style, style);
    QFETCH(bool, shown);

    HelpWidget widget(contextFor(style), style);
    auto sideBar = widget.findChild<Core::SideBar *>();
    QVERIFY(sideBar);
    // The text names what a click would do. Finding the action this way also checks that its text
    // fits the initial state.
    QAction *toggle = actionNamed(&widget, shown ? "Hide Sidebar" : "Show Sidebar");
    QVERIFY(toggle);
    QCOMPARE(toggle->isChecked(), shown);
    // The widget is never shown, so isVisible() would be false throughout. isVisibleTo() tells
    // whether the side bar would appear if its widget were shown.
    QCOMPARE(sideBar->isVisibleTo(&widget), shown);

    toggle->trigger();
    QCOMPARE(sideBar->isVisibleTo(&widget), !shown);
    // The same action is kept, and its text turns round with the state.
    QCOMPARE(toggle->text(), QString(shown ? "Show Sidebar" : "Hide Sidebar"));
    // Only the window has a button for it.
    bool hasButton = false;
    for (const QToolButton *button : widget.findChildren<QToolButton *>())
        hasButton = hasButton || button->defaultAction() == toggle;
    QCOMPARE(hasButton, style == HelpWidget::WindowStyle);
}

void tst_HelpWidget::filterComboBoxesFollow()
{
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    QVERIFY(engine.addCustomFilter("First", {}));
    QVERIFY(engine.addCustomFilter("Second", {}));
    // The model does not follow the engine by itself. Without the rebuild the new filters would be
    // missing from the boxes.
    LocalHelpManager::rebuildFilterModel();
    LocalHelpManager::setFilterIndex(0);

    HelpWidget mode(contextFor(HelpWidget::ModeStyle), HelpWidget::ModeStyle);
    HelpWidget window(contextFor(HelpWidget::WindowStyle), HelpWidget::WindowStyle);
    QComboBox *modeBox = filterComboBox(&mode);
    QComboBox *windowBox = filterComboBox(&window);
    QVERIFY(modeBox && windowBox);
    QCOMPARE(modeBox->currentText(), QString("First"));

    // A key press takes the route of a real user's choice, for which the box emits activated().
    // Setting the index from code would not do that.
    QTest::keyClick(modeBox, Qt::Key_Down);
    QCOMPARE(modeBox->currentText(), QString("Second"));
    // One step down moves the index from 0 to 1. The choice has to reach the shared index, the
    // engine and the other widget's box, none of which the test touches itself.
    QCOMPARE(LocalHelpManager::filterIndex(), 1);
    QCOMPARE(engine.currentFilter(), QString("Second"));
    QCOMPARE(windowBox->currentText(), QString("Second"));

    // The engine and the model outlive this function, so the filters are taken out again and the
    // model is rebuilt to match.
    QVERIFY(engine.removeCustomFilter("First"));
    QVERIFY(engine.removeCustomFilter("Second"));
    LocalHelpManager::rebuildFilterModel();
}

void tst_HelpWidget::closeButton_data()
{
    QTest::addColumn<bool>("returnOnClose");
    QTest::addColumn<int>("viewers");
    QTest::addColumn<bool>("enabled");

    // The button works if there is more than one page to close, or if closing the last one returns
    // from the help. Just the row with one page and no return leaves it disabled.
    QTest::newRow("one-page") << false << 1 << false;
    QTest::newRow("one-page-return") << true << 1 << true;
    QTest::newRow("two-pages") << false << 2 << true;
    QTest::newRow("two-pages-return") << true << 2 << true;
}

void tst_HelpWidget::closeButton()
{
    QFETCH(bool, returnOnClose);
    QFETCH(int, viewers);
    QFETCH(bool, enabled);

    // This style starts without viewers, so the loop below decides the exact number of pages.
    HelpWidget widget(contextFor(HelpWidget::ModeStyle), HelpWidget::ModeStyle);
    // The plugin makes this connection.
    connect(LocalHelpManager::instance(), &LocalHelpManager::returnOnCloseChanged,
            &widget, &HelpWidget::updateCloseButton);
    for (int i = 0; i < viewers; ++i)
        widget.addViewer(HelpPlugin::createHelpViewer(0));
    QToolButton *button = closeToolButton(&widget);
    QVERIFY(button);

    LocalHelpManager::setReturnOnClose(returnOnClose);
    QCOMPARE(button->isEnabled(), enabled);
    // Turned to the other value, the button has to follow without any change to the pages. With
    // one page, false then true takes it from disabled to enabled. With two pages it stays enabled
    // both times.
    LocalHelpManager::setReturnOnClose(!returnOnClose);
    QCOMPARE(button->isEnabled(), !returnOnClose || viewers > 1);

    QSignalSpy clicked(&widget, &HelpWidget::closeButtonClicked);
    // A click on a disabled button does nothing, so the setting is switched on first to make the
    // signal possible in every row.
    LocalHelpManager::setReturnOnClose(true);
    button->click();
    QCOMPARE(clicked.count(), 1);

    // Taking a page away updates the button too.
    LocalHelpManager::setReturnOnClose(false);
    // Fetched before the removal, as the index no longer leads to the viewer afterwards. Removing
    // does not delete the viewer, which then belongs to the test.
    std::unique_ptr<HelpViewer> removed(widget.viewerAt(viewers - 1));
    widget.removeViewerAt(viewers - 1);
    // From two pages one is left, from one page none. With the setting off, neither is enough to
    // enable the button.
    QCOMPARE(button->isEnabled(), viewers - 1 > 1);
}

void tst_HelpWidget::historyOfOtherViewer()
{
    HelpWidget widget(contextFor(HelpWidget::ModeStyle), HelpWidget::ModeStyle);
    // Neither viewer has a history yet, so the Back action starts out disabled.
    HelpViewer *hidden = HelpPlugin::createHelpViewer(0);
    HelpViewer *shown = HelpPlugin::createHelpViewer(0);
    widget.addViewer(hidden);
    widget.addViewer(shown);
    widget.setCurrentViewer(shown);
    QAction *back = actionNamed(&widget, "Back");
    QVERIFY(back);
    QVERIFY(!back->isEnabled());

    QSignalSpy sources(&widget, &HelpWidget::sourceChanged);
    hidden->setSource(QUrl(HelpFixture::url("index.html")));
    hidden->setSource(QUrl(HelpFixture::url("a.html")));
    QVERIFY(hidden->isBackwardAvailable());
    // The hidden viewer can go back now, but the action and the widget's source signal follow the
    // current viewer alone.
    QVERIFY(!back->isEnabled());
    QCOMPARE(sources.count(), 0);

    shown->setSource(QUrl(HelpFixture::url("index.html")));
    shown->setSource(QUrl(HelpFixture::url("a.html")));
    QVERIFY(back->isEnabled());
    // One signal for each of the two pages loaded in the shown viewer. The two loaded in the
    // hidden one added nothing.
    QCOMPARE(sources.count(), 2);
    QCOMPARE(sources.last().at(0).toUrl(), QUrl(HelpFixture::url("a.html")));

    // After the switch the action reflects the history that the hidden viewer built up in the
    // background.
    widget.setCurrentViewer(hidden);
    QVERIFY(back->isEnabled());
    QCOMPARE(sources.last().at(0).toUrl(), QUrl(HelpFixture::url("a.html")));
}

void tst_HelpWidget::fontSizeActions()
{
    // The side bar style has a viewer from the start, so the actions have something to act on.
    HelpWidget widget(contextFor(HelpWidget::SideBarStyle), HelpWidget::SideBarStyle);
    HelpViewer *viewer = widget.currentViewer();
    QAction *increase = actionNamed(&widget, "Increase Font Size");
    QAction *decrease = actionNamed(&widget, "Decrease Font Size");
    QAction *reset = actionNamed(&widget, "Reset Font Size");
    QVERIFY(increase && decrease && reset);

    increase->trigger();
    increase->trigger();
    // A step is worth 1 and normal size is 0: two increases give 2, one decrease gives 1, and the
    // reset returns to 0 from there.
    QCOMPARE(viewer->scale(), 2.0);
    decrease->trigger();
    QCOMPARE(viewer->scale(), 1.0);
    reset->trigger();
    QCOMPARE(viewer->scale(), 0.0);

    // The commands sit in the advanced edit menu.
    const QMenu *advanced = Core::ActionManager::actionContainer("Vortane.Menu.Edit.Advanced")
                                ->menu();
    // The menu holds the command's own action, not the one that the widget registered, so the
    // command is asked for it.
    QVERIFY(advanced->actions().contains(
        Core::ActionManager::command("TextEditor.IncreaseFontSize")->action()));
}

void tst_HelpWidget::windowTitle_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");

    QTest::newRow("titled") << HelpFixture::url("index.html") << "Help - Index Page";
    QTest::newRow("untitled") << QString() << "Help";
    // A page's title is shown as typed, "[*]" too, which a window title would
    // take for its modified mark.
    QTest::newRow("marks-in-title")
            << "<html><head><title>&lt;b&gt;x&lt;/b&gt; [*] &amp; \"\u00e9\" [*][*]</title>"
               "</head><body/></html>"
            << QString::fromUtf8("Help - <b>x</b> [*] & \"\u00e9\" [*][*]");
}

void tst_HelpWidget::windowTitle()
{
    QFETCH(QString, page);
    QFETCH(QString, title);

    HelpWidget window(contextFor(HelpWidget::WindowStyle), HelpWidget::WindowStyle);
    // Creates the native window without showing it. Otherwise windowHandle() would be null below.
    window.winId();
    // Gives the window a title from a page first. The row without a title then also shows that the
    // old page's title goes away, leaving plain "Help".
    window.setSource(QUrl(HelpFixture::url("a.html")));
    HelpViewer *viewer = window.currentViewer();
    if (page.isEmpty()) {
        // A page without a title element.
        viewer->setHtml("<html><body><p>no title</p></body></html>");
        // Emitted by hand so that the window reads the viewer's title again after the HTML was set
        // directly.
        emit viewer->titleChanged();
    } else if (page.startsWith("<html>")) {
        viewer->setHtml(page);
        emit viewer->titleChanged();
    } else {
        window.setSource(QUrl(page));
    }
    // What the window system is given to show.
    QVERIFY(window.windowHandle());
    // Qt shows two "[*]" in a row as one and drops a single one, so the widget has to double those
    // of a page: one becomes two, and two become four. windowTitle() would return the doubled
    // text, hence the look at the native window.
    QCOMPARE(window.windowHandle()->title(), title);
}

void tst_HelpWidget::destroyedWidgetsLeaveNoActions()
{
    // On the heap because the window deletes itself when closed. The guarded pointer turns null at
    // that moment, which is how the test notices.
    QPointer<HelpWidget> window = new HelpWidget(contextFor(HelpWidget::WindowStyle),
                                                 HelpWidget::WindowStyle);
    auto sideBar = std::make_unique<HelpWidget>(contextFor(HelpWidget::SideBarStyle),
                                                HelpWidget::SideBarStyle);
    window->setSource(QUrl(HelpFixture::url("a.html")));
    // Makes sure that the commands were there at all, so that their absence at the end means
    // something.
    QVERIFY(registeredFor("Help.Context", contextFor(HelpWidget::WindowStyle)));

    // "Go to Help Mode" hands the page on and closes the window for good.
    QSignalSpy openHelpMode(window.data(), &HelpWidget::openHelpMode);
    QAction *goToHelpMode = actionNamed(window, "Go to Help Mode");
    QVERIFY(goToHelpMode);
    goToHelpMode->trigger();
    QCOMPARE(openHelpMode.count(), 1);
    QCOMPARE(openHelpMode.at(0).at(0).toUrl(), QUrl(HelpFixture::url("a.html")));
    // Closing merely schedules the deletion, and no event loop runs here that would carry it out.
    // Such events are delivered when asked for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    // The side bar's widget registered the common commands as well. It has to go before the check,
    // or they would rightly still exist.
    sideBar.reset();

    // A command that kept an entry of a deleted action would still exist.
    QStringList ids{"Vortane.ToggleSidebar", "Help.Context", "Help.Contents", "Help.Index"};
    for (const char *id : commonCommands)
        ids.append(QLatin1String(id));
    // No context is given here: the command itself must be gone, which also requires that the
    // widgets of earlier tests left nothing behind.
    for (const QString &id : qAsConst(ids))
        QVERIFY2(!Core::ActionManager::command(id.toLatin1().constData()), qPrintable(id));
}

// A shell without the advanced edit menu: the widget reports it, goes
// without font size commands and still shows pages.
void tst_HelpWidget::withoutAdvancedMenu()
{
    // Comes before the menu is deleted, so a skipped run leaves the shell as it was.
    if (!qEnvironmentVariableIsEmpty("ORB_FATAL_ASSERTS"))
        QSKIP("The missing menu is reported by a soft assert, fatal here.");
    delete Core::ActionManager::actionContainer("Vortane.Menu.Edit.Advanced");
    QVERIFY(!Core::ActionManager::actionContainer("Vortane.Menu.Edit.Advanced"));
    // Puts the menu and its font group back however the function ends, also when a check fails and
    // returns early. Being declared before the widget, the guard runs after the widget is
    // destroyed.
    auto restore = qScopeGuard([] {
        Core::ActionManager::createMenu("Vortane.Menu.Edit.Advanced")
            ->appendGroup("Vortane.Group.Edit.Font");
    });

    // Must precede the constructor, which is where the menu is looked up. If the report does not
    // come, the test fails.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"advancedMenu\""));
    HelpWidget widget(contextFor(HelpWidget::SideBarStyle), HelpWidget::SideBarStyle);
    // Without the menu the action is not created at all, rather than created and left out of a
    // menu.
    QVERIFY(!actionNamed(&widget, "Increase Font Size"));
    widget.setSource(QUrl(HelpFixture::url("a.html")));
    QCOMPARE(widget.currentViewer()->source(), QUrl(HelpFixture::url("a.html")));
    // The title comes from the loaded page, so this shows that its content arrived and not just
    // its URL.
    QCOMPARE(widget.currentViewer()->title(), QString("Page A"));
}

QTEST_MAIN(tst_HelpWidget)

#include "tst_helpwidget.moc"
