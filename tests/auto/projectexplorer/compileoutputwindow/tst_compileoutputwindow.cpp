/*
 * Drives one compile output pane through appendText, registerPositionOf and synthetic mouse
 * events, then reads back the text view, the task hub's signals and the progress widget.
 * initTestCase builds the plugin, the environment and the pane once; init empties the pane and the
 * task hub before each test, so block numbers start at 0 again. A link is registered before the
 * line it covers is printed, because the pane counts from the block that the next output will
 * fill. Tests that change the pane's zoom or the shared project settings put them back, since
 * later tests use the same objects.
 */
#include <projectexplorer/buildprogress.h>
#include <projectexplorer/compileoutputwindow.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/showoutputtaskhandler.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>

#include <testlib/buildqueueenvironment.h>
#include <testlib/marktheme.h>

#include <core/icore.h>
#include <texteditor/behaviorsettingspage.h>
#include <texteditor/texteditorsettings.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// The three colours differ from one another, so a format that takes the wrong theme entry is
// noticed. They carry full alpha because formats() compares the whole rgba() value.
const QRgb normalColor = 0xff101010;
const QRgb errorColor = 0xffc00000;
const QRgb messageColor = 0xff0000c0;

// Tasks made here share file, line and category, so tests tell them apart by taskId and not by
// position.
Task compileTask(const QString &description)
{
    return Task(Task::Error, description, Utils::FileName::fromString("/src/a.cpp"), 3,
                "Task.Category.Compile");
}

} // namespace

class tst_CompileOutputWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void paneLook();
    void formats_data();
    void formats();
    void colourCarriesUntilFlush();
    void linksSelectTheTaskLines();
    void noLinkWithoutLinesOrPastTheLimit_data();
    void noLinkWithoutLinesOrPastTheLimit();
    void click_data();
    void click();
    void showPositionCentresTheLines();
    void hoverShowsLinks();
    void laterTaskOwnsSharedBlock();
    void clearForgetsLinks();
    void showOutputHandler();
    void wordWrapFollowsSetting();
    void zoomComesFromSettings();
    void buildProgressCounts();
    void buildProgressLook_data();
    void buildProgressLook();
    // Last: it makes a second pane with the text editor settings present.
    void zoomFollowsBehaviourSetting();

private:
    QPlainTextEdit *view() const { return m_env->outputView(); }
    void appendLines(int count);
    Task printLinkedLine(const QString &description);
    QPoint pointOfBlock(int block) const;

    // Holds the theme file and the config directory that the environment reads, so the user's own
    // settings stay out of the tests.
    QTemporaryDir m_dir;
    std::unique_ptr<ProjectExplorerPlugin> m_plugin;
    std::unique_ptr<TestLib::BuildQueueEnvironment> m_env;
    // Taken from m_env in initTestCase and not deleted here. It must not be used once
    // cleanupTestCase has reset m_env.
    CompileOutputWindow *m_pane = nullptr;
};

void tst_CompileOutputWindow::initTestCase()
{
    // Test mode moves the standard writable locations away from the user's real ones, so it has to
    // come before anything looks them up.
    QStandardPaths::setTestModeEnabled(true);
    // Resources linked in from a static library are not registered by themselves; this call does
    // it explicitly.
    Q_INIT_RESOURCE(core);
    QVERIFY(m_dir.isValid());
    TestLib::installMarkTheme(m_dir.filePath("theme.ini"),
                              {{"TextColorNormal", normalColor},
                               {"OutputPanes_ErrorMessageTextColor", errorColor},
                               {"OutputPanes_MessageOutput", messageColor}});
    // The pane follows the settings of the plugin that exists when it is made.
    m_plugin = std::make_unique<ProjectExplorerPlugin>();
    // Each ignoreMessage call covers a single message, so the assertion is expected twice. QtTest
    // also fails the function when an announced message does not arrive, so the number of calls
    // has to match.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    {
        // The inner scope destroys the QSettings object, which writes the file to disk before the
        // environment is built on the same directory. zoomComesFromSettings depends on this value
        // being there in time.
        QSettings user(m_dir.filePath("config/user.ini"), QSettings::IniFormat);
        user.setValue("ProjectExplorer/CompileOutput/Zoom", 2.5);
    }
    m_env = std::make_unique<TestLib::BuildQueueEnvironment>(m_dir.path());
    m_pane = m_env->outputPane;
    // A shown view of known size gives pointOfBlock real coordinates, and at 300 pixels it is far
    // too low for the 200 lines of showPositionCentresTheLines, so that test has to scroll.
    view()->resize(600, 300);
    view()->show();
    QVERIFY(QTest::qWaitForWindowExposed(view()));
}

