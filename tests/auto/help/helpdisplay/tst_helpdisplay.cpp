/*
 * Runs inside the live program and checks where help appears, which page is picked for an id, and
 * how often the help engine sets itself up. Setup registers three small generated documentation
 * sets and opens a text editor. Most lookups then show a tool tip carrying the id, trigger the F1
 * command and inspect the viewer that answered. Web addresses go to a catching object instead of a
 * browser, so they can be compared. The tests share one plugin, engine, editor and settings, so
 * their order matters: Qt Test runs the slots as declared, and what one test registers or stores
 * is seen by the next.
 */
#include <auto/help/runninghelp.h>
#include <auto/help/setupcounter.h>
#include <help/centralwidget.h>
#include <help/filtersettingspage.h>
#include <help/helpplugin.h>
#include <help/helpviewer.h>
#include <help/localhelpmanager.h>
#include <help/openpagesmanager.h>
#include <help/qhelpengine.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/helpmanager.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <core/rightpane.h>
#include <utils/tooltip.h>

#include <testlib/insidevortane.h>
#include <testlib/modalbox.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace Core;
using namespace Help::Internal;

// Receives the web addresses the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival. init() empties it before each test, so comparing the whole list
    // also catches an address that was opened twice or should not have been opened.
    QList<QUrl> urls;

public slots:
    // Found by its name through QDesktopServices::setUrlHandler(), so it must stay a slot taking
    // one QUrl; renaming it means changing that string too.
    void openUrl(const QUrl &url) { urls << url; }
};

// The context help option is not reset by init(). A test that calls contextHelp() therefore sets
// the option first and must not rely on what the test before it left.
class tst_HelpDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void setupAtFirstHelpMode(); // first: nothing may have shown help before
    void oneSetupPerChange();
    void sideBySide_data();
    void sideBySide();
    void noDocumentation();
    void idIsLink();
    void sideBarFollowsHelpMode();
    void toolTipTakesF1();
    void menuCommands_data();
    void menuCommands();
    void secondF1OnlyScrolls();
    void helpRequest_data();
    void helpRequest();
    void externalWindow();
    void historyCommands();
    void qtDocumentation(); // its documentation wins every later F1
    void shutDownStoresPages(); // last: the Help mode's pages are gone after it

private:
    // Returns the viewer that answered, or null when neither the right pane, the external window
    // nor the Help mode has one. Callers check for null before using it, or look at the place
    // itself.
    HelpViewer *contextHelp(const QString &id);
    HelpViewer *viewerInHelpMode() const;

    // Holds the generated documentation, the edited text file and the copied Qt documentation. It
    // lives as long as the test object, because the registered files are used throughout the run.
    QTemporaryDir m_dir;
    // Path of the "org.example.other" file, kept so that oneSetupPerChange() can register it again
    // after taking it out.
    QString m_otherDoc;
    HelpPlugin *m_plugin = nullptr;
    // Its widget anchors the tool tips, and its width decides between the pane and the Help mode
    // in sideBySide().
    IEditor *m_editor = nullptr;
    UrlCatcher m_web;
};

static QString url(const QString &nameSpace, const QString &fragment)
{
    return QString("qthelp://%1/doc/index.html#%2").arg(nameSpace, fragment);
}

