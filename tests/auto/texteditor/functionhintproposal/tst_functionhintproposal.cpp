/*
 * Checks the function hint shown above the cursor: its text and position, paging through
 * overloads, following the typed arguments, and the ways it closes. A small model marks the active
 * argument in bold, and most tests put a hint widget on a fresh editor directly through
 * showHint(); those about typing go through the code assistant with a synchronous provider
 * instead. What the user would see is read from the labels of the visible tooltip frame, not from
 * the hint widget, which stays hidden itself. A closed hint is deleted later by the event loop, so
 * tests hold it in a QPointer and wait for that to become null.
 */
#include <testlib/assistenvironment.h>

#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/codeassistant.h>
#include <texteditor/codeassist/completionassistprovider.h>
#include <texteditor/codeassist/functionhintproposal.h>
#include <texteditor/codeassist/functionhintproposalwidget.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/ifunctionhintproposalmodel.h>
#include <texteditor/texteditorwidget.h>

#include <utils/faketooltip.h>

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace TextEditor;

namespace {

// Calls into the models, to tell what the hint asked for.
int textCalls = 0;
// Neither counter is ever reset, so a test must remember the value first and compare with that.
int activeArgumentCalls = 0;

// Signatures like "f(int a, int b)"; the argument the cursor is in is bold.
class SignatureModel : public IFunctionHintProposalModel
{
public:
    explicit SignatureModel(const QStringList &signatures) : m_signatures(signatures) {}

    // The current argument survives a reset.
    void reset() override {}
    int size() const override { return m_signatures.size(); }

    // Takes the list between the parentheses apart, marks the current argument and joins it again.
    // With argument 1, "f(int a, int b)" becomes "f(int a, <b>int b</b>)".
    QString text(int index) const override
    {
        ++textCalls;
        const QString signature = m_signatures.at(index);
        const int open = signature.indexOf(QLatin1Char('('));
        // Relies on the signature ending with ')' and on arguments separated by exactly a comma
        // and a space.
        QStringList arguments = signature.mid(open + 1).chopped(1).split(", ");
        // Overloads differ in length: with argument 1 current, "f(int a)" has nothing to mark and
        // is returned unmarked.
        if (m_currentArgument < arguments.size())
            arguments[m_currentArgument] = "<b>" + arguments.at(m_currentArgument) + "</b>";
        return signature.left(open + 1) + arguments.join(", ") + ')';
    }

    // Commas outside nested parentheses; a closing one ends the list.
    int activeArgument(const QString &prefix) const override
    {
        ++activeArgumentCalls;
        int argument = 0;
        int depth = 0;
        // In "g(1, 2" the comma is met at depth 1 and the result stays 0. In "1)" the depth falls
        // to -1 and the function returns -1 at once, leaving the remembered argument as it was.
        for (const QChar c : prefix) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth < 0)
                return -1;
            else if (c == QLatin1Char(',') && depth == 0)
                ++argument;
        }
        // Remembered for text(), which gets no argument index of its own. The bold part therefore
        // moves only if this function is called before the text is fetched again.
        m_currentArgument = argument;
        return argument;
    }

private:
    QStringList m_signatures;
    // Mutable because both functions that share it are const. Starting at 0 makes the first
    // argument bold even if nothing has been parsed yet.
    mutable int m_currentArgument = 0;
};

// Answers a request at once with a hint for fixed signatures, based at the cursor position of the
// request.
class HintProcessor : public IAssistProcessor
{
public:
    explicit HintProcessor(const QStringList &signatures) : m_signatures(signatures) {}

    IAssistProposal *perform(const AssistInterface *interface) override
    {
        // Takes over the interface and deletes it on return, after its position has been read for
        // the proposal.
        std::unique_ptr<const AssistInterface> owned(interface);
        return new FunctionHintProposal(interface->position(), new SignatureModel(m_signatures));
    }

private:
    QStringList m_signatures;
};

// Set the signatures before invoking the assistant: each new processor copies them, so a later
// change does not reach one that already exists.
class HintProvider : public CompletionAssistProvider
{
public:
    // Being synchronous, the hint is already up when invoke() returns, and the tests look for its
    // frame right away without waiting.
    RunType runType() const override { return Synchronous; }
    bool supportsEditor(Core::Id) const override { return true; }
    IAssistProcessor *createProcessor() const override { return new HintProcessor(signatures); }