void tst_CompileOutputWindow::cleanupTestCase()
{
    // Torn down in the reverse order of initTestCase: the pane follows the plugin's settings, so
    // it goes before the plugin, and the theme goes last.
    m_env.reset();
    m_plugin.reset();
    Utils::setGlobalTheme(nullptr);
}

// Clearing removes the text, but a colour opened by an escape sequence would still tint the next
// test's output. flush ends it, as colourCarriesUntilFlush shows.
void tst_CompileOutputWindow::init()
{
    m_pane->clearContents();
    m_pane->flush();
    TaskHub::clearTasks();
}

void tst_CompileOutputWindow::appendLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString("line %1\n").arg(i);
    m_pane->appendText(text, BuildStep::NormalOutput);
}

// "first", then the task's line (block 1) linked to it, then "last".
Task tst_CompileOutputWindow::printLinkedLine(const QString &description)
{
    m_pane->appendText("first\n", BuildStep::NormalOutput);
    const Task task = compileTask(description);
    // One block exists at this point, number 0, so a range of one line with nothing skipped covers
    // block 1, which the error line below then fills. Registering after that append would link
    // "last" instead.
    m_pane->registerPositionOf(task, 1, 0);
    m_pane->appendText("a.cpp:3: error: " + description + "\n", BuildStep::ErrorOutput);
    m_pane->appendText("last\n", BuildStep::NormalOutput);
    return task;
}

// cursorRect is in viewport coordinates, which the mouse events need. The shift of 4 pixels moves
// the point from the left edge onto the first character. The block has to be scrolled into view,
// or the point lies outside the viewport.
QPoint tst_CompileOutputWindow::pointOfBlock(int block) const
{
    QTextCursor cursor(view()->document()->findBlockByNumber(block));
    return view()->cursorRect(cursor).center() + QPoint(4, 0);
}

void tst_CompileOutputWindow::paneLook()
{
    QCOMPARE(m_pane->displayName(), QString("Compile Output"));
    QCOMPARE(m_pane->priorityInStatusBar(), 50);
    QCOMPARE(view()->windowTitle(), QString("Compile Output"));
    QVERIFY(view()->isReadOnly());
    QVERIFY(!view()->isUndoRedoEnabled());
    // The order of the tool bar widgets is part of what is checked: cancel, then larger, then
    // smaller. zoomFollowsBehaviourSetting relies on positions 1 and 2 as well.
    const QList<QWidget *> tools = m_pane->toolBarWidgets();
    QCOMPARE(tools.size(), 3);
    QCOMPARE(qobject_cast<QToolButton *>(tools.at(0))->defaultAction(), &m_env->cancelAction);
    QCOMPARE(tools.at(1)->toolTip(), QString("Increase Font Size"));
    QCOMPARE(tools.at(2)->toolTip(), QString("Decrease Font Size"));

    // Zooming is on by default; a click changes the size by one point.
    QVERIFY(tools.at(1)->isEnabled());
    const qreal size = view()->font().pointSizeF();
    qobject_cast<QToolButton *>(tools.at(1))->click();
    QCOMPARE(view()->font().pointSizeF(), size + 1);
    // The step back down also restores the shared view, from which zoomComesFromSettings later
    // reads 2.5.
    qobject_cast<QToolButton *>(tools.at(2))->click();
    QCOMPARE(view()->font().pointSizeF(), size);
}

void tst_CompileOutputWindow::formats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<int>("weight");
    QTest::newRow("normal") << int(BuildStep::NormalOutput) << normalColor << int(QFont::Normal);
    QTest::newRow("error") << int(BuildStep::ErrorOutput) << errorColor << int(QFont::Normal);
    // Messages are expected to keep the view's own weight, so it is read from the view and not
    // written as a constant. This works because QtTest runs initTestCase, which makes the view,
    // before any data function.
    QTest::newRow("message") << int(BuildStep::MessageOutput) << messageColor
                             << int(view()->font().weight());
    QTest::newRow("error-message") << int(BuildStep::ErrorMessageOutput) << errorColor
                                   << int(QFont::Bold);
}