void tst_HelpDisplay::initTestCase()
{
    QVERIFY(m_dir.isValid());
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    m_plugin = runningHelpPlugin();
    QVERIFY(m_plugin);

    // Two versions of the Qt library's documentation and one of another kind,
    // registered before the Help mode was ever shown.
    const QList<QPair<QString, QString>> docs = {
        {"org.qt-project.qtcore.562", "qs562"},
        {"org.qt-project.qtcore.570", "qs570"},
        {"org.example.other", "thing"},
    };
    QStringList files;
    // Both Qt sets define the keyword "QString", so a lookup has two candidates; the fragments
    // qs562 and qs570 reveal which one won. "Other::thing" has a single candidate.
    for (const auto &doc : docs) {
        const QString keyword = doc.first == "org.example.other" ? "Other::thing" : "QString";
        files << buildKeywordDoc(m_dir.path(), doc.first, keyword, doc.second);
        QVERIFY(!files.last().isEmpty());
    }
    // Relies on "org.example.other" being the last entry of the list above; a new entry belongs
    // before it.
    m_otherDoc = files.last();
    HelpManager::registerDocumentation(files);
    // The exact count assumes that nothing else is registered in this program. oneSetupPerChange()
    // and qtDocumentation() build on the same three.
    QTRY_COMPARE_WITH_TIMEOUT(HelpManager::registeredNamespaces().size(), 3, 30000);

    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("QString\n");
    text.close();
    m_editor = EditorManager::openEditor(text.fileName());
    QVERIFY(m_editor);
    // Leaves room for the 800 pixel wide editor of sideBySide() with a pane next to it.
    ICore::mainWindow()->resize(1800, 1000);

    // Catches the https scheme alone; an address with another scheme would not reach m_web.
    QDesktopServices::setUrlHandler("https", &m_web, "openUrl");
}

void tst_HelpDisplay::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("https");
    Utils::ToolTip::hide();
    EditorManager::closeAllEditors(false);
}

// Runs before every test function and every data row. The pane has to be closed here because
// contextHelp() looks there first and would take a leftover viewer for the answer. An external
// window is not closed here, so externalWindow() closes its own.
void tst_HelpDisplay::init()
{
    Utils::ToolTip::hide();
    RightPaneWidget::instance()->setShown(false);
    ModeManager::activateMode("Edit");
    m_web.urls.clear();
}

// F1 with a tool tip for the id shown over the editor.
HelpViewer *tst_HelpDisplay::contextHelp(const QString &id)
{
    QWidget *editorWidget = m_editor->widget();
    // The id travels with the tip: while the tip is visible, the F1 command looks up its id rather
    // than the word in the editor. It must therefore be shown before the trigger and hidden after
    // it.
    Utils::ToolTip::show(editorWidget->mapToGlobal(QPoint(10, 10)), "tip", editorWidget, id);
    ActionManager::command("Help.Context")->action()->trigger();
    Utils::ToolTip::hide();
    // The order of these checks matters: a visible pane wins over an external window, and that
    // wins over the Help mode. A window left open by an earlier test would hide a result shown in
    // the Help mode.
    if (RightPaneWidget::instance()->isShown() && m_plugin->sideBarHelpWidget())
        return m_plugin->sideBarHelpWidget()->currentViewer();
    if (m_plugin->externalWindow())
        return m_plugin->externalWindow()->currentViewer();
    return viewerInHelpMode();
}

// Gives null while another mode is current, even if the central widget exists, so a page loaded
// out of sight does not count as shown.
HelpViewer *tst_HelpDisplay::viewerInHelpMode() const
{
    if (ModeManager::currentMode() != ModeManager::mode("Help") || !m_plugin->centralWidget())
        return nullptr;
    return m_plugin->centralWidget()->currentViewer();
}