    QStringList signatures;
};

// Searches the top-level windows for a visible tooltip frame and returns null if there is none. A
// frame that is closed but not yet deleted does not count.
Utils::FakeToolTip *shownFrame()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto frame = qobject_cast<Utils::FakeToolTip *>(widget);
        if (frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// Tells the two labels in the frame apart by their text format: the hint is rich text, for the
// bold argument, and the other label is the pager.
QLabel *labelOf(QWidget *frame, bool hint)
{
    for (QLabel *label : frame->findChildren<QLabel *>()) {
        if ((label->textFormat() == Qt::RichText) == hint)
            return label;
    }
    return nullptr;
}

// This and the two helpers below use the label unchecked, so the frame must have been verified
// first.
QString hintText(QWidget *frame) { return labelOf(frame, true)->text(); }
QString pageText(QWidget *frame) { return labelOf(frame, false)->text(); }
// Asks whether the pager would be visible within the frame, whatever the state of the frame
// itself.
bool pagerShown(QWidget *frame) { return labelOf(frame, false)->isVisibleTo(frame); }

// Delivers a single press or release, and does so before returning. QTest::keyClick() would always
// send both halves, which the Escape test must keep apart.
void sendKey(QObject *receiver, QEvent::Type type, int key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
}

} // namespace

// Each test gets a new editor and assistant from init(). Tests using showHint() drive the widget
// alone; those calling invoke() include the assistant, which feeds typed text back into the hint.
class tst_FunctionHintProposal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void proposal();
    void showsAboveTheCursor();
    void placement_data();
    void placement();
    void pagesThroughOverloads();
    void singleSignatureLeavesArrowsToTheEditor();
    void followsTheArguments_data();
    void followsTheArguments();
    void escapeClosesOnRelease();
    void mouse();
    void textAsksOnlyWhenTheArgumentChanges();
    void closedHintLetsKeysThrough();
    void editorFocusLossCloses_data();
    void editorFocusLossCloses();
    void frameClosedFromOutsideEndsTheHint();
    void misuse_data();
    void misuse();

private:
    // A hint configured as the assistant would, shown at the cursor.
    FunctionHintProposalWidget *showHint(const QStringList &signatures,
                                         const QRect &displayRect = QRect());

    // Owns the editor and the assistant; the two plain pointers below are valid only from init()
    // to cleanup().
    TestLib::AssistEnvironment m_env;
    TextEditorWidget *m_editor = nullptr;
    CodeAssistant *m_assistant = nullptr;
};

void tst_FunctionHintProposal::initTestCase()
{
    // Set before the environment starts, so that lookups through QStandardPaths go to test
    // locations and not to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp());
}

void tst_FunctionHintProposal::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_FunctionHintProposal::init()
{
    QVERIFY(m_env.createEditor(QPoint(50, 200)));
    m_editor = m_env.editor.get();
    m_assistant = m_env.assistant.get();
    // The cursor ends up right behind the open parenthesis, at position 13, where arguments would
    // be typed. The line above it gives the Up key somewhere to go.
    m_editor->setPlainText("first line\nf(");
    m_editor->moveCursor(QTextCursor::End);
    QApplication::setActiveWindow(m_editor);
    m_editor->setFocus();
    // The key and focus checks need an active window, and activation arrives asynchronously.
    QVERIFY(QTest::qWaitForWindowActive(m_editor));
}

void tst_FunctionHintProposal::cleanup()
{
    m_env.destroyEditor();
    // No test may leave a visible hint behind, or shownFrame() could find the wrong one in the
    // next test.
    QVERIFY(!shownFrame());
}