void tst_CompileOutputWindow::formats()
{
    QFETCH(int, format);
    QFETCH(QRgb, color);
    QFETCH(int, weight);
    m_pane->appendText("text\n", BuildStep::OutputFormat(format));
    // init has emptied the view, so the appended text is the first fragment of block 0.
    const QTextCharFormat f = view()->document()->firstBlock().begin().fragment().charFormat();
    QCOMPARE(f.foreground().color().rgba(), color);
    QCOMPARE(f.fontWeight(), weight);
}

void tst_CompileOutputWindow::colourCarriesUntilFlush()
{
    // The escape sequence [32m selects a green foreground and no reset follows it, so the colour
    // stays open across the next append, which has no sequence of its own.
    m_pane->appendText("\x1b[32mgreen\n", BuildStep::NormalOutput);
    m_pane->appendText("still green\n", BuildStep::NormalOutput);
    m_pane->flush();
    m_pane->appendText("own colour\n", BuildStep::NormalOutput);

    const auto colorOf = [this](int block) {
        return view()->document()->findBlockByNumber(block).begin().fragment().charFormat()
            .foreground().color();
    };
    // The sequence must not show up as text. The last newline adds no empty block either: the pane
    // holds it back until more output comes, which is why a link can be registered for a block
    // that is not there yet.
    QCOMPARE(view()->toPlainText(), QString("green\nstill green\nown colour"));
    // The exact shade of green is not fixed here, only that it differs from the normal colour and
    // that block 1 shares it.
    QVERIFY(colorOf(0).rgba() != normalColor);
    QCOMPARE(colorOf(1), colorOf(0));
    QCOMPARE(colorOf(2).rgba(), normalColor);
}

void tst_CompileOutputWindow::linksSelectTheTaskLines()
{
    m_pane->appendText("make: entering\n", BuildStep::NormalOutput);
    m_pane->appendText("a.cpp:3: error: x\n", BuildStep::ErrorOutput);
    // The second line of a diagnostic is being parsed; it is printed next.
    const Task task = compileTask("x");
    // Blocks 0 and 1 are printed and block 2 comes next. A range of two lines ending there covers
    // blocks 1 and 2, the error line and the code line below it.
    m_pane->registerPositionOf(task, 2, 0);
    m_pane->appendText("  int x;\n", BuildStep::ErrorOutput);
    m_pane->appendText("make: leaving\n", BuildStep::NormalOutput);

    QVERIFY(m_pane->knowsPositionOf(task));
    m_pane->showPositionOf(task);
    // selectedText() separates blocks with U+2029, the paragraph separator, and not with a
    // newline.
    QCOMPARE(view()->textCursor().selectedText(), QString("a.cpp:3: error: x\u2029  int x;"));

    // skipLines moves the range back over the newest lines.
    const Task earlier = compileTask("earlier");
    // Four blocks are printed, 0 to 3, so the next one is 4. Skipping 2 lines brings the end back
    // to block 2, and a length of 1 selects only that block.
    m_pane->registerPositionOf(earlier, 1, 2);
    m_pane->showPositionOf(earlier);
    QCOMPARE(view()->textCursor().selectedText(), QString("  int x;"));
}

// With 99999 lines printed the next block is the 100000th and can still be linked. With 100000
// lines there is no room for it, so a link would point at a line that is not printed. A range of
// zero lines is refused at every length.
void tst_CompileOutputWindow::noLinkWithoutLinesOrPastTheLimit_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("linked");
    QTest::addColumn<bool>("known");
    QTest::newRow("linked") << 10 << 1 << true;
    QTest::newRow("no-lines") << 10 << 0 << false;
    QTest::newRow("below-limit") << 99999 << 1 << true;
    // The full view drops further output.
    QTest::newRow("at-limit") << 100000 << 1 << false;
    QTest::newRow("past-limit") << 100010 << 1 << false;
}

void tst_CompileOutputWindow::noLinkWithoutLinesOrPastTheLimit()
{
    QFETCH(int, lines);
    QFETCH(int, linked);
    QFETCH(bool, known);
    appendLines(lines);
    const Task task = compileTask("limit");
    m_pane->registerPositionOf(task, linked, 0);
    QCOMPARE(m_pane->knowsPositionOf(task), known);
    // The handler comes from the plugin manager's object pool. Its canHandle must agree with the
    // pane, or the action would be offered for a task that has no output to show.
    auto handler = ExtensionSystem::PluginManager::objectsOfType<ShowOutputTaskHandler>().value(0);
    QCOMPARE(handler->canHandle(task), known);
}

