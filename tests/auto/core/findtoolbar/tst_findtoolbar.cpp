/*
 * Drives the find tool bar through its commands, buttons and keys, mostly against a fake find
 * support that counts its calls and remembers the flags it was given. A test opens a SearchWindow,
 * which joins an editor with a support and offers a placeholder, and then triggers a command that
 * brings the bar there. The plugin and the single bar live through all tests, while windows and
 * supports are made anew for each. That is why cleanup() resets flags and text after each test and
 * each data row, and why tests undo other changes they make to the bar.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/find/basetextfind.h>
#include <core/find/findplugin.h>
#include <core/find/findtoolbar.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/find/ifindfilter.h>
#include <core/find/optionspopup.h>
#include <core/icore.h>
#include <core/mainwindow.h>

#include <aggregation/aggregate.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fancylineedit.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::FindToolBar;
using ExtensionSystem::PluginManager;

namespace {

// Answers NotYetFound a given number of times and records what it was asked.
class FakeFind : public IFindSupport
{
public:
    bool supportsReplace() const override { return canReplace; }
    FindFlags supportedFindFlags() const override { return supported; }
    void resetIncrementalSearch() override { ++resetCalls; }
    void clearHighlights() override { ++clearHighlightsCalls; }
    QString currentFindString() const override { return QString(); }
    QString completedFindString() const override { return completed; }
    void highlightAll(const QString &, FindFlags) override { ++highlightCalls; }
    void replace(const QString &, const QString &, FindFlags flags) override
    {
        // Both ways of replacing share this counter, so 0 proves that neither was used. Only the
        // single replace stores its flags.
        ++replaceCalls;
        lastFlags = flags;
    }
    int replaceAll(const QString &, const QString &, FindFlags) override
    {
        ++replaceCalls;
        return 0;
    }
    void defineFindScope() override { ++defineScopeCalls; }
    void clearFindScope() override { ++clearScopeCalls; }
    Result findIncremental(const QString &, FindFlags flags) override
    {
        ++incrementalCalls;
        lastFlags = flags;
        return answer();
    }
    Result findStep(const QString &, FindFlags flags) override
    {
        ++stepCalls;
        lastFlags = flags;
        return answer();
    }

    // Shared by incremental and step search. With notYetFound at 2, the answers are NotYetFound,
    // NotYetFound and Found, so a full search takes three calls.
    Result answer()
    {
        if (notYetFound > 0) {
            --notYetFound;
            return NotYetFound;
        }
        return Found;
    }

    bool canReplace = true;
    // All eight low bits, so that no find flag is masked out unless a test narrows it.
    FindFlags supported = FindFlags(0xff);
    int notYetFound = 0;
    int incrementalCalls = 0;
    int stepCalls = 0;
    // Flags of the latest incremental search, step or single replace. Highlighting does not touch
    // them, so it cannot hide what a search was given.
    FindFlags lastFlags;
    QString completed;
    int resetCalls = 0;
    int clearHighlightsCalls = 0;
    int highlightCalls = 0;
    int replaceCalls = 0;
    int defineScopeCalls = 0;
    int clearScopeCalls = 0;
};

// A window with a searchable editor above a placeholder owned by the window.
struct SearchWindow
{
    // Takes the support to test with, or makes a real one for the editor when given none. Tests
    // that pass a FakeFind leave it to the aggregate and do not delete it.
    explicit SearchWindow(IFindSupport *support = nullptr)
    {
        auto layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        editor = new QPlainTextEdit(&window);
        layout->addWidget(editor);
        placeHolder = new FindToolBarPlaceHolder(&window, &window);
        layout->addWidget(placeHolder);
        auto aggregate = new Aggregation::Aggregate;
        aggregate->add(editor);
        aggregate->add(support ? support : new BaseTextFind(editor));
        // Lets the test make the window narrower than the bar would like.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        // Like an editor, the window brings a context of its own, which
        // replaces the bar's when the focus comes back.
        context.setWidget(&window);
        context.setContext(Context("Test.SearchWindow"));
        ICore::addContextObject(&context);
        window.resize(800, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        // The focus set next counts only once the window is active, and the find commands look for
        // the support at the focused widget.
        QTest::qWaitForWindowActive(&window);
        editor->setFocus();
    }
    // Runs before the members are destroyed, so the context is taken out while it and its window
    // still exist.
    ~SearchWindow() { ICore::removeContextObject(&context); }

    // Declared before the window and so destroyed after it, as it refers to that window.
    IContext context;
    QWidget window;
    QPlainTextEdit *editor;
    FindToolBarPlaceHolder *placeHolder;
};

// Finds a part of the bar by its object name, at any depth. The result is null if the name or the
// type does not match, and most callers use it without a check, so renaming a widget in the bar
// breaks the tests here.
template <typename T>
T *child(QWidget *bar, const char *name)
{
    return bar->findChild<T *>(QLatin1String(name));
}

// The id must belong to a registered command, as the result is used without a check.
QAction *commandAction(const char *id)
{
    return ActionManager::command(id)->action();
}

} // namespace

class tst_FindToolBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void notYetFoundIsRetried_data();
    void notYetFoundIsRetried();
    void notFoundIsRed();
    void effectiveFlags_data();
    void effectiveFlags();
    void findNextSelectedTakesSelection_data();
    void findNextSelectedTakesSelection();
    void narrowBarHidesLabelsAndButtons();
    void returnClearsBackward();
    void findNextWithEmptyEditOpensBar();
    void returnToEditor();
    void destroyedPlaceHolderReleasesBar();
    void popupReturnTogglesFlag();
    void emptyFindTextClearsHighlights();
    void findAndReplaceRecordHistories();
    void replaceAllRecordsHistoriesWithoutReplacing();
    void replaceClearsBackward();
    void ctrlSpaceCompletes_data();
    void ctrlSpaceCompletes();
    void closeClearsHighlightsAndScope();
    void optionsButtonShowsFlags();
    void lostReplaceMovesFocusToFindEdit();
    void globalFindNextHighlightsAgain();
    void tabReachesOptionsButton();
    void leavingFindEditResetsIncrementalSearch();
    void actionsFollowSupport_data();
    void actionsFollowSupport();
    void focusInSamePlaceHolderSwitchesSupport();
    void popupKeysAndPlace();
    void placeHolderColoursBar();

private:
    // Looked up afresh on each call. The bar may sit in some window or have no parent at all, so
    // all widgets are searched. Null is returned before the first command has made it.
    FindToolBar *bar() const;
    // Needs an existing bar, which initTestCase() provides for all tests.
    Utils::FancyLineEdit *findEdit() const { return child<Utils::FancyLineEdit>(bar(), "findEdit"); }
    void setFlag(const char *id, bool on) { commandAction(id)->setChecked(on); }

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Internal::MainWindow> m_mainWindow;
    std::unique_ptr<FindPlugin> m_plugin;
};

void tst_FindToolBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Q_INIT_RESOURCE(find);
    m_manager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new Internal::MainWindow);
    QString error;
    QVERIFY2(m_mainWindow->init(&error), qPrintable(error));
    m_mainWindow->extensionsInitialized();
    // The main window shows itself late; it must not take the focus later on.
    QTRY_VERIFY(m_mainWindow->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(m_mainWindow.get()));
    m_plugin.reset(new FindPlugin);
    m_plugin->initialize();
    m_plugin->extensionsInitialized();
    // The bar is made by the first command that needs it.
    QVERIFY(!bar());
    // This window goes at the end of the function, but the bar outlives it and is used by all
    // tests that follow.
    SearchWindow search;
    commandAction("Find.FindInCurrentDocument")->trigger();
    QVERIFY(bar());
    QVERIFY(bar()->isVisible());
}

// Qt Test calls this after each test function and, for data driven ones, after each row. By then
// the test's own window has been destroyed.
void tst_FindToolBar::cleanup()
{
    for (const char *id : {"Find.CaseSensitive", "Find.WholeWords", "Find.RegularExpressions",
                           "Find.PreserveCase"}) {
        setFlag(id, false);
    }
    // Every test starts its finding with a text change.
    findEdit()->clear();
    // Null once the window that held the bar is gone.
    if (FindToolBarPlaceHolder::current())
        FindToolBarPlaceHolder::current()->setToolBar(nullptr);
}

void tst_FindToolBar::cleanupTestCase()
{
    // The plugin is told to shut down and is deleted while the main window and the managers still
    // exist.
    m_plugin->aboutToShutdown();
    m_plugin.reset();
    m_mainWindow.reset();
    m_actionManager.reset();
    m_manager.reset();
}

FindToolBar *tst_FindToolBar::bar() const
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto found = qobject_cast<FindToolBar *>(widget))
            return found;
    }
    return nullptr;
}

void tst_FindToolBar::notYetFoundIsRetried_data()
{
    QTest::addColumn<bool>("step");
    QTest::newRow("incremental") << false;
    QTest::newRow("step") << true;
}

void tst_FindToolBar::notYetFoundIsRetried()
{
    QFETCH(bool, step);
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    QVERIFY(bar()->isVisible());
    // Gives the step something to search for. The counters are zeroed only afterwards, so this
    // search is not counted.
    findEdit()->setText("needle");
    find->notYetFound = 2;
    find->incrementalCalls = find->stepCalls = 0;
    // Refers to the counter inside the fake, so later calls show up in it.
    int &calls = step ? find->stepCalls : find->incrementalCalls;
    if (step)
        child<QToolButton>(bar(), "findNextButton")->click();
    else
        findEdit()->setText("needles");
    // The retry waits for a 50 ms timer instead of asking again at once.
    const auto retryTimerArmed = [this] {
        // Looks for a running single shot timer of 50 ms directly below the bar, without depending
        // on a name.
        for (QTimer *timer : bar()->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (timer->isActive() && timer->isSingleShot() && timer->interval() == 50)
                return true;
        }
        return false;
    };
    // The first call has been answered NotYetFound and nothing has asked again yet.
    QCOMPARE(calls, 1);
    QVERIFY(retryTimerArmed());
    // Two retries follow, one per timer run: the first still gets NotYetFound, the second gets
    // Found.
    QTRY_COMPARE(calls, 3);
    // More than two timer intervals, long enough for an unwanted fourth call to happen.
    QTest::qWait(120);
    QCOMPARE(calls, 3);
    QVERIFY(!retryTimerArmed());
}

void tst_FindToolBar::notFoundIsRed()
{
    SearchWindow search;
    search.editor->setPlainText("alpha beta");
    commandAction("Find.FindInCurrentDocument")->trigger();
    // "gamma" does not occur in the text, so the edit turns invalid and takes the error colour.
    // The next text is found and must undo that.
    findEdit()->setText("gamma");
    QVERIFY(!findEdit()->isValid());
    QCOMPARE(findEdit()->palette().color(QPalette::Active, QPalette::Text),
             findEdit()->errorColor());
    findEdit()->setText("beta");
    QVERIFY(findEdit()->isValid());
    QCOMPARE(search.editor->textCursor().selectedText(), QString("beta"));
}

void tst_FindToolBar::effectiveFlags_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("supported");
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<int>("expected");

    const int all = 0xff;
    // Each row names the actions to check and the flags that should reach the support. Preserve
    // case gets through only where replacing is possible and regular expressions are off.
    QTest::newRow("preserve-case-with-replace")
        << true << all << QStringList({"Find.PreserveCase"}) << int(FindPreserveCase);
    QTest::newRow("preserve-case-dropped-with-regexp")
        << true << all << QStringList({"Find.PreserveCase", "Find.RegularExpressions"})
        << int(FindRegularExpression);
    QTest::newRow("preserve-case-dropped-without-replace")
        << false << all << QStringList({"Find.PreserveCase", "Find.CaseSensitive"})
        << int(FindCaseSensitive);
    // Case sensitive and whole words are checked, but the support knows only backward and case
    // sensitive, so case sensitive is what remains.
    QTest::newRow("unsupported-masked")
        << true << int(FindBackward | FindCaseSensitive)
        << QStringList({"Find.CaseSensitive", "Find.WholeWords"}) << int(FindCaseSensitive);
}

void tst_FindToolBar::effectiveFlags()
{
    QFETCH(bool, replace);
    QFETCH(int, supported);
    QFETCH(QStringList, set);
    QFETCH(int, expected);

    auto find = new FakeFind;
    find->canReplace = replace;
    find->supported = FindFlags(supported);
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    // The flag actions follow what the support offers; set them regardless.
    for (const QString &id : set) {
        QAction *action = commandAction(id.toLatin1().constData());
        // The former state is put back, so the bar is searched with the enabled states it had
        // worked out itself.
        const bool wasEnabled = action->isEnabled();
        action->setEnabled(true);
        action->setChecked(true);
        action->setEnabled(wasEnabled);
    }
    // Typing starts an incremental search, and that call records the flags compared below.
    findEdit()->setText("x");
    QCOMPARE(int(find->lastFlags), expected);
}

void tst_FindToolBar::findNextSelectedTakesSelection_data()
{
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<QString>("expected");

    // Each of the 14 special characters gets a backslash, so that the selection is searched for
    // literally. The 16 characters of the selection become 30 in the edit.
    QTest::newRow("regexp-escapes") << true << "a\\$\\(\\)\\*\\+\\.\\?\\[\\\\\\]\\^\\{\\|\\}b";
    QTest::newRow("plain-unchanged") << false << "a$()*+.?[\\]^{|}b";
}

void tst_FindToolBar::findNextSelectedTakesSelection()
{
    QFETCH(bool, regexp);
    QFETCH(QString, expected);

    SearchWindow search;
    const QString special = "a$()*+.?[\\]^{|}b";
    // The text stands twice, so that a step from the selected first one has a second one to find.
    search.editor->setPlainText(special + " and " + special);
    QTextCursor cursor(search.editor->document());
    cursor.setPosition(special.size(), QTextCursor::KeepAnchor);
    search.editor->setTextCursor(cursor);
    setFlag("Find.RegularExpressions", regexp);

    commandAction("Find.FindNextSelected")->trigger();
    QVERIFY(bar()->isVisible());
    QCOMPARE(findEdit()->text(), expected);
    // The step found the second occurrence.
    QCOMPARE(search.editor->textCursor().selectionStart(), special.size() + 5);
}

void tst_FindToolBar::narrowBarHidesLabelsAndButtons()
{
    SearchWindow search;
    commandAction("Find.FindInCurrentDocument")->trigger();
    FindToolBar *findBar = bar();
    auto findLabel = child<QLabel>(findBar, "findLabel");
    const QList<QWidget *> findButtons = {child<QWidget>(findBar, "findPreviousButton"),
                                          child<QWidget>(findBar, "findNextButton")};
    // Make the label, the step buttons and close need 280 pixels together.
    int needed = findLabel->sizeHint().width() + child<QWidget>(findBar, "close")->sizeHint().width();
    for (QWidget *button : findButtons)
        needed += button->sizeHint().width();
    findLabel->setIndent(280 - needed);
    // Measured again to confirm that the indent widened the label by exactly that much. This also
    // fails if the parts alone need more than 280.
    needed = findLabel->sizeHint().width() + child<QWidget>(findBar, "close")->sizeHint().width();
    for (QWidget *button : findButtons)
        needed += button->sizeHint().width();
    QCOMPARE(needed, 280);

    const QList<QWidget *> hidden = {findLabel, findButtons.at(0), findButtons.at(1),
                                     child<QWidget>(findBar, "replaceLabel"),
                                     child<QWidget>(findBar, "replaceButtonsWidget"),
                                     child<QWidget>(findBar, "advancedButton")};
    auto replaceEdit = child<Utils::FancyLineEdit>(findBar, "replaceEdit");

    // At 400 pixels only 120 are left beside the 280, too few for the edits, so labels and buttons
    // give way.
    search.window.resize(400, 300);
    // A resize reaches the bar through the event loop, hence the waiting checks.
    QTRY_COMPARE(findBar->width(), 400);
    QTRY_VERIFY(findLabel->isHidden());
    for (QWidget *widget : hidden)
        QVERIFY2(widget->isHidden(), qPrintable(widget->objectName()));
    // With the labels hidden, the hints inside the edits say what each one is for.
    QCOMPARE(findEdit()->placeholderText(), QString("Search for..."));
    QCOMPARE(replaceEdit->placeholderText(), QString("Replace with..."));
    QVERIFY(!replaceEdit->isHidden());

    // Wide enough for everything, so the hidden parts come back and the hint goes.
    search.window.resize(1200, 300);
    QTRY_VERIFY(!findLabel->isHidden());
    for (QWidget *widget : hidden)
        QVERIFY2(!widget->isHidden(), qPrintable(widget->objectName()));
    QCOMPARE(findEdit()->placeholderText(), QString());
    // Back to the default indent, as the later tests use the same bar.
    findLabel->setIndent(-1);
}

void tst_FindToolBar::returnClearsBackward()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("x");
    // Searching backwards leaves the direction set in the bar. Return must search forwards all the
    // same.
    child<QToolButton>(bar(), "findPreviousButton")->click();
    QVERIFY(find->lastFlags & FindBackward);
    find->stepCalls = 0;
    QTest::keyClick(findEdit(), Qt::Key_Return);
    // Waits, since the step may come only once events are processed.
    QTRY_COMPARE(find->stepCalls, 1);
    QVERIFY(!(find->lastFlags & FindBackward));
}

void tst_FindToolBar::findNextWithEmptyEditOpensBar()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    // A hidden bar and an empty edit leave the command nothing to search for. It should ask for a
    // text instead of stepping.
    bar()->hide();
    findEdit()->clear();
    QVERIFY(!bar()->isVisible());
    search.editor->setFocus();
    QCOMPARE(QApplication::focusWidget(), search.editor);
    find->stepCalls = 0;
    commandAction("Find.FindNext")->trigger();
    QVERIFY(bar()->isVisible());
    // The bar moved into this window's placeholder and did not just show itself where it was.
    QCOMPARE(bar()->parentWidget(), search.placeHolder);
    QCOMPARE(QApplication::focusWidget(), findEdit());
    QCOMPARE(find->stepCalls, 0);
}

void tst_FindToolBar::returnToEditor()
{
    SearchWindow search;
    commandAction("Find.FindInCurrentDocument")->trigger();
    QCOMPARE(QApplication::focusWidget(), findEdit());
    // Inside the bar the command is the bar's own.
    commandAction("Vortane.ReturnToEditor")->trigger();
    QCOMPARE(QApplication::focusWidget(), search.editor);
    // Unlike the close button, this command gives up the focus but leaves the bar open.
    QVERIFY(bar()->isVisible());
}

void tst_FindToolBar::destroyedPlaceHolderReleasesBar()
{
    // On the heap, so that the window can be destroyed in the middle of the test.
    auto other = std::make_unique<SearchWindow>();
    commandAction("Find.FindInCurrentDocument")->trigger();
    QCOMPARE(FindToolBarPlaceHolder::current(), other->placeHolder);
    // A deleted bar would turn this into null instead of leaving a dangling pointer.
    QPointer<FindToolBar> findBar = bar();
    QCOMPARE(findBar->parentWidget(), other->placeHolder);

    other.reset();
    // The bar was a child of the placeholder, and Qt deletes children with their parent. It
    // survives only because it is taken out first.
    QVERIFY(findBar);
    QVERIFY(findBar->isHidden());
    QCOMPARE(findBar->parentWidget(), nullptr);
    QCOMPARE(FindToolBarPlaceHolder::current(), nullptr);

    // The released bar, not a new one, has to turn up in the next window.
    SearchWindow search;
    commandAction("Find.FindInCurrentDocument")->trigger();
    QCOMPARE(FindToolBarPlaceHolder::current(), search.placeHolder);
    QCOMPARE(findBar->parentWidget(), search.placeHolder);
    QVERIFY(findBar->isVisible());
}

void tst_FindToolBar::popupReturnTogglesFlag()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    // The button at the left of the find edit opens the popup as a child of the edit.
    findEdit()->button(Utils::FancyLineEdit::Left)->click();
    auto popup = findEdit()->findChild<Internal::OptionsPopup *>();
    QVERIFY(popup);
    // The boxes come in the order they were made: case, whole words, regular expressions, preserve
    // case. The indexes below depend on it.
    const QList<QCheckBox *> boxes = popup->findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 4);
    QCheckBox *caseSensitive = boxes.first();
    QCOMPARE(caseSensitive->text(), QString("Case Sensitive"));
    // The popup takes the focus through the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), caseSensitive);

    // A check box by itself reacts to Space but not to Return, so the popup has to handle this
    // key.
    QTest::keyClick(caseSensitive, Qt::Key_Return);
    QVERIFY(caseSensitive->isChecked());
    QVERIFY(commandAction("Find.CaseSensitive")->isChecked());
    // The new text starts a search, which shows that the box changed the bar's flags and not just
    // its own look.
    findEdit()->setText("y");
    QVERIFY(find->lastFlags & FindCaseSensitive);
    // Enter on the keypad carries the keypad flag.
    QTest::keyClick(caseSensitive, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!caseSensitive->isChecked());
    QTest::keyClick(caseSensitive, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(caseSensitive->isChecked());

    // Switching regular expressions on greys out preserve case.
    QCheckBox *preserveCase = boxes.last();
    QVERIFY(preserveCase->isEnabled());
    QTest::keyClick(boxes.at(2), Qt::Key_Return);
    QVERIFY(!preserveCase->isEnabled());
    popup->close();
}

void tst_FindToolBar::emptyFindTextClearsHighlights()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("x");
    find->clearHighlightsCalls = 0;
    findEdit()->setText("xy");
    // Changing one text into another keeps the highlights; only an empty edit clears them.
    QCOMPARE(find->clearHighlightsCalls, 0);
    findEdit()->clear();
    QCOMPARE(find->clearHighlightsCalls, 1);
}

void tst_FindToolBar::findAndReplaceRecordHistories()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("stepped");
    child<QToolButton>(bar(), "findNextButton")->click();
    // The newest entry is at the front. value(0) gives an empty string for an empty list, so the
    // check fails instead of crashing.
    QCOMPARE(m_plugin->findCompletionModel()->stringList().value(0), QString("stepped"));

    findEdit()->setText("replaced");
    child<Utils::FancyLineEdit>(bar(), "replaceEdit")->setText("by");
    // Replacing records both texts, the one searched for and its replacement.
    child<QToolButton>(bar(), "replaceButton")->click();
    QCOMPARE(find->replaceCalls, 1);
    QCOMPARE(m_plugin->findCompletionModel()->stringList().value(0), QString("replaced"));
    QCOMPARE(m_plugin->replaceCompletionModel()->stringList().value(0), QString("by"));
    // cleanup() clears only the find edit, so this one has to be emptied here.
    child<Utils::FancyLineEdit>(bar(), "replaceEdit")->clear();
}

// The support may stop replacing (a document turned read-only) before the
// bar hears of it.
void tst_FindToolBar::replaceAllRecordsHistoriesWithoutReplacing()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("all-find");
    child<Utils::FancyLineEdit>(bar(), "replaceEdit")->setText("all-replace");
    // Changed without sending changed(), so the bar still believes it can replace and its button
    // accepts the click.
    find->canReplace = false;
    child<QToolButton>(bar(), "replaceAllButton")->click();
    // The support is asked again at the time of the click, so no replacement reaches it. The texts
    // are recorded nevertheless.
    QCOMPARE(find->replaceCalls, 0);
    QCOMPARE(m_plugin->findCompletionModel()->stringList().value(0), QString("all-find"));
    QCOMPARE(m_plugin->replaceCompletionModel()->stringList().value(0), QString("all-replace"));
    child<Utils::FancyLineEdit>(bar(), "replaceEdit")->clear();
}

void tst_FindToolBar::replaceClearsBackward()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("x");
    find->clearHighlightsCalls = find->highlightCalls = 0;
    child<QToolButton>(bar(), "findPreviousButton")->click();
    QVERIFY(find->lastFlags & FindBackward);
    // The direction is no option: the highlights stay as they are.
    QCOMPARE(find->clearHighlightsCalls, 0);
    QCOMPARE(find->highlightCalls, 0);
    child<QToolButton>(bar(), "replaceButton")->click();
    QCOMPARE(find->replaceCalls, 1);
    // Replacing goes forwards even after a backward search, and the flags handed to replace() show
    // it.
    QVERIFY(!(find->lastFlags & FindBackward));
}

void tst_FindToolBar::ctrlSpaceCompletes_data()
{
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("completes-word") << "abcdef" << "abcdef";
    // With an empty completion the edit must keep its text and not be cleared.
    QTest::newRow("nothing-to-complete-keeps-text") << "" << "abc";
}

void tst_FindToolBar::ctrlSpaceCompletes()
{
    QFETCH(QString, completed);
    QFETCH(QString, expected);

    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    // The search started by this text happens before the counter is zeroed, so only what the
    // completion causes is counted.
    findEdit()->setText("abc");
    find->completed = completed;
    find->incrementalCalls = 0;
    // The key press makes the bar ask the support for completedFindString(), which was set just
    // above.
    QTest::keyClick(findEdit(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(findEdit()->text(), expected);
    // Completing starts no search of its own.
    QCOMPARE(find->incrementalCalls, 0);
}

void tst_FindToolBar::closeClearsHighlightsAndScope()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    QCOMPARE(QApplication::focusWidget(), findEdit());
    find->clearHighlightsCalls = find->clearScopeCalls = 0;
    // Closing ends the search for good: highlights and scope are dropped and the focus goes back
    // to the editor.
    child<QToolButton>(bar(), "close")->click();
    QVERIFY(!bar()->isVisible());
    QCOMPARE(find->clearHighlightsCalls, 1);
    QCOMPARE(find->clearScopeCalls, 1);
    QCOMPARE(QApplication::focusWidget(), search.editor);
}

void tst_FindToolBar::optionsButtonShowsFlags()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    // Reads the button's picture at each call, so one helper serves before and after the flags
    // change.
    const auto shown = [this] {
        return findEdit()->button(Utils::FancyLineEdit::Left)->pixmap().toImage();
    };
    // What the button shows without flags. It is kept to check that the same picture returns at
    // the end.
    const QImage magnifier = shown();
    QVERIFY(!magnifier.isNull());
    setFlag("Find.CaseSensitive", true);
    setFlag("Find.RegularExpressions", true);
    QCOMPARE(shown(), IFindFilter::pixmapForFindFlags(FindCaseSensitive | FindRegularExpression)
                          .toImage());
    // Regular expressions are on, which rules out preserve case.
    QVERIFY(!commandAction("Find.PreserveCase")->isEnabled());
    // Switching both off again has to bring back the first picture, not an empty strip.
    setFlag("Find.CaseSensitive", false);
    setFlag("Find.RegularExpressions", false);
    QCOMPARE(shown(), magnifier);
}

void tst_FindToolBar::lostReplaceMovesFocusToFindEdit()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    auto replaceEdit = child<Utils::FancyLineEdit>(bar(), "replaceEdit");
    replaceEdit->setFocus();
    QCOMPARE(QApplication::focusWidget(), replaceEdit);
    // The support now refuses to replace, and changed() tells the bar to look again.
    find->canReplace = false;
    emit find->changed();
    QVERIFY(!replaceEdit->isEnabled());
    // A disabled edit cannot keep the focus. It should go to the find edit, not to whichever
    // widget comes next.
    QCOMPARE(QApplication::focusWidget(), findEdit());
}

void tst_FindToolBar::globalFindNextHighlightsAgain()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("x");
    // From the editor the command is the global one, not the one the bar handles for its own
    // fields.
    search.editor->setFocus();
    find->highlightCalls = find->stepCalls = 0;
    commandAction("Find.FindNext")->trigger();
    QVERIFY(bar()->isVisible());
    // The global command highlights the matches once more and then makes a single step.
    QCOMPARE(find->highlightCalls, 1);
    QCOMPARE(find->stepCalls, 1);
}

void tst_FindToolBar::tabReachesOptionsButton()
{
    SearchWindow search;
    commandAction("Find.FindInCurrentDocument")->trigger();
    QWidget *options = findEdit()->button(Utils::FancyLineEdit::Left);
    // "Advanced..." takes the focus only while some scope can search.
    commandAction("Find.Dialog")->setEnabled(true);
    QCOMPARE(QApplication::focusWidget(), findEdit());
    // Walks back from the find edit to "Advanced..." and then forwards again, so the order is
    // checked in both directions.
    QTest::keyClick(findEdit(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), options);
    QTest::keyClick(options, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(bar(), "advancedButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), options);
    QTest::keyClick(options, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), findEdit());
    // No filter is registered in this test, so the command goes back to disabled for the tests
    // that follow.
    commandAction("Find.Dialog")->setEnabled(false);
}

void tst_FindToolBar::leavingFindEditResetsIncrementalSearch()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("x");
    find->resetCalls = 0;
    // Leaving the edit ends the incremental search, so the next one does not go on from the old
    // starting point.
    search.editor->setFocus();
    QCOMPARE(find->resetCalls, 1);
}

void tst_FindToolBar::actionsFollowSupport_data()
{
    QTest::addColumn<bool>("support");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("supported");

    // The last column matters only where there is support, as the flag checks are skipped
    // otherwise.
    QTest::newRow("replacing") << true << true << 0xff;
    QTest::newRow("read-only") << true << false << 0xff;
    QTest::newRow("case-only") << true << true << int(FindCaseSensitive);
    QTest::newRow("no-support") << false << false << 0;
}

void tst_FindToolBar::actionsFollowSupport()
{
    QFETCH(bool, support);
    QFETCH(bool, replace);
    QFETCH(int, supported);

    auto find = new FakeFind;
    find->canReplace = replace;
    find->supported = FindFlags(supported);
    SearchWindow search(find);
    // Opened in the searchable window in all rows, so the bar has a support even in the one that
    // later moves to the plain window.
    commandAction("Find.FindInCurrentDocument")->trigger();
    // A window whose editor has no find support joined to it.
    QWidget plain;
    auto plainEdit = new QPlainTextEdit(&plain);
    IContext plainContext;
    plainContext.setWidget(&plain);
    plainContext.setContext(Context("Test.Plain"));
    ICore::addContextObject(&plainContext);
    // Declared after the context and so run before it is destroyed, also when a failing check
    // leaves the function early.
    const auto removeContext = qScopeGuard([&] { ICore::removeContextObject(&plainContext); });
    // From the editor, so that the candidate changes (the bar's own fields
    // have no support either).
    search.editor->setFocus();
    if (!support) {
        plain.show();
        QApplication::setActiveWindow(&plain);
        QVERIFY(QTest::qWaitForWindowActive(&plain));
        plainEdit->setFocus();
        QCOMPARE(QApplication::focusWidget(), plainEdit);
    }
    for (const char *id : {"Find.FindInCurrentDocument", "Find.FindNext", "Find.FindPrevious",
                           "Find.FindNextSelected", "Find.FindPreviousSelected"}) {
        // The command's id is the failure message, so a failing loop tells which command it was.
        QVERIFY2(commandAction(id)->isEnabled() == support, id);
    }
    for (const char *id : {"Find.Replace", "Find.ReplaceNext", "Find.ReplacePrevious",
                           "Find.ReplaceAll"}) {
        // Replacing needs both a support and its consent to replace.
        QVERIFY2(commandAction(id)->isEnabled() == (support && replace), id);
    }
    // The flags follow the support the bar works on, which stays the same.
    if (support) {
        QCOMPARE(commandAction("Find.CaseSensitive")->isEnabled(),
                 bool(supported & FindCaseSensitive));
        QCOMPARE(commandAction("Find.WholeWords")->isEnabled(), bool(supported & FindWholeWords));
        QCOMPARE(commandAction("Find.RegularExpressions")->isEnabled(),
                 bool(supported & FindRegularExpression));
        // Preserve case has the extra condition that the support can replace, so it is off in the
        // read-only row although the flag is supported.
        QCOMPARE(commandAction("Find.PreserveCase")->isEnabled(),
                 bool(supported & FindPreserveCase) && replace);
    }
}

// Two editors below one placeholder: the bar follows the focus between them.
void tst_FindToolBar::focusInSamePlaceHolderSwitchesSupport()
{
    auto first = new FakeFind;
    SearchWindow search(first);
    auto secondEditor = new QPlainTextEdit(&search.window);
    search.window.layout()->addWidget(secondEditor);
    // A widget added to a window that is already visible is not shown at once, and a hidden one
    // could not take the focus below.
    secondEditor->show();
    auto second = new FakeFind;
    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(secondEditor);
    aggregate->add(second);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->setText("x");
    QCOMPARE(first->incrementalCalls, 1);

    secondEditor->setFocus();
    // The bar moves to the second support and highlights the present text there, without waiting
    // for new input.
    QCOMPARE(second->highlightCalls, 1);
    findEdit()->setText("xy");
    QCOMPARE(second->incrementalCalls, 1);
    // Still the single call for "x": the first support hears nothing more.
    QCOMPARE(first->incrementalCalls, 1);

    // Focus in a window of another placeholder leaves the bar's support alone.
    SearchWindow other;
    QCOMPARE(QApplication::focusWidget(), other.editor);
    findEdit()->setText("xyz");
    // The count goes from 1 to 2, so typing still searches the second editor although the focus
    // was in the other window.
    QCOMPARE(second->incrementalCalls, 2);
}

void tst_FindToolBar::popupKeysAndPlace()
{
    auto find = new FakeFind;
    SearchWindow search(find);
    // What must not take the popup's keys.
    QAction escape(&search.window);
    escape.setShortcut(QKeySequence(Qt::Key_Escape));
    escape.setShortcutContext(Qt::ApplicationShortcut);
    search.window.addAction(&escape);
    QSignalSpy escapes(&escape, &QAction::triggered);
    QAction shiftEscape(&search.window);
    shiftEscape.setShortcut(QKeySequence(Qt::SHIFT + Qt::Key_Escape));
    shiftEscape.setShortcutContext(Qt::ApplicationShortcut);
    search.window.addAction(&shiftEscape);
    QSignalSpy shiftEscapes(&shiftEscape, &QAction::triggered);
    // Set before the popup opens, so that its second box has to start checked.
    setFlag("Find.WholeWords", true);
    commandAction("Find.FindInCurrentDocument")->trigger();
    findEdit()->button(Utils::FancyLineEdit::Left)->click();
    // Turns null when the popup is deleted, which the end of the test waits for.
    QPointer<Internal::OptionsPopup> popup = findEdit()->findChild<Internal::OptionsPopup *>();
    QVERIFY(popup);
    // Directly above the find edit, at its left edge; the platform may shift
    // a popup by its frame, as it does this one.
    QWidget reference(nullptr, Qt::Popup);
    // A popup asked to sit at 100, 100 reports where it really ended up. The difference is the
    // shift to expect for the options popup too.
    reference.move(100, 100);
    reference.show();
    const QPoint frame = reference.pos() - QPoint(100, 100);
    reference.close();
    // Minus its own height from the top of the edit puts the popup's lower edge at that line.
    QCOMPARE(popup->pos(),
             findEdit()->mapToGlobal(QPoint(0, -popup->sizeHint().height())) + frame);
    const QList<QCheckBox *> boxes = popup->findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 4);
    // The boxes start as the commands are.
    QVERIFY(!boxes.at(0)->isChecked());
    QVERIFY(boxes.at(1)->isChecked());
    QCOMPARE(boxes.at(1)->toolTip(), commandAction("Find.WholeWords")->toolTip());
    QTRY_COMPARE(QApplication::focusWidget(), boxes.at(0));

    // Return with a modifier is no click.
    QTest::keyClick(boxes.at(0), Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(!commandAction("Find.CaseSensitive")->isChecked());

    // Only the plain Escape is the popup's.
    QTest::keyClick(boxes.at(0), Qt::Key_Escape, Qt::ShiftModifier);
    // With Shift the key goes to the application's shortcut and the popup stays open.
    QCOMPARE(shiftEscapes.count(), 1);
    QVERIFY(popup);
    QTest::keyClick(boxes.at(0), Qt::Key_Escape);
    // The popup took the key for itself, so the shortcut did not fire.
    QCOMPARE(escapes.count(), 0);
    // The popup is not only hidden but deleted, possibly a little later.
    QTRY_VERIFY(!popup);
}

void tst_FindToolBar::placeHolderColoursBar()
{
    // Reads the icon from the bar at each call, since the bar changes it when it moves to another
    // placeholder.
    const auto closeImage = [this] {
        return child<QToolButton>(bar(), "close")->icon().pixmap(16).toImage();
    };
    Q_INIT_RESOURCE(core);
    const QImage dark = QIcon(":/core/images/darkclose.png").pixmap(16).toImage();
    const QImage normal = QIcon(":/core/images/button_close.png").pixmap(16).toImage();
    // If both icons were missing or alike, the comparisons below would prove nothing.
    QVERIFY(!dark.isNull() && !normal.isNull() && dark != normal);
    {
        SearchWindow light;
        // Set before the bar arrives, as the bar takes its colouring from the placeholder it
        // enters.
        light.placeHolder->setLightColored(true);
        commandAction("Find.FindInCurrentDocument")->trigger();
        QVERIFY(bar()->isLightColored());
        // A light bar needs the dark icon to stand out.
        QCOMPARE(closeImage(), dark);
    }
    // The light window is gone by now. The same bar enters a plain placeholder and has to drop the
    // light look again.
    SearchWindow plain;
    commandAction("Find.FindInCurrentDocument")->trigger();
    QVERIFY(!bar()->isLightColored());
    QCOMPARE(closeImage(), normal);
}

QTEST_MAIN(tst_FindToolBar)

#include "tst_findtoolbar.moc"