// Sets everything up before showProposal(), which needs the model and the assistant. A null
// rectangle means the place of the cursor. The widget deletes itself after closing, so callers
// keep it in a QPointer and do not delete it.
FunctionHintProposalWidget *tst_FunctionHintProposal::showHint(const QStringList &signatures,
                                                               const QRect &displayRect)
{
    auto widget = new FunctionHintProposalWidget;
    widget->setAssistant(m_assistant);
    widget->setUnderlyingWidget(m_editor);
    widget->setModel(new SignatureModel(signatures));
    widget->setDisplayRect(displayRect.isNull() ? m_editor->globalCursorRect(m_editor->position())
                                                : displayRect);
    // Nothing has been typed after the parenthesis yet, so the first argument is the active one.
    widget->showProposal(QString());
    return widget;
}

void tst_FunctionHintProposal::proposal()
{
    auto model = new SignatureModel({"f(int a)"});
    FunctionHintProposal proposal(7, model);
    QVERIFY(proposal.isFragile());
    QVERIFY(!proposal.isCorrective());
    QCOMPARE(proposal.basePosition(), 7);
    QCOMPARE(proposal.model(), model);
    std::unique_ptr<IAssistProposalWidget> widget(proposal.createWidget());
    QVERIFY(qobject_cast<FunctionHintProposalWidget *>(widget.get()));
    QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    // The proposal never owns its model; a widget takes it over.
    widget->setModel(model);
}

void tst_FunctionHintProposal::showsAboveTheCursor()
{
    QPointer<FunctionHintProposalWidget> widget = showHint({"f(int a, int b)"});
    Utils::FakeToolTip *frame = shownFrame();
    QVERIFY(frame);
    // The widget only controls the hint; the separate frame is what appears on screen.
    QVERIFY(!widget->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_editor);
    QCOMPARE(hintText(frame), QString("f(<b>int a</b>, int b)"));
    QVERIFY(!pagerShown(frame));

    const QRect cursorRect = m_editor->globalCursorRect(m_editor->position());
    // Leaves one free pixel row between hint and cursor. With the cursor's top at 300 and a frame
    // 20 high, y is 279, the frame ends at row 298 and row 299 stays empty.
    QCOMPARE(frame->pos(), QPoint(cursorRect.left(), cursorRect.top() - frame->height() - 1));
    widget->closeProposal();
}

void tst_FunctionHintProposal::placement_data()
{
    QTest::addColumn<bool>("atRightEdge");
    QTest::addColumn<bool>("tooWide");

    QTest::newRow("fits") << false << false;
    QTest::newRow("shifted-at-the-right-edge") << true << false;
    QTest::newRow("wider-than-the-screen-wraps") << false << true;
}

// Uses a display rectangle of its own in place of the cursor's, which makes the position
// independent of the editor.
void tst_FunctionHintProposal::placement()
{
    QFETCH(bool, atRightEdge);
    QFETCH(bool, tooWide);

    const QRect screen = m_editor->screen()->geometry();
    QRect displayRect(100, 300, 2, 16);
    // Only 20 pixels remain to the right, less than the hint needs, so it has to move left.
    if (atRightEdge)
        displayRect.moveLeft(screen.right() - 20);
    QStringList arguments;
    for (int i = 0; i < (tooWide ? 200 : 2); ++i)
        arguments.append(QString("int argument%1").arg(i));
    const QString signature = "f(" + arguments.join(", ") + ')';

    QPointer<FunctionHintProposalWidget> widget = showHint({signature}, displayRect);
    Utils::FakeToolTip *frame = shownFrame();
    QVERIFY(frame);
    const QLabel *hint = labelOf(frame, true);
    QCOMPARE(hint->wordWrap(), tooWide);
    if (tooWide) {
        // A hint that is too wide is cut to 10 pixels less than the screen and wraps into several
        // lines.
        QCOMPARE(frame->width(), screen.width() - 10);
        QVERIFY(frame->height() > 3 * hint->fontMetrics().height());
    } else {
        QCOMPARE(frame->size(), frame->minimumSizeHint());
    }
    QCOMPARE(frame->y(), displayRect.top() - frame->height() - 1);
    // right() is the last pixel column inside the screen: for one 1920 wide starting at 0 it is
    // 1919, so a frame 1910 wide sits at x = 9.
    if (atRightEdge || tooWide)
        QCOMPARE(frame->x(), screen.right() - frame->width());
    else
        QCOMPARE(frame->x(), displayRect.left());
    widget->closeProposal();
}