// The row names give the sum of the horizontal and vertical moves: (2, 1) is 3 and still counts as
// a click, (3, 1) is 4 and counts as a drag, so selecting text with the mouse does not open a
// task.
void tst_CompileOutputWindow::click_data()
{
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<bool>("opens");
    QTest::newRow("still") << QPoint(0, 0) << true;
    QTest::newRow("three-pixels") << QPoint(2, 1) << true;
    QTest::newRow("four-pixels-drag") << QPoint(3, 1) << false;
}

void tst_CompileOutputWindow::click()
{
    QFETCH(QPoint, move);
    QFETCH(bool, opens);
    const Task task = printLinkedLine("clicked");

    QSignalSpy opened(TaskHub::instance(), &TaskHub::openTask);
    const QPoint at = pointOfBlock(1);
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at + move);
    QCOMPARE(opened.count(), opens ? 1 : 0);
    // The first argument of openTask is the id of the task, which shows that the link leads to
    // this task and not merely to some task.
    if (opens)
        QCOMPARE(opened.at(0).at(0).toUInt(), task.taskId);

    // Lines without a task open nothing.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, pointOfBlock(2));
    // The count must stay where the first press left it, for the rows that opened the task and for
    // the one that did not.
    QCOMPARE(opened.count(), opens ? 1 : 0);
}

void tst_CompileOutputWindow::showPositionCentresTheLines()
{
    appendLines(100);
    const Task task = compileTask("middle");
    m_pane->registerPositionOf(task, 1, 0);
    appendLines(100);
    m_pane->showPositionOf(task);
    QCOMPARE(view()->textCursor().selectedText(), QString("line 0"));

    // Not merely scrolled into view at an edge: the lines sit in the middle.
    const int height = view()->viewport()->height();
    // The middle half of the viewport is accepted: for a height of 300, y has to lie between 75
    // and 225.
    const int y = view()->cursorRect().center().y();
    QVERIFY2(y > height / 4 && y < height * 3 / 4, qPrintable(QString::number(y)));
}

void tst_CompileOutputWindow::hoverShowsLinks()
{
    printLinkedLine("hovered");
    // Without mouse tracking Qt delivers move events only while a button is held. The events below
    // are sent directly and would arrive anyway, so tracking needs its own check.
    QVERIFY(view()->hasMouseTracking());
    const auto cursorOver = [this](int block) {
        QMouseEvent move(QEvent::MouseMove, pointOfBlock(block), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view()->viewport(), &move);
        return view()->viewport()->cursor().shape();
    };
    QCOMPARE(cursorOver(1), Qt::PointingHandCursor);
    QCOMPARE(cursorOver(2), Qt::IBeamCursor);
    // Going back to the linked line checks both directions of the change, and it leaves the hand
    // cursor set, so the check after clearing has something to undo.
    QCOMPARE(cursorOver(1), Qt::PointingHandCursor);
    m_pane->clearContents();
    m_pane->appendText("first\nsecond\n", BuildStep::NormalOutput);
    QCOMPARE(cursorOver(1), Qt::IBeamCursor);
}

// Both tasks are registered while block 1 is still to come, so both cover it. A click can open
// only one of them, and the later registration wins.
void tst_CompileOutputWindow::laterTaskOwnsSharedBlock()
{
    m_pane->appendText("first\n", BuildStep::NormalOutput);
    const Task older = compileTask("older");
    const Task newer = compileTask("newer");
    m_pane->registerPositionOf(older, 1, 0);
    m_pane->registerPositionOf(newer, 1, 0);
    m_pane->appendText("shared\n", BuildStep::ErrorOutput);

    QSignalSpy opened(TaskHub::instance(), &TaskHub::openTask);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, pointOfBlock(1));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toUInt(), newer.taskId);
}