// The engine, the filters and the open pages wait for the first look at the
// Help mode; later documentation changes set the engine up only there.
void tst_HelpDisplay::setupAtFirstHelpMode()
{
    QVERIFY(!m_plugin->centralWidget());
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    QSignalSpy setups(&engine, &QHelpEngineCore::setupFinished);
    // Emitted by hand to stand for a documentation change before the Help mode exists. The wait of
    // zero lets queued reactions run, so a setup that was merely postponed would be counted as
    // well.
    emit HelpManager::instance()->documentationChanged();
    QTest::qWait(0);
    QCOMPARE(setups.count(), 0);
    QVERIFY(!m_plugin->centralWidget());

    // Installing "Unfiltered" neither sets up again nor rebuilds the models.
    SetupCounter counter(engine);
    ModeManager::activateMode("Help");
    QCOMPARE(counter.setupsStarted, 1);
    // The models finish in the background, so this polls for at least one of each. The extra pass
    // of the event loop below gives a second, unwanted rebuild the chance to show up before the
    // exact comparison.
    QTRY_VERIFY_WITH_TIMEOUT(counter.contentsCreated >= 1 && counter.indexCreated >= 1, 30000);
    QTest::qWait(0);
    // One pair of counts each for the setup, the contents and the index; any further start or
    // finish changes the text.
    QCOMPARE(counter.text(), QString("1/1 1/1 1/1"));
    QCOMPARE(setups.count(), 1);
    QVERIFY(m_plugin->centralWidget());
    QVERIFY(m_plugin->centralWidget()->isVisible());
    QCOMPARE(engine.currentFilter(), QString("Unfiltered"));
    const int pages = m_plugin->centralWidget()->viewerCount();
    QVERIFY(pages >= 1);

    // A second visit neither resets the filters nor restores pages again.
    QVERIFY(engine.addCustomFilter("Mine", {"example"}));
    // Differs from the "Unfiltered" that the first visit installs, so a second visit that reset
    // the filter would be noticed.
    engine.setCurrentFilter("Mine");
    // Drops whatever the filter changes above emitted, leaving the two mode switches as the thing
    // measured.
    setups.clear();
    ModeManager::activateMode("Edit");
    ModeManager::activateMode("Help");
    QCOMPARE(setups.count(), 0);
    QCOMPARE(engine.currentFilter(), QString("Mine"));
    QCOMPARE(m_plugin->centralWidget()->viewerCount(), pages);

    // The same signal that had no effect at the start of this test now leads to a setup, because
    // the Help mode is current.
    emit HelpManager::instance()->documentationChanged();
    QTRY_COMPARE(setups.count(), 1);
    engine.setCurrentFilter("Unfiltered");
}