void tst_FunctionHintProposal::pagesThroughOverloads()
{
    QPointer<FunctionHintProposalWidget> widget =
            showHint({"f(int a)", "f(double d)", "f(char c, int n)"});
    Utils::FakeToolTip *frame = shownFrame();
    QVERIFY(frame);
    QVERIFY(pagerShown(frame));
    QCOMPARE(pageText(frame), QString("1 of 3"));

    const int position = m_editor->position();
    QStringList pages;
    // Three steps down from page 1 go to 2, 3 and round to 1; one step up from there goes round to
    // 3.
    const QList<int> keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
    for (int key : keys) {
        QTest::keyClick(m_editor, Qt::Key(key));
        pages.append(pageText(frame) + ' ' + hintText(frame));
    }
    QCOMPARE(pages, QStringList({"2 of 3 f(<b>double d</b>)",
                                 "3 of 3 f(<b>char c</b>, int n)",
                                 "1 of 3 f(<b>int a</b>)",
                                 "3 of 3 f(<b>char c</b>, int n)"}));
    // The arrows page the hint instead of moving the cursor.
    QCOMPARE(m_editor->position(), position);
    QVERIFY(frame->isVisible());
    widget->closeProposal();
}

void tst_FunctionHintProposal::singleSignatureLeavesArrowsToTheEditor()
{
    QPointer<FunctionHintProposalWidget> widget = showHint({"f(int a)"});
    QVERIFY(shownFrame());
    QTest::keyClick(m_editor, Qt::Key_Up);
    // The cursor left the second line for the first, so the hint passed the key on; with several
    // signatures it would have turned the page.
    QCOMPARE(m_editor->textCursor().blockNumber(), 0);
    QVERIFY(widget);
    widget->closeProposal();
}

void tst_FunctionHintProposal::followsTheArguments_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("hint");

    QTest::newRow("first-argument") << "1" << "f(<b>int a</b>, int b)";
    QTest::newRow("second-argument") << "1, " << "f(int a, <b>int b</b>)";
    // The comma belongs to the inner call and must not move the bold part.
    QTest::newRow("nested-call-stays-in-first") << "g(1, 2" << "f(<b>int a</b>, int b)";
    // Deleting the comma again has to bring the first argument back.
    QTest::newRow("back-to-first") << "1,\b" << "f(<b>int a</b>, int b)";
    QTest::newRow("closing-parenthesis-closes") << "1)" << "";
}

void tst_FunctionHintProposal::followsTheArguments()
{
    QFETCH(QString, typed);
    QFETCH(QString, hint);

    HintProvider provider;
    provider.signatures = QStringList{"f(int a, int b)"};
    // Through the assistant, unlike showHint(), because it is the assistant that passes on what is
    // typed.
    m_assistant->invoke(Completion, &provider);
    Utils::FakeToolTip *frame = shownFrame();
    QVERIFY(frame);

    // Typing goes on in the editor, which keeps the focus; '\b' is Backspace.
    for (const QChar c : typed) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(m_editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(m_editor, QString(c));
    }

    // The row without a hint text expects the hint to close. The frame disappears at once, while
    // the assistant may need the event loop to finish.
    if (hint.isEmpty()) {
        QVERIFY(!frame->isVisible());
        QTRY_VERIFY(!shownFrame());
        QTRY_VERIFY(!m_assistant->isActive());
        return;
    }
    // The same frame must still be in use: typing updates the hint and does not open another.
    QCOMPARE(shownFrame(), frame);
    QCOMPARE(hintText(frame), hint);
}