void tst_CompileOutputWindow::clearForgetsLinks()
{
    const Task task = printLinkedLine("forgotten");
    QVERIFY(m_pane->knowsPositionOf(task));

    m_pane->clearContents();
    QVERIFY(!m_pane->knowsPositionOf(task));
    // New text fills block 1 again, so the click lands on a real line with the number the
    // forgotten link had. A link kept by block number would open the old task here.
    m_pane->appendText("first\nsecond\n", BuildStep::NormalOutput);
    QSignalSpy opened(TaskHub::instance(), &TaskHub::openTask);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, pointOfBlock(1));
    QCOMPARE(opened.count(), 0);
}

void tst_CompileOutputWindow::showOutputHandler()
{
    auto handler = ExtensionSystem::PluginManager::objectsOfType<ShowOutputTaskHandler>().value(0);
    QVERIFY(handler);
    // The action is created without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<QAction> action(handler->createAction(nullptr));
    QCOMPARE(action->text(), QString("Show &Output"));
    QCOMPARE(action->toolTip(), QString("Show output generating this issue."));
    QCOMPARE(action->shortcut(), QKeySequence("O"));
    // With this context the single letter works only while the focus is in the widget that holds
    // the action or in one of its children, so typing elsewhere is not disturbed.
    QCOMPARE(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);

    const Task task = printLinkedLine("shown");
    // This task is never registered with the pane, so there is no output for the handler to show.
    const Task kitTask(Task::Error, "kit problem", Utils::FileName(), -1,
                       "Task.Category.Buildsystem");
    QVERIFY(handler->canHandle(task));
    QVERIFY(!handler->canHandle(kitTask));

    QSignalSpy shown(m_pane, &Core::IOutputPane::showPage);
    handler->handle(task);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toInt(), 3);
    QCOMPARE(view()->textCursor().selectedText(), QString("a.cpp:3: error: shown"));

    // Output cleared after the action was enabled: nothing happens.
    m_pane->clearContents();
    // canHandle was true when the link existed, but handle must look again. The count stays at 1,
    // so the pane is not raised for output that is gone.
    handler->handle(task);
    QCOMPARE(shown.count(), 1);
}