// An apply sends a signal per file or filter; the engine sets up once for it,
// the models rebuild once, and the Help mode shows the change.
void tst_HelpDisplay::oneSetupPerChange()
{
    ModeManager::activateMode("Help");
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    // The engine must know the three sets of initTestCase() before counting begins, or their late
    // arrival would be counted as part of this change.
    QTRY_VERIFY(engine.registeredDocumentations().size() == 3);
    SetupCounter counter(engine);

    // As the Documentation page applies: unregister, then register.
    const QString added = buildKeywordDoc(m_dir.path(), "org.example.added", "Added::one", "added");
    QVERIFY(!added.isEmpty());
    // One set leaves and one arrives, so the number of sets stays at three; the checks below go by
    // name instead.
    HelpManager::unregisterDocumentation({"org.example.other"});
    HelpManager::registerUserDocumentation({added});
    // Later tests look "Other::thing" up.
    auto restore = qScopeGuard([this, &engine] {
        // The guard also runs when a failed check returns early from the test, so the filters and
        // the added set do not leak into later tests.
        for (const QString &name : {"First", "Second"})
            HelpManager::removeUserDefinedFilter(name);
        HelpManager::unregisterDocumentation({"org.example.added"});
        HelpManager::registerDocumentation({m_otherDoc});
        QTRY_VERIFY_WITH_TIMEOUT(engine.registeredDocumentations().contains("org.example.other"),
                                 30000);
    });
    // Rebuilds of earlier tests may still report; the starts are exact.
    QTRY_VERIFY_WITH_TIMEOUT(engine.indexModel()->stringList().contains("Added::one"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(counter.contentsCreated >= 1, 30000);
    QTest::qWait(0);
    QCOMPARE(counter.text().section(' ', 0, 0), QString("1/1"));
    QCOMPARE(counter.contentsStarted, 1);
    QCOMPARE(counter.indexStarted, 1);
    QVERIFY(!engine.registeredDocumentations().contains("org.example.other"));

    // The Filters page adding two filters in one apply.
    auto pages = ExtensionSystem::PluginManager::objectsOfType<FilterSettingsPage>();
    QCOMPARE(pages.size(), 1);
    FilterSettingsPage *page = pages.first();
    QWidget *widget = page->widget();
    for (const QString &name : {"First", "Second"}) {
        // Registered before the click, since a modal dialog can keep click() from returning until
        // it is closed. Each handler serves one dialog, hence one per filter name.
        TestLib::onNextModalDialog([name](QDialog *dialog) {
            dialog->findChild<QLineEdit *>("lineEdit")->setText(name);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        widget->findChild<QPushButton *>("filterAddButton")->click();
    }
    // Cleared after the dialogs and before apply(), so that the counts belong to the apply alone.
    counter.clear();
    page->apply();
    page->finish();
    QTRY_VERIFY_WITH_TIMEOUT(counter.setupsFinished >= 1 && counter.contentsCreated >= 1
                                     && counter.indexCreated >= 1, 30000);
    QTest::qWait(0);
    QCOMPARE(counter.text().section(' ', 0, 0), QString("1/1"));
    QCOMPARE(counter.contentsStarted, 1);
    QCOMPARE(counter.indexStarted, 1);
    QStringList shown;
    for (int row = 0; row < LocalHelpManager::filterModel()->rowCount(); ++row)
        shown << LocalHelpManager::filterModel()->item(row)->text();
    QVERIFY2(shown.contains("First") && shown.contains("Second"), qPrintable(shown.join(',')));
}

void tst_HelpDisplay::sideBySide_data()
{
    QTest::addColumn<int>("editorWidth");
    QTest::addColumn<bool>("rightPane");

    // The two sides of the limit: at 799 pixels the editor is too narrow and help goes to the Help
    // mode, at 800 the pane opens and the Edit mode stays.
    QTest::newRow("narrow-editor") << 799 << false;
    QTest::newRow("wide-editor") << 800 << true;
}

// Beside a wide enough editor, else in the Help mode; the newest Qt
// documentation wins over older ones and over others.
void tst_HelpDisplay::sideBySide()
{
    QFETCH(int, editorWidth);
    QFETCH(bool, rightPane);
    LocalHelpManager::setContextHelpOption(HelpManager::SideBySideIfRoom);
    QWidget *editorWidget = m_editor->widget();
    // Fixing the width sets both its minimum and maximum; the layout may follow later, so the real
    // width is awaited before F1.
    editorWidget->setFixedWidth(editorWidth);
    QTRY_COMPARE(editorWidget->width(), editorWidth);

    HelpViewer *viewer = contextHelp("QString");
    // Released before the first check, because a failing check returns at once and would leave the
    // editor pinned for the tests that follow.
    editorWidget->setMinimumWidth(0);
    editorWidget->setMaximumWidth(QWIDGETSIZE_MAX);

    QVERIFY(viewer);
    QCOMPARE(RightPaneWidget::instance()->isShown(), rightPane);
    QCOMPARE(ModeManager::currentMode()->id(), Id(rightPane ? "Edit" : "Help"));
    // Both 562 and 570 have an entry for "QString"; the fragment qs570 proves that the newer one
    // was taken.
    QCOMPARE(viewer->source(), QUrl(url("org.qt-project.qtcore.570", "qs570")));
    QCOMPARE(viewer->title(), QString("org.qt-project.qtcore.570"));
}

// Also for an id that would be read as a placeholder by a second pass.
void tst_HelpDisplay::noDocumentation()
{
    LocalHelpManager::setContextHelpOption(HelpManager::HelpModeAlways);
    // The markup and the ampersand have to appear as typed. If the id went into the page
    // unescaped, "<b>" would be read as a tag and be gone from the plain text compared below.
    const QString id("<b>No%3Such</b> & id");
    HelpViewer *viewer = contextHelp(id);
    QVERIFY(viewer);
    QCOMPARE(viewer->title(), QString("No Documentation"));
    auto browser = viewer->findChild<QTextBrowser *>();
    QVERIFY(browser);
    QVERIFY2(browser->toPlainText().contains(id + "\nNo documentation available."),
             qPrintable(browser->toPlainText()));
}

// With no index links, an id that is a web address is opened by the desktop.
void tst_HelpDisplay::idIsLink()
{
    LocalHelpManager::setContextHelpOption(HelpManager::HelpModeAlways);
    // A viewer is expected even though the address itself goes to the desktop.
    QVERIFY(contextHelp("https://example.org/guide.html#intro"));
    QCOMPARE(m_web.urls, QList<QUrl>{QUrl("https://example.org/guide.html#intro")});
}

// The pane beside the editor shows what the Help mode shows, once the Help
// mode's own change has finished.
void tst_HelpDisplay::sideBarFollowsHelpMode()
{
    LocalHelpManager::setContextHelpOption(HelpManager::RightPaneAlways);
    HelpViewer *beside = contextHelp("QString");
    QVERIFY(beside);
    QCOMPARE(beside, m_plugin->sideBarHelpWidget()->currentViewer());
    const QUrl before = beside->source();

    ModeManager::activateMode("Help");
    const QUrl page(url("org.example.other", "thing"));
    m_plugin->centralWidget()->setSource(page);
    QCOMPARE(m_plugin->centralWidget()->currentViewer()->source(), page);
    // Must follow setSource() without running the event loop in between: the pane still shows its
    // old page here and catches up in a later pass, which the next line waits for.
    QCOMPARE(beside->source(), before);
    QTRY_COMPARE(beside->source(), page);
    LocalHelpManager::setContextHelpOption(HelpManager::SideBySideIfRoom);
}

// In the pane beside the editor F1 goes to the Help mode, unless a tool tip
// is shown: then it asks about the tip.
void tst_HelpDisplay::toolTipTakesF1()
{
    LocalHelpManager::setContextHelpOption(HelpManager::RightPaneAlways);
    HelpViewer *beside = contextHelp("QString");
    QVERIFY(beside);
    beside->setFocus();
    // Focus may land on a child of the viewer, so either counts. It has to arrive before F1, which
    // acts on the context of the focused widget.
    QTRY_VERIFY(beside->hasFocus() || beside->isAncestorOf(QApplication::focusWidget()));
    QAction *f1 = ActionManager::command("Help.Context")->action();

    // Asks for a different page than the one in the pane, so that an answer to the tip can be told
    // from no reaction at all.
    Utils::ToolTip::show(beside->mapToGlobal(QPoint(10, 10)), "tip", beside, "Other::thing");
    f1->trigger();
    // The tip goes after a delay, and its context with it.
    QSignalSpy hidden(Utils::ToolTip::instance(), &Utils::ToolTip::hidden);
    Utils::ToolTip::hide();
    QTRY_VERIFY(!hidden.isEmpty());
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QCOMPARE(beside->source(), QUrl(url("org.example.other", "thing")));

    beside->setFocus();
    QTRY_VERIFY(beside->hasFocus() || beside->isAncestorOf(QApplication::focusWidget()));
    f1->trigger();
    QCOMPARE(ModeManager::currentMode()->id(), Id("Help"));
    // The pane had moved on to "Other::thing" through the tip, and the Help mode takes over that
    // page, not the "QString" one.
    QTRY_COMPARE(viewerInHelpMode()->source(), QUrl(url("org.example.other", "thing")));
    LocalHelpManager::setContextHelpOption(HelpManager::SideBySideIfRoom);
}

// An empty side bar window or page means that nothing is checked there; an empty web address means
// that nothing may be handed to the browser.
void tst_HelpDisplay::menuCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("sideBarWindow"); // shown in the Help mode's side bar
    QTest::addColumn<QString>("shown");         // page of the Help mode
    QTest::addColumn<QString>("web");           // handed to the browser

    QTest::newRow("contents") << "Help.ContentsMenu" << "Help" << "ContentWindow"
                              << "" << "";
    QTest::newRow("index") << "Help.IndexMenu" << "Help" << "Help::Internal::IndexWindow" << ""
                           << "";
    // The page opens in the Help mode itself. helpRequest() sends the same address to the browser,
    // so the menu command and a help request are expected to differ.
    QTest::newRow("technical-support")
            << "Help.TechSupport" << "Help" << ""
            << "qthelp://org.qt-project.orbelin/doc/technical-support.html" << "";
    QTest::newRow("report-bug") << "Help.ReportBug" << "Edit" << "" << ""
                                << "https://bugreports.skelbproject.org/";
}

void tst_HelpDisplay::menuCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, mode);
    QFETCH(QString, sideBarWindow);
    QFETCH(QString, shown);
    QFETCH(QString, web);
    Command *cmd = ActionManager::command(Id::fromString(command));
    QVERIFY(cmd);
    cmd->action()->trigger();

    QCOMPARE(ModeManager::currentMode()->id(), Id::fromString(mode));
    QCOMPARE(m_web.urls, web.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(web)});
    if (!shown.isEmpty())
        QCOMPARE(viewerInHelpMode()->source(), QUrl(shown));
    if (!sideBarWindow.isEmpty()) {
        bool visible = false;
        // Several widgets of the class may exist, and one visible widget is enough. inherits()
        // compares full class names, which is why the index window is given with its namespaces
        // and the contents window without.
        for (QWidget *widget : m_plugin->centralWidget()->findChildren<QWidget *>()) {
            if (widget->inherits(sideBarWindow.toLatin1()))
                visible = visible || widget->isVisible();
        }
        QVERIFY(visible);
    }
}