void tst_FunctionHintProposal::escapeClosesOnRelease()
{
    QPointer<FunctionHintProposalWidget> widget = showHint({"f(int a)"});
    QSignalSpy abortSpy(widget.data(), &IAssistProposalWidget::explicitlyAborted);

    // Escape is the hint's before any shortcut can take it.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // Events start out accepted, so without this the check below would hold even if nobody had
    // handled the event.
    override.ignore();
    QApplication::sendEvent(m_editor, &override);
    QVERIFY(override.isAccepted());
    // Having seen the override, the hint closes on the release, without a key press in between.
    sendKey(m_editor, QEvent::KeyRelease, Qt::Key_Escape);
    QVERIFY(!shownFrame());
    QCOMPARE(abortSpy.count(), 1);
    // Waits for the deferred deletion, so that the second hint starts with the first one gone.
    QTRY_VERIFY(widget.isNull());

    widget = showHint({"f(int a)"});
    QSignalSpy secondAbortSpy(widget.data(), &IAssistProposalWidget::explicitlyAborted);
    // A release whose press the hint did not see changes nothing.
    sendKey(m_editor, QEvent::KeyRelease, Qt::Key_Escape);
    QVERIFY(shownFrame());
    QCOMPARE(secondAbortSpy.count(), 0);

    // The press alone only arms the closing; the hint stays until the matching release and then
    // reports the abort once.
    sendKey(m_editor, QEvent::KeyPress, Qt::Key_Escape);
    QVERIFY(shownFrame());
    sendKey(m_editor, QEvent::KeyRelease, Qt::Key_Escape);
    QVERIFY(!shownFrame());
    QCOMPARE(secondAbortSpy.count(), 1);
    QTRY_VERIFY(widget.isNull());
}

void tst_FunctionHintProposal::textAsksOnlyWhenTheArgumentChanges()
{
    HintProvider provider;
    provider.signatures = QStringList{"f(int a, int b)", "f(double d, int n)"};
    m_assistant->invoke(Completion, &provider);
    Utils::FakeToolTip *frame = shownFrame();
    QVERIFY(frame);

    // Paging is no typing: the model is not asked for the argument.
    int arguments = activeArgumentCalls;
    QTest::keyClick(m_editor, Qt::Key_Down);
    QCOMPARE(pageText(frame), QString("2 of 2"));
    QCOMPARE(activeArgumentCalls, arguments);

    // Typing within the same argument keeps the text and the page.
    const int texts = textCalls;
    QTest::keyClicks(m_editor, "1");
    // Typing does ask the model for the argument. How often is left open, so only an increase is
    // required.
    QVERIFY(activeArgumentCalls > arguments);
    // The argument index is still 0, so the text is not fetched again and the chosen page stays.
    QCOMPARE(textCalls, texts);
    QCOMPARE(pageText(frame), QString("2 of 2"));

    QTest::keyClicks(m_editor, ",");
    // The comma moves to argument 1, which costs exactly one new text, that of the page being
    // shown.
    QCOMPARE(textCalls, texts + 1);
    QCOMPARE(hintText(frame), QString("f(double d, <b>int n</b>)"));
    m_assistant->dismiss();
}

void tst_FunctionHintProposal::closedHintLetsKeysThrough()
{
    QPointer<FunctionHintProposalWidget> widget = showHint({"f(int a)", "f(double d)"});
    QVERIFY(shownFrame());
    widget->closeProposal();
    // Closing hides the hint but leaves the object alive until the event loop runs, and this test
    // works in that gap.
    QVERIFY(widget);

    // Until it is gone, the closed hint takes no keys.
    int seen = 0;
    // Counts key presses arriving at the editor. Returning false lets the editor handle them as
    // usual.
    struct Spy : QObject
    {
        int *seen;
        explicit Spy(int *seen) : seen(seen) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++*seen;
            return false;
        }
    } spy(&seen);
    m_editor->installEventFilter(&spy);
    sendKey(m_editor, QEvent::KeyPress, Qt::Key_Down);
    m_editor->removeEventFilter(&spy);
    QCOMPARE(seen, 1);
    QTRY_VERIFY(widget.isNull());
}