// Each update is checked straight after the call with no event loop in between, so the existing
// pane has to react at once. Wrapping is switched on again at the end because the pane and the
// settings are shared.
void tst_CompileOutputWindow::wordWrapFollowsSetting()
{
    QCOMPARE(view()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    settings.wrapAppOutput = false;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    QCOMPARE(view()->wordWrapMode(), QTextOption::NoWrap);
    settings.wrapAppOutput = true;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    QCOMPARE(view()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void tst_CompileOutputWindow::zoomComesFromSettings()
{
    QCOMPARE(qobject_cast<Core::OutputWindow *>(view())->fontZoom(), 2.5f);
}

void tst_CompileOutputWindow::buildProgressCounts()
{
    BuildProgress progress(m_env->taskPane);
    progress.show();
    // The labels are looked up once and used through every later change, so the widget has to show
    // and hide the same labels and not replace them.
    const QList<QLabel *> labels = progress.findChildren<QLabel *>();
    const auto shownTexts = [&] {
        // Reduces the visible labels to strings: a label with a pixmap becomes "icon", any other
        // gives its text. Three errors and one warning read as icon, 3, icon, 1. isVisible() is
        // true only inside a shown window, hence the show() above.
        QStringList texts;
        for (QLabel *label : labels) {
            if (label->isVisible())
                texts << (label->pixmap(Qt::ReturnByValue).isNull() ? label->text() : QString("icon"));
        }
        return texts;
    };
    QCOMPARE(shownTexts(), QStringList());

    for (int i = 0; i < 3; ++i)
        TaskHub::addTask(compileTask(QString("error %1").arg(i)));
    QCOMPARE(shownTexts(), QStringList({"icon", "3"}));

    TaskHub::addTask(Task(Task::Warning, "warned", Utils::FileName(), -1, "Task.Category.Deploy"));
    // Issues of other categories are not counted.
    TaskHub::addCategory("Test.Other", "Other");
    TaskHub::addTask(Task(Task::Warning, "other", Utils::FileName(), -1, "Test.Other"));
    QCOMPARE(shownTexts(), QStringList({"icon", "3", "icon", "1"}));

    TaskHub::clearTasks();
    QCOMPARE(shownTexts(), QStringList());
}

void tst_CompileOutputWindow::buildProgressLook_data()
{
    // Issues as "type:category" (e = error, w = warning), shown pairs as icon counts.
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QStringList>("issues");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("none") << true << QStringList() << QStringList();
    QTest::newRow("warnings-only") << false << QStringList({"w:Task.Category.Compile"})
                                   << QStringList({"icon", "1"});
    QTest::newRow("build-system-error")
        << true << QStringList({"e:Task.Category.Buildsystem", "w:Task.Category.Buildsystem"})
        << QStringList({"icon", "1", "icon", "1"});
    // The three errors come from three different categories and add up to one count. Errors are
    // shown before warnings whatever the order of the issues.
    QTest::newRow("all-categories")
        << false
        << QStringList({"e:Task.Category.Deploy", "e:Task.Category.Compile",
                        "e:Task.Category.Buildsystem", "w:Task.Category.Deploy"})
        << QStringList({"icon", "3", "icon", "1"});
}

void tst_CompileOutputWindow::buildProgressLook()
{
    QFETCH(bool, horizontal);
    QFETCH(QStringList, issues);
    QFETCH(QStringList, shown);
    BuildProgress progress(m_env->taskPane, horizontal ? Qt::Horizontal : Qt::Vertical);
    progress.show();
    for (const QString &issue : issues) {
        // The issue string serves as description, type and category: "w:Task.Category.Compile"
        // gives a warning, and mid(2) cuts off "w:" to leave the category name.
        TaskHub::addTask(Task(issue.startsWith('e') ? Task::Error : Task::Warning, issue,
                              Utils::FileName(), -1, Core::Id::fromString(issue.mid(2))));
    }

    auto content = progress.findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    auto layout = qobject_cast<QBoxLayout *>(content->layout());
    QCOMPARE(layout->direction(), horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QCOMPARE(layout->contentsMargins(), QMargins(8, 2, 0, 2));
    QStringList texts;
    for (QLabel *label : progress.findChildren<QLabel *>()) {
        // A hidden pair is disabled too.
        QCOMPARE(label->isEnabled(), label->isVisibleTo(content));
        if (!label->isVisible())
            continue;
        if (label->pixmap(Qt::ReturnByValue).isNull()) {
            texts << label->text();
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pointSizeF(), 7.5);
        } else {
            texts << "icon";
        }
    }
    QCOMPARE(texts, shown);
    // A failed check returns before this line, but init clears the hub as well, so the next row
    // still starts with no issues.
    TaskHub::clearTasks();
}

void tst_CompileOutputWindow::zoomFollowsBehaviourSetting()
{
    // Locals are destroyed in reverse order, so the pane goes first and owner then deletes the
    // settings object the pane has been following.
    QObject owner;
    new TextEditor::TextEditorSettings(&owner);
    CompileOutputWindow pane(nullptr);
    using TextEditor::BehaviorSettingsPage;
    auto page = ExtensionSystem::PluginManager::objectsOfType<BehaviorSettingsPage>().value(0);
    QVERIFY(page);
    auto zooming = page->widget()->findChild<QCheckBox *>("scrollWheelZooming");
    QVERIFY(zooming);
    const QList<QWidget *> tools = pane.toolBarWidgets();
    QWidget *view = pane.outputWidget(nullptr);
    // Sends one wheel notch, an angle delta of 120, with Ctrl held and returns the change in point
    // size: 0 while zooming is off, 1 while it is on. The event goes to the viewport because that
    // is where a scroll area receives wheel events.
    const auto ctrlWheel = [view] {
        QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPoint(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        const qreal before = view->font().pointSizeF();
        QCoreApplication::sendEvent(qobject_cast<QPlainTextEdit *>(view)->viewport(), &wheel);
        return view->font().pointSizeF() - before;
    };

    // Changing the box only edits the page. The setting reaches the pane with apply(), so each
    // check comes after that call.
    zooming->setChecked(false);
    page->apply();
    QVERIFY(!tools.at(1)->isEnabled());
    QVERIFY(!tools.at(2)->isEnabled());
    QCOMPARE(ctrlWheel(), 0.0);

    zooming->setChecked(true);
    page->apply();
    QVERIFY(tools.at(1)->isEnabled());
    QVERIFY(tools.at(2)->isEnabled());
    QCOMPARE(ctrlWheel(), 1.0);
    page->finish();
}

// The test class is declared in a .cpp file, so its moc output has to be included below; without
// it the Q_OBJECT class would not link.
QTEST_MAIN(tst_CompileOutputWindow)

#include "tst_compileoutputwindow.moc"