void tst_HelpDisplay::secondF1OnlyScrolls()
{
    LocalHelpManager::setContextHelpOption(HelpManager::HelpModeAlways);
    HelpViewer *viewer = contextHelp("Other::thing");
    QVERIFY(viewer);
    QCOMPARE(viewer->source(), QUrl(url("org.example.other", "thing")));
    // Both spies start after the first F1 has loaded the page, so they record the second one
    // alone. It must return the same viewer and neither load nor change the source.
    QSignalSpy loads(viewer, &HelpViewer::loadFinished);
    QSignalSpy sources(viewer, &HelpViewer::sourceChanged);
    QCOMPARE(contextHelp("Other::thing"), viewer);
    QCOMPARE(loads.count(), 0);
    QCOMPARE(sources.count(), 0);
    QCOMPARE(viewer->source(), QUrl(url("org.example.other", "thing")));
}

void tst_HelpDisplay::helpRequest_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("throughDesktop"); // opened as a URL anywhere in the program
    QTest::addColumn<QString>("web");         // handed to the browser
    QTest::addColumn<QString>("shown");       // in the Help mode

    QTest::newRow("qt-docs-missing")
            << "qthelp://org.qt-project.qtcore.5150/qtcore/qstring.html" << false
            << "https://doc.qt.io/latest/qstring.html" << "";
    QTest::newRow("historic-qt-docs-missing")
            << "qthelp://com.trolltech.qt.470/qdoc/qlist.html" << false
            << "https://doc.qt.io/latest/qlist.html" << "";
    QTest::newRow("product-manual-missing")
            << "qthelp://org.qt-project.orbelin/doc/technical-support.html" << false
            << "https://doc.qt.io/orbelin/technical-support.html" << "";
    QTest::newRow("qt-docs-installed")
            << url("org.qt-project.qtcore.562", "qs562") << false << ""
            << url("org.qt-project.qtcore.562", "qs562");
    // Within the handler Qt gives web addresses to the platform directly.
    QTest::newRow("opened-as-url")
            << url("org.qt-project.qtcore.570", "qs570") << true << ""
            << url("org.qt-project.qtcore.570", "qs570");
    // There is no web counterpart for this namespace, so the browser gets nothing and the viewer
    // keeps the requested address.
    QTest::newRow("other-docs-missing")
            << "qthelp://org.example.missing/doc/a.html" << false << ""
            << "qthelp://org.example.missing/doc/a.html";
}

