/*
 * Drives an OutputWindow through its public calls and through synthetic mouse, wheel and key
 * events, then checks the document, scroll bars, font and edit commands that result. Each test
 * builds its own view, so views share nothing but the plugin manager, its settings and the action
 * manager, which initTestCase creates once. Text reaches a view by appendText or by appendMessage
 * with a formatter, and the two paths treat a line limit differently. Insertion and scrolling can
 * lag behind the call, so some checks run the event loop first and others deliberately do not.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/outputwindow.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/outputformatter.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace Core;
using Utils::OutputFormat;

struct Piece
{
    bool viaMessage; // appendMessage, else appendText
    OutputFormat format;
    QString text;
};
using Pieces = QList<Piece>;
// Test data travels through QVariant, so a list of pieces has to be a known metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Pieces)

static Piece msg(OutputFormat format, const QString &text) { return {true, format, text}; }
// The format is only a filler here, because pieces() passes nothing but the text to appendText.
static Piece txt(const QString &text) { return {false, Utils::NormalMessage, text}; }

// Remembers the links it was asked to follow.
class RecordingFormatter : public Utils::OutputFormatter
{
public:
    // Appends instead of overwriting, so a link followed twice shows up as two entries and a test
    // can tell one click from two.
    void handleLink(const QString &href) override { links.append(href); }
    QStringList links;
};

class tst_OutputWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pieces_data();
    void pieces();
    void lineLimitOmitsFurtherText_data();
    void lineLimitOmitsFurtherText();
    void messagesKeepNewestBlocks();
    void streamKeepsNoUndoHistory();
    void burstScrollsOnce();
    void shownViewTakesTextInOneEditPerTurn_data();
    void shownViewTakesTextInOneEditPerTurn();
    void zoom_data();
    void zoom();
    void wheel_data();
    void wheel();
    void selectingOverLinkDoesNotFollowIt();
    void grayOutDimsOldText();
    void editCommandsFollowTheView();
    void copyCommandFollowsSelection();
    void setLineLimitOmitsFurtherText();
    void documentKeysMoveScrollBar_data();
    void documentKeysMoveScrollBar();
    void resizeKeepsBottom_data();
    void resizeKeepsBottom();
    void showScrollsToNewText();
    void wordWrap();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
};

void tst_OutputWindow::initTestCase()
{
    // Sends the writable standard locations to test directories, so that a run does not touch the
    // user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    // Created after the plugin manager and its settings, and taken down before them in
    // cleanupTestCase.
    m_actionManager.reset(new ActionManager);
}

void tst_OutputWindow::cleanupTestCase()
{
    // Reverse order of creation: the action manager goes while the plugin manager still exists.
    m_actionManager.reset();
    m_pluginManager.reset();
}

// Each row lists the pieces to append and the plain text they must give. A final newline is held
// back until more text comes, which is why "a\n" and "b\n" end as "a\nb" with no empty last line.
void tst_OutputWindow::pieces_data()
{
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<QString>("expected");

    const OutputFormat out = Utils::StandardOutput;
    const OutputFormat inl = Utils::StandardOutputInline;
    QTest::newRow("two-text-lines") << Pieces{txt("a\n"), txt("b\n")} << "a\nb";
    QTest::newRow("crlf") << Pieces{txt("a\r\nb\r\n"), txt("c")} << "a\nb\nc";
    // The pair \r\n may be cut anywhere. A \r at the end of one piece has to wait for the next
    // one: here "\n" follows both times, so each pair counts as one line break and the line is not
    // overwritten.
    QTest::newRow("crlf-split-across-texts") << Pieces{txt("a\r"), txt("\nb\r"), txt("\n")} << "a\nb";
    QTest::newRow("crlf-split-across-messages")
        << Pieces{msg(out, "a\r"), msg(out, "\nb\r"), msg(out, "\n")} << "a\nb";
    // A \r with no \n after it returns to the start of the line, so "20%" replaces "10%" and
    // "done" replaces "20%".
    QTest::newRow("carriage-return-overwrites-line")
        << Pieces{msg(out, "10%\r"), msg(out, "20%\r"), msg(out, "done\n")} << "done";
    // The \r is still undecided when the text is compared, so "x" must stay. The clear that
    // follows in pieces() must forget the \r too.
    QTest::newRow("held-carriage-return-then-clear") << Pieces{txt("x\r")} << "x";
    QTest::newRow("markup-stays-text") << Pieces{txt("<b>x</b> &amp; y\n")} << "<b>x</b> &amp; y";
    QTest::newRow("two-message-lines") << Pieces{msg(out, "a\n"), msg(out, "b\n")} << "a\nb";
    // Inline text that contains a newline joins the open line: "x" and "y\nz" give "xy" and "z".
    // The next row has no newline in its inline text, and there "y" starts a line of its own.
    QTest::newRow("inline-continues-line")
        << Pieces{msg(out, "x"), msg(inl, "y\nz")} << "xy\nz";
    QTest::newRow("inline-without-newline")
        << Pieces{msg(out, "x"), msg(inl, "y")} << "x\ny";
    // The newline after "x" was already asked for, though held back, so inline text must not join
    // that line.
    QTest::newRow("inline-after-held-newline")
        << Pieces{msg(out, "x\n"), msg(inl, "y\nz")} << "x\ny\nz";
    // The newline that ends the inline text is held back as well, and puts "z" on its own line
    // without an empty one between.
    QTest::newRow("inline-ending-in-newline")
        << Pieces{msg(out, "x"), msg(inl, "y\n"), msg(out, "z")} << "xy\nz";
    QTest::newRow("inline-stderr")
        << Pieces{msg(Utils::StandardError, "e"), msg(Utils::StandardErrorInline, "f\n")}
        << "ef";
    QTest::newRow("text-then-message")
        << Pieces{txt("a\n"), msg(Utils::ErrorMessage, "b\n")} << "a\nb";
}

void tst_OutputWindow::pieces()
{
    QFETCH(Pieces, pieces);
    QFETCH(QString, expected);

    OutputWindow view(Context(Id("Test.Output")));
    Utils::OutputFormatter formatter;
    view.setFormatter(&formatter);
    // The pieces go to one view in order, so whatever it holds back from one piece is carried into
    // the next.
    for (const Piece &piece : qAsConst(pieces)) {
        if (piece.viaMessage)
            view.appendMessage(piece.text, piece.format);
        else
            view.appendText(piece.text);
    }
    QCOMPARE(view.toPlainText(), expected);

    // Clearing must also drop a held newline or carriage return. A newline that survived would put
    // an empty line before "after".
    view.clear();
    view.appendText("after\n");
    QCOMPARE(view.toPlainText(), QString("after"));
}

// Without a call to setMaxLineCount the limit is 100000 lines. The rows reach it in one piece,
// exactly line by line, and with chunks that do not divide it evenly.
void tst_OutputWindow::lineLimitOmitsFurtherText_data()
{
    QTest::addColumn<int>("chunkLines");

    QTest::newRow("one-chunk") << 100000;
    QTest::newRow("line-by-line") << 1;
    QTest::newRow("chunks-crossing-the-limit") << 7;
}

void tst_OutputWindow::lineLimitOmitsFurtherText()
{
    QFETCH(int, chunkLines);
    const QString omitted = QStringLiteral("Additional output omitted");

    OutputWindow view(Context(Id("Test.Output")));
    const QString chunk = QString("line\n").repeated(chunkLines);
    // Appends enough chunks to reach or pass the limit: for 7 lines a chunk, 100000 / 7 + 1 =
    // 14286 chunks, which is 100002 lines. For 1 line a chunk it is 100001 calls, the last of them
    // already over the limit.
    for (int i = 0; i < 100000 / chunkLines + 1; ++i)
        view.appendText(chunk);
    view.appendText("later\n");

    QTextDocument *doc = view.document();
    const QTextBlock last = doc->lastBlock();
    QCOMPARE(last.text(), omitted);
    QCOMPARE(last.begin().fragment().charFormat().fontWeight(), 75);
    // The last block is the notice, hence the minus one. A chunk that begins below the limit is
    // kept whole, so the count rounds up to a full chunk: 100000 % 7 is 5, (7 - 5) % 7 is 2, which
    // makes 100002. The outer modulo gives 0 when the chunks fit exactly.
    QCOMPARE(doc->blockCount() - 1, 100000 + (chunkLines - 100000 % chunkLines) % chunkLines);
    // Text can arrive many times after the limit, but the notice is written once.
    QCOMPARE(view.toPlainText().count(omitted), 1);
    QVERIFY(!view.toPlainText().contains("later"));
    // The notice follows the last kept line directly, with no empty block from the held newline.
    QVERIFY(!last.previous().text().isEmpty());

    // Clearing lifts the limit state as well, so the view takes text again.
    view.clear();
    view.appendText("again\n");
    QCOMPARE(view.toPlainText(), QString("again"));
}

// Messages over the limit push out the oldest lines, whereas appendText keeps the oldest and drops
// what comes later, as setLineLimitOmitsFurtherText checks.
void tst_OutputWindow::messagesKeepNewestBlocks()
{
    OutputWindow view(Context(Id("Test.Output")));
    Utils::OutputFormatter formatter;
    view.setFormatter(&formatter);
    view.setMaxLineCount(3);
    for (int i = 1; i <= 5; ++i)
        view.appendMessage(QString("%1\n").arg(i), Utils::StandardOutput);
    QCOMPARE(view.toPlainText(), QString("3\n4\n5"));
    // Zero means that the document has no block limit of its own. QTextDocument gives up its undo
    // history when such a limit is set, so none may remain after trimming.
    QCOMPARE(view.document()->maximumBlockCount(), 0);
}

// A build log: one message, then a long stream of text.
void tst_OutputWindow::streamKeepsNoUndoHistory()
{
    OutputWindow view(Context(Id("Test.Output")));
    Utils::OutputFormatter formatter;
    view.setFormatter(&formatter);
    view.appendMessage("Running steps\n", Utils::NormalMessage);
    for (int i = 0; i < 50; ++i)
        view.appendText("text\n");
    QCOMPARE(view.document()->availableUndoSteps(), 0);
    // Disabling undo would also give zero steps, so this makes sure that the count above was not
    // reached by leaving undo switched off.
    QVERIFY(view.document()->isUndoRedoEnabled());
}

// The first message of a burst scrolls at once, those close behind it share one later scroll, and
// a message after a pause scrolls at once again.
void tst_OutputWindow::burstScrollsOnce()
{
    OutputWindow view(Context(Id("Test.Output")));
    Utils::OutputFormatter formatter;
    view.setFormatter(&formatter);
    view.resize(300, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.appendMessage(QString("line\n").repeated(50), Utils::StandardOutput);
    QVERIFY(view.isScrollbarAtBottom());
    QVERIFY(view.verticalScrollBar()->maximum() > 0);

    QElapsedTimer burst;
    burst.start();
    view.appendMessage(QString("more\n").repeated(20), Utils::StandardOutput);
    view.appendMessage(QString("more\n").repeated(20), Utils::StandardOutput);
    // Checked only if both calls took less than 5 ms. On a slow machine the second one may come
    // late enough to scroll by itself, and the check would then fail for no good reason.
    if (burst.elapsed() < 5)
        QVERIFY(!view.isScrollbarAtBottom());
    QTRY_VERIFY(view.isScrollbarAtBottom());

    // Lets the burst end, so that the next message counts as a new one. The check after it does
    // not run the event loop, so the scroll has to happen within the call.
    QTest::qWait(20);
    view.appendMessage(QString("after pause\n").repeated(20), Utils::StandardOutput);
    QVERIFY(view.isScrollbarAtBottom());
}

void tst_OutputWindow::shownViewTakesTextInOneEditPerTurn_data()
{
    QTest::addColumn<bool>("scrolledUp");
    QTest::newRow("at-bottom-follows") << false;
    QTest::newRow("scrolled-up-stays") << true;
}

// A build log streams in as many small pieces in one event-loop turn.
void tst_OutputWindow::shownViewTakesTextInOneEditPerTurn()
{
    QFETCH(bool, scrolledUp);
    OutputWindow view(Context(Id("Test.Output")));
    view.resize(300, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.appendText(QString("line\n").repeated(50));
    // Appended text need not be laid out when appendText returns, so the event loop runs until the
    // scroll bar has a range.
    QTRY_VERIFY(view.verticalScrollBar()->maximum() > 0);
    QVERIFY(view.isScrollbarAtBottom());
    if (scrolledUp)
        view.verticalScrollBar()->setValue(3);
    const int oldMaximum = view.verticalScrollBar()->maximum();

    // Connected after the first 50 lines have gone in, so that only the edits for the pieces below
    // are counted.
    QSignalSpy edits(view.document(), &QTextDocument::contentsChange);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    // Two calls a round make 400 appends in two formats, and the event loop does not run between
    // them.
    for (int i = 0; i < 200; ++i) {
        view.appendText(QString("piece %1 ").arg(i));
        view.appendText("red\n", red);
    }
    // Whoever reads the document sees the text at once.
    QCOMPARE(view.document()->blockCount(), 250);
    // 50 lines and 200 more give 250 blocks, numbered from piece 0 to piece 199. The last newline
    // is held back, so the last block is text and not empty.
    QCOMPARE(view.document()->lastBlock().text(), QString("piece 199 red"));
    QTextCursor end(view.document());
    // At the end of the document the cursor reports the format of the character before it, which
    // shows that the colour of the last piece was kept.
    end.movePosition(QTextCursor::End);
    QCOMPARE(end.charFormat().foreground().color(), QColor(255, 0, 0));

    QTRY_VERIFY(view.verticalScrollBar()->maximum() > oldMaximum);
    // All 400 appends, with their differing formats, must arrive in the document as a single
    // change.
    QCOMPARE(edits.count(), 1);
    QCOMPARE(view.isScrollbarAtBottom(), !scrolledUp);
    if (scrolledUp)
        QCOMPARE(view.verticalScrollBar()->value(), 3);
    QCOMPARE(view.document()->availableUndoSteps(), 0);
}

// The font size is the base size plus the zoom, but not below 4. When the floor applies, the zoom
// is cut to what was really used: 10 - 100 becomes 4, so the zoom reads -6, and after a change of
// base from 10 to 6 a zoom of -5 becomes -2.
void tst_OutputWindow::zoom_data()
{
    QTest::addColumn<qreal>("baseSize");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<qreal>("newBaseSize"); // 0: setBaseFont is not called
    QTest::addColumn<qreal>("expectedSize");
    QTest::addColumn<float>("expectedZoom");

    QTest::newRow("zoom-in") << 10.0 << 3.f << 0.0 << 13.0 << 3.f;
    QTest::newRow("floor") << 10.0 << -100.f << 0.0 << 4.0 << -6.f;
    QTest::newRow("new-base-keeps-zoom") << 10.0 << 2.f << 12.0 << 14.0 << 2.f;
    QTest::newRow("new-base-floor") << 10.0 << -5.f << 6.0 << 4.0 << -2.f;
}

void tst_OutputWindow::zoom()
{
    QFETCH(qreal, baseSize);
    QFETCH(float, zoom);
    QFETCH(qreal, newBaseSize);
    QFETCH(qreal, expectedSize);
    QFETCH(float, expectedZoom);

    OutputWindow view(Context(Id("Test.Output")));
    QFont font = view.font();
    font.setPointSizeF(baseSize);
    view.setBaseFont(font);
    QCOMPARE(view.fontZoom(), 0.f);

    view.setFontZoom(zoom);
    if (newBaseSize > 0) {
        // Only the base changes here. The zoom set before has to be applied to it again: 12 + 2 =
        // 14.
        font.setPointSizeF(newBaseSize);
        view.setBaseFont(font);
    }
    QCOMPARE(view.font().pointSizeF(), expectedSize);
    QCOMPARE(view.fontZoom(), expectedZoom);
}

void tst_OutputWindow::wheel_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<qreal>("expectedGrowth"); // 0: scrolls instead

    QTest::newRow("enabled-ctrl") << true << int(Qt::ControlModifier) << 1.0;
    QTest::newRow("disabled-ctrl") << false << int(Qt::ControlModifier) << 0.0;
    QTest::newRow("enabled-plain") << true << int(Qt::NoModifier) << 0.0;
}

void tst_OutputWindow::wheel()
{
    QFETCH(bool, enabled);
    QFETCH(int, modifiers);
    QFETCH(qreal, expectedGrowth);

    OutputWindow view(Context(Id("Test.Output")));
    view.setWheelZoomEnabled(enabled);
    view.appendText(QString("line\n").repeated(200));
    view.resize(300, 100);
    const qreal before = view.font().pointSizeF();
    const int scrolledTo = view.verticalScrollBar()->value();
    // The wheel is turned upwards below, which can only be seen if the view is not at the top
    // already.
    QVERIFY(scrolledTo > 0);
    QSignalSpy zoomed(&view, &OutputWindow::wheelZoom);

    const QPoint pos(10, 10);
    // An angle delta of 120 is one notch of a common wheel, and a positive value turns it away
    // from the user. One notch with Ctrl must grow the font by one point.
    QWheelEvent event(pos, view.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    // Goes to the viewport, since that is the widget under the mouse in a scroll area.
    QApplication::sendEvent(view.viewport(), &event);

    QCOMPARE(view.font().pointSizeF(), before + expectedGrowth);
    QCOMPARE(zoomed.count(), expectedGrowth > 0 ? 1 : 0);
    if (expectedGrowth > 0)
        QCOMPARE(view.verticalScrollBar()->value(), scrolledTo);
    else
        QVERIFY(view.verticalScrollBar()->value() < scrolledTo);
}

void tst_OutputWindow::selectingOverLinkDoesNotFollowIt()
{
    OutputWindow view(Context(Id("Test.Output")));
    RecordingFormatter formatter;
    view.setFormatter(&formatter);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("file:///tmp/a.cpp");
    view.appendText("file:///tmp/a.cpp:12: error", link);
    view.resize(400, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QWidget *viewport = view.viewport();
    // The cursor rectangle at position 0 lies on the left edge of the first character. Three
    // pixels to the right are inside the link.
    const QPoint onLink = view.cursorRect(QTextCursor(view.document())).center()
                          + QPoint(3, 0);
    QCOMPARE(view.anchorAt(onLink), QString("file:///tmp/a.cpp"));
    // Delivers one mouse event synchronously. The argument button is the one that caused the event
    // and buttons are those still held after it, so a release passes the left button and then
    // none.
    const auto send = [viewport](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                                 Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };

    // A click follows the link.
    send(QEvent::MouseButtonPress, onLink, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(formatter.links, QStringList{"file:///tmp/a.cpp"});
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    // The hand cursor appears on a move with no button held, not as a result of the click.
    send(QEvent::MouseMove, onLink, Qt::NoButton, Qt::NoButton);
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);

    // A drag that selects does not, and the next click does again.
    formatter.links.clear();
    const QPoint further = onLink + QPoint(60, 0);
    send(QEvent::MouseButtonPress, onLink, Qt::LeftButton, Qt::LeftButton);
    // Both moves hold the left button, which makes them a drag and selects text from the link
    // onwards.
    send(QEvent::MouseMove, further, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, further + QPoint(5, 0), Qt::NoButton, Qt::LeftButton);
    QVERIFY(view.textCursor().hasSelection());
    // Released on the link itself, so that the selection, and not the place of the release, is
    // what keeps the link from being followed.
    send(QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton);
    QVERIFY(formatter.links.isEmpty());

    // The drag must leave no state behind that would swallow this click.
    send(QEvent::MouseButtonPress, onLink, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onLink, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(formatter.links, QStringList{"file:///tmp/a.cpp"});
}

void tst_OutputWindow::grayOutDimsOldText()
{
    OutputWindow view(Context(Id("Test.Output")));
    QPalette palette = view.palette();
    // The palette is fixed because the dimmed colour depends on it: midway between black text and
    // a white base is 255 / 2, cut to 127.
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    view.setPalette(palette);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    view.appendText("old", red);
    view.grayOutOldContent();
    view.appendText("new");

    QTextDocument *doc = view.document();
    // "old" has no newline, yet "new" stands in a second block, because graying out also ends the
    // open line.
    QCOMPARE(doc->blockCount(), 2);
    QCOMPARE(doc->firstBlock().text(), QString("old"));
    QCOMPARE(doc->firstBlock().begin().fragment().charFormat().foreground().color(),
             QColor(127, 127, 127));
    QCOMPARE(doc->lastBlock().text(), QString("new"));
    QVERIFY(doc->lastBlock().begin().fragment().charFormat().foreground().color()
            != QColor(127, 127, 127));
}

// A view that is gone leaves nothing behind for the next one of its context.
void tst_OutputWindow::editCommandsFollowTheView()
{
    const Id copy("Vortane.Copy");
    // Earlier tests made views with the same context, so this also shows that none of them left
    // its command registered.
    QVERIFY(!ActionManager::command(copy));
    {
        OutputWindow view(Context(Id("Test.Output")));
        QVERIFY(ActionManager::command(copy));
    }
    QVERIFY(!ActionManager::command(copy));
    for (const char *id : {"Vortane.Undo", "Vortane.Redo", "Vortane.Cut", "Vortane.Paste",
                           "Vortane.SelectAll"})
        QVERIFY2(!ActionManager::command(Id(id)), id);
}

void tst_OutputWindow::copyCommandFollowsSelection()
{
    OutputWindow view(Context(Id("Test.Output")));
    view.appendText("some text");
    // findChildren returns direct children in the order they were added, so the indexes below rely
    // on the order in which the view creates its actions.
    const QList<QAction *> actions = view.findChildren<QAction *>();
    QCOMPARE(actions.size(), 6);
    // Undo, redo, cut, copy, paste, select all.
    const QList<bool> initially{false, false, false, false, true, true};
    for (int i = 0; i < actions.size(); ++i)
        QCOMPARE(actions.at(i)->isEnabled(), initially.at(i));

    // Selecting all has to enable both cut and copy, at indexes 2 and 3, which started out
    // disabled.
    actions.at(5)->trigger();
    QVERIFY(view.textCursor().hasSelection());
    QVERIFY(actions.at(2)->isEnabled());
    QVERIFY(actions.at(3)->isEnabled());
}

// The limit set by the pane, not the default one.
void tst_OutputWindow::setLineLimitOmitsFurtherText()
{
    OutputWindow view(Context(Id("Test.Output")));
    view.setMaxLineCount(3);
    for (int i = 1; i <= 5; ++i)
        view.appendText(QString("%1\n").arg(i));
    const QString text = view.toPlainText();
    QCOMPARE(text.count("Additional output omitted"), 1);
    QVERIFY(!text.contains('4'));
    QVERIFY(!text.contains('5'));
}

void tst_OutputWindow::documentKeysMoveScrollBar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toEnd");
    QTest::newRow("start") << int(QKeySequence::MoveToStartOfDocument) << false;
    QTest::newRow("end") << int(QKeySequence::MoveToEndOfDocument) << true;
}

// A read-only view has no text cursor to follow.
void tst_OutputWindow::documentKeysMoveScrollBar()
{
    QFETCH(int, key);
    QFETCH(bool, toEnd);
    OutputWindow view(Context(Id("Test.Output")));
    view.setReadOnly(true);
    view.resize(300, 100);
    view.appendText(QString("line\n").repeated(200));
    QScrollBar *bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 10);
    // Starts in the middle, so that a jump to either end is a visible change. The check above
    // ensures that there is room for it.
    bar->setValue(bar->maximum() / 2);

    // Takes the platform's first binding for the key. If there is none, value(0) yields an empty
    // sequence and the next check stops the test.
    const QKeySequence sequence = QKeySequence::keyBindings(QKeySequence::StandardKey(key)).value(0);
    QVERIFY(!sequence.isEmpty());
    // The first entry of the sequence holds key and modifiers in one number, and the mask
    // separates them for the event.
    QKeyEvent press(QEvent::KeyPress, sequence[0] & ~Qt::KeyboardModifierMask,
                    Qt::KeyboardModifiers(sequence[0] & Qt::KeyboardModifierMask));
    QApplication::sendEvent(&view, &press);
    QCOMPARE(bar->value(), toEnd ? bar->maximum() : bar->minimum());
}

// A view that stood at its end must still show the end after it shrinks, while one that was
// scrolled up must keep its position.
void tst_OutputWindow::resizeKeepsBottom_data()
{
    QTest::addColumn<bool>("scrolledUp");
    QTest::newRow("at-bottom") << false;
    QTest::newRow("scrolled-up") << true;
}

void tst_OutputWindow::resizeKeepsBottom()
{
    QFETCH(bool, scrolledUp);
    OutputWindow view(Context(Id("Test.Output")));
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.appendText(QString("line\n").repeated(200));
    QTRY_VERIFY(view.verticalScrollBar()->maximum() > 10);
    view.scrollToBottom();
    if (scrolledUp)
        view.verticalScrollBar()->setValue(3);

    view.resize(300, 80);
    // Waits until the smaller height has reached the viewport. Before that the scroll bar would
    // still have its old range.
    QTRY_COMPARE(view.viewport()->height() < 100, true);
    QCOMPARE(view.isScrollbarAtBottom(), !scrolledUp);
    if (scrolledUp)
        QCOMPARE(view.verticalScrollBar()->value(), 3);
}

// Text that came while the view was hidden is shown from its end once.
void tst_OutputWindow::showScrollsToNewText()
{
    OutputWindow view(Context(Id("Test.Output")));
    view.resize(300, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.hide();
    view.appendText(QString("line\n").repeated(200));
    QScrollBar *bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(0);
    // New text while hidden must not move the scroll bar. It is only remembered for the next show.
    view.appendText("more\n");
    QCOMPARE(bar->value(), 0);

    view.show();
    QVERIFY(view.isScrollbarAtBottom());

    // Nothing was added during this second hiding, so showing the view again must leave the
    // position at 0.
    view.hide();
    bar->setValue(0);
    view.show();
    QCOMPARE(bar->value(), 0);
}

void tst_OutputWindow::wordWrap()
{
    OutputWindow view(Context(Id("Test.Output")));
    view.setWordWrapEnabled(false);
    QCOMPARE(view.wordWrapMode(), QTextOption::NoWrap);
    view.setWordWrapEnabled(true);
    QCOMPARE(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QTEST_MAIN(tst_OutputWindow)

#include "tst_outputwindow.moc"