void tst_FunctionHintProposal::mouse()
{
    QPointer<FunctionHintProposalWidget> widget = showHint({"f(int a)", "f(double d)", "f(char c)"});
    Utils::FakeToolTip *frame = shownFrame();
    QVERIFY(frame);
    QWidget *hint = labelOf(frame, true);

    // Sends a wheel turn to the hint label; 120 units of angle are one notch of an ordinary wheel.
    const auto wheel = [hint](int delta) {
        QWheelEvent event(QPointF(5, 5), hint->mapToGlobal(QPoint(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(hint, &event);
    };
    // Turning down goes to the next page. The two turns up that follow go from 2 to 1 and round to
    // 3.
    wheel(-120);
    QCOMPARE(pageText(frame), QString("2 of 3"));
    wheel(120);
    wheel(120);
    QCOMPARE(pageText(frame), QString("3 of 3"));

    // A click on the hint itself keeps it; one in the editor closes it.
    QTest::mouseClick(hint, Qt::LeftButton);
    QVERIFY(frame->isVisible());
    // Clicks land on the viewport, the child widget that receives an editor's mouse events.
    QTest::mouseClick(m_editor->viewport(), Qt::LeftButton);
    QVERIFY(!shownFrame());
    QTRY_VERIFY(widget.isNull());
}

void tst_FunctionHintProposal::editorFocusLossCloses_data()
{
    QTest::addColumn<int>("eventType");

    QTest::newRow("focus-out") << int(QEvent::FocusOut);
    QTest::newRow("window-deactivated") << int(QEvent::WindowDeactivate);
}

void tst_FunctionHintProposal::editorFocusLossCloses()
{
    QFETCH(int, eventType);

    QPointer<FunctionHintProposalWidget> widget = showHint({"f(int a)"});
    QVERIFY(shownFrame());

    // The same event for another widget leaves the hint open.
    QWidget other;
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QEvent deactivate(QEvent::WindowDeactivate);
    // Binds to one of the two events without copying, so that the focus-out row really delivers a
    // QFocusEvent.
    QEvent &event = eventType == QEvent::FocusOut ? static_cast<QEvent &>(focusOut) : deactivate;
    QApplication::sendEvent(&other, &event);
    QVERIFY(shownFrame());

    QApplication::sendEvent(m_editor, &event);
    QVERIFY(!shownFrame());
    QTRY_VERIFY(widget.isNull());
}

// The frame is closed directly, not through the widget, which must notice and delete itself all
// the same.
void tst_FunctionHintProposal::frameClosedFromOutsideEndsTheHint()
{
    QPointer<FunctionHintProposalWidget> widget = showHint({"f(int a)"});
    Utils::FakeToolTip *frame = shownFrame();
    QVERIFY(frame);
    frame->close();
    QTRY_VERIFY(widget.isNull());
}

// Each row breaks one precondition of showProposal(). The condition is the text of the soft assert
// it triggers and must match that expression character for character.
void tst_FunctionHintProposal::misuse_data()
{
    QTest::addColumn<bool>("withAssistant");
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("condition");

    const QStringList one{"f(int a)"};
    QTest::newRow("no-assistant") << false << one << "" << "d->m_model && d->m_assistant";
    QTest::newRow("no-signatures") << true << QStringList() << "" << "d->m_totalHints != 0";
    // The closing parenthesis makes the model return -1: the cursor is already behind the call, so
    // there is nothing to show.
    QTest::newRow("outside-the-call") << true << one << "a)" << "updateAndCheck(prefix)";
}

void tst_FunctionHintProposal::misuse()
{
    QFETCH(bool, withAssistant);
    QFETCH(QStringList, signatures);
    QFETCH(QString, prefix);
    QFETCH(QString, condition);

    // Set up by hand because showHint() always provides an assistant.
    QPointer<FunctionHintProposalWidget> widget = new FunctionHintProposalWidget;
    if (withAssistant)
        widget->setAssistant(m_assistant);
    widget->setUnderlyingWidget(m_editor);
    widget->setModel(new SignatureModel(signatures));
    // Must be registered before showProposal() prints the message. The test also fails if the
    // message never comes, so this is what checks the assert. The condition is escaped because it
    // contains characters such as parentheses that mean something in a pattern.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
            "^SOFT ASSERT: \"" + QRegularExpression::escape(condition) + "\" in file "));
    widget->showProposal(prefix);

    QVERIFY(!shownFrame());
    // A hint that refuses to show still has to delete itself, as nobody else does.
    QTRY_VERIFY(widget.isNull());
}

QTEST_MAIN(tst_FunctionHintProposal)

#include "tst_functionhintproposal.moc"