void tst_HelpDisplay::helpRequest()
{
    QFETCH(QString, request);
    QFETCH(bool, throughDesktop);
    QFETCH(QString, web);
    QFETCH(QString, shown);
    if (throughDesktop)
        QVERIFY(QDesktopServices::openUrl(QUrl(request)));
    else
        HelpManager::handleHelpRequest(QUrl(request), HelpManager::HelpModeAlways);

    QCOMPARE(m_web.urls, web.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(web)});
    // Required for each row, including those answered by the browser: init() left the Edit mode
    // current, so the request itself must have switched to the Help mode.
    HelpViewer *viewer = viewerInHelpMode();
    QVERIFY(viewer);
    if (!shown.isEmpty())
        QCOMPARE(viewer->source(), QUrl(shown));
}

// The first window ever opens at 650 x 700, a later one where the last was.
void tst_HelpDisplay::externalWindow()
{
    LocalHelpManager::setContextHelpOption(HelpManager::ExternalWindowAlways);
    HelpViewer *viewer = contextHelp("QString");
    // Turns null when the window is deleted, which is how the test notices that closing also
    // destroys it.
    QPointer<HelpWidget> window = m_plugin->externalWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(650, 700));
    QCOMPARE(viewer->source(), QUrl(url("org.qt-project.qtcore.570", "qs570")));
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));

    const QRect moved(40, 60, 560, 480);
    window->setGeometry(moved);
    // The window system may apply a new geometry late, and closing before that would store the
    // wrong rectangle.
    QTRY_COMPARE(window->geometry(), moved);
    window->close();
    QTRY_VERIFY(!window);
    QVERIFY(!m_plugin->externalWindow());
    // Read after the window is gone: the stored rectangle is 40, 60, 560 x 480, and the next
    // window must open there rather than at 650 x 700.
    QCOMPARE(ICore::settings()->value("Help/ExternalWindowState").toRect(), moved);

    viewer = contextHelp("Other::thing");
    QVERIFY(m_plugin->externalWindow());
    QCOMPARE(m_plugin->externalWindow()->geometry(), moved);
    QCOMPARE(viewer->source(), QUrl(url("org.example.other", "thing")));
    // Closed so that contextHelp() does not find this window in a later test.
    m_plugin->externalWindow()->close();
    LocalHelpManager::setContextHelpOption(HelpManager::SideBySideIfRoom);
}

// F1 on QString with the Qt library's own documentation registered.
void tst_HelpDisplay::qtDocumentation()
{
    const QString installed("/usr/share/qt5/doc/qtcore.qch");
    VORTANE_REQUIRE_TOOL(QFile::exists(installed), "qtbase5-doc");
    // Registering writes beside the file.
    const QString copy = m_dir.filePath("qtdocs/qtcore.qch");
    // QFile::copy() does not create directories, so the target's directory has to exist first.
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
    QVERIFY(QFile::copy(installed, copy));
    HelpManager::registerDocumentation({copy});
    // The three sets of initTestCase() plus this one; it holds because oneSetupPerChange() puts
    // back what it changed.
    QTRY_COMPARE_WITH_TIMEOUT(HelpManager::registeredNamespaces().size(), 4, 30000);

    LocalHelpManager::setContextHelpOption(HelpManager::HelpModeAlways);
    HelpViewer *viewer = contextHelp("QString");
    QVERIFY(viewer);
    const QUrl source = viewer->source();
    // The minor version depends on the installed package, so just the start of the namespace and
    // the end of the path are fixed.
    QVERIFY2(source.authority().startsWith("org.qt-project.qtcore.5")
                     && source.path().endsWith("/qstring.html"),
             qPrintable(source.toString()));
    QVERIFY2(viewer->title().startsWith("QString Class"), qPrintable(viewer->title()));
    auto browser = viewer->findChild<QTextBrowser *>();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains("The QString class provides a Unicode character string."));
    LocalHelpManager::setContextHelpOption(HelpManager::SideBySideIfRoom);
}

// The shell's Back and Forward move between the open pages in the Help
// mode only: Forward one row up, Back one row down.
void tst_HelpDisplay::historyCommands()
{
    ModeManager::activateMode("Help");
    OpenPagesManager &pages = OpenPagesManager::instance();
    CentralWidget *central = m_plugin->centralWidget();
    const QUrl older(url("org.qt-project.qtcore.562", "qs562"));
    const QUrl newer(url("org.qt-project.qtcore.570", "qs570"));
    pages.createPage(older);
    pages.createPage(newer);
    // Earlier tests leave pages open, so positions are counted from the end. With five pages last
    // is 4: Forward goes to 3, the older page, and Back returns to 4, the newer one.
    const int last = central->viewerCount() - 1;
    QCOMPARE(central->currentIndex(), last);
    Command *back = ActionManager::command("Vortane.GotoPreviousInHistory");
    Command *forward = ActionManager::command("Vortane.GotoNextInHistory");
    QVERIFY(back && forward);
    // The commands become active with the Help mode's context, which may take a pass of the event
    // loop.
    QTRY_VERIFY(back->isActive() && forward->isActive());

    forward->action()->trigger();
    QCOMPARE(central->currentIndex(), last - 1);
    QCOMPARE(central->currentViewer()->source(), older);
    back->action()->trigger();
    QCOMPARE(central->currentIndex(), last);
    QCOMPARE(central->currentViewer()->source(), newer);

    ModeManager::activateMode("Edit");
    // Outside the Help mode the command may still be active for something else; triggering it must
    // leave the current help page alone.
    if (forward->isActive())
        forward->action()->trigger();
    QCOMPARE(central->currentIndex(), last);
}

// The shut-down hook deletes the central widget, which stores the open
// pages, their zoom and the current one for the next run.
void tst_HelpDisplay::shutDownStoresPages()
{
    ModeManager::activateMode("Help");
    OpenPagesManager &pages = OpenPagesManager::instance();
    CentralWidget *central = m_plugin->centralWidget();
    const QUrl zoomed(url("org.example.other", "thing"));
    const QUrl plain(url("org.qt-project.qtcore.562", "qs562"));
    pages.createPage(zoomed)->setScale(2);
    pages.createPage(plain);
    // Picks the zoomed page, second from the end. The page created last would not show whether the
    // current index is really what gets stored.
    pages.setCurrentPage(central->viewerCount() - 2);
    // Read now because the shutdown below deletes the widget; central must not be used after that
    // call.
    const int current = central->currentIndex();

    m_plugin->aboutToShutdown();
    QVERIFY(!m_plugin->centralWidget());

    const QStringList stored = LocalHelpManager::lastShownPages();
    const QList<float> zoom = LocalHelpManager::lastShownPagesZoom();
    QVERIFY(stored.size() >= 2);
    QCOMPARE(zoom.size(), stored.size());
    // Compares the last two entries because pages of earlier tests are stored before them. The
    // zoom list runs parallel to it: 2 for the scaled page and 0 for the one whose scale was never
    // set.
    QCOMPARE(stored.mid(stored.size() - 2), (QStringList{zoomed.toString(), plain.toString()}));
    QCOMPARE(zoom.mid(zoom.size() - 2), (QList<float>{2.f, 0.f}));
    QCOMPARE(LocalHelpManager::lastSelectedTab(), current);
    // The settings keep the pages as one string with "|" between the addresses.
    QCOMPARE(ICore::settings()->value("Help/LastShownPages").toString(), stored.join('|'));
}

// Takes the place of the usual Qt Test main function, because the tests need the whole program
// running around them.
int main(int argc, char **argv)
{
    tst_HelpDisplay test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_helpdisplay.moc"
