/*
 * Sends made-up mouse and wheel events to a text editor widget and checks the outcome: block
 * selection with Alt, zooming with Control and the wheel, following links, and the back and
 * forward buttons. init() makes a new widget for each test and bind() gives it text, a fixed font
 * and a shown window, which the computed mouse points rely on. The widget stands outside the
 * editor manager, so the tests that look at history or splits open a separate editor there. The
 * settings object and the environment are shared by all tests of the run.
 */
#include <texteditor/behaviorsettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>

#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/markedtext.h>

#include <utils/fileutils.h>

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace TextEditor;

namespace {

// Every word is a link to line 3, column 2 of linkTarget.
class LinkWidget : public TextEditorWidget
{
public:
    // Selects the word under the cursor and returns its range. The target is filled in only when
    // resolveTarget is set; without a word the link is empty.
    Link linkAt(const QTextCursor &cursor, bool resolveTarget, bool inNextSplit) override
    {
        Q_UNUSED(inNextSplit)
        ++linkAtCalls;
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        // A selection of nothing but blanks counts as no word.
        if (!word.hasSelection() || word.selectedText().trimmed().isEmpty())
            return Link();
        Link link;
        link.begin = word.selectionStart();
        link.end = word.selectionEnd();
        if (resolveTarget) {
            link.fileName = linkTarget;
            link.line = 3;
            link.column = 2;
        }
        return link;
    }

    // Lets a test prove that no second lookup took place.
    int linkAtCalls = 0;
    // init() sets this to the path of the widget's own document, so by default a link leads into
    // the same text.
    QString linkTarget;
};

// `button` is the one that causes the event and `buttons` those held down after it. A move
// therefore passes NoButton first, and a release leaves its own button out of `buttons`.
void sendMouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

void click(QWidget *viewport, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    sendMouse(viewport, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
    sendMouse(viewport, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, modifiers);
}

// Only the angle delta is set, in eighths of a degree: 120 is one notch of 15 degrees, and a
// negative value turns the wheel towards the user.
void sendWheel(QWidget *viewport, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPoint pos(10, 10);
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// The highlighted link is kept among the selections of this kind.
QList<QTextEdit::ExtraSelection> linkSelections(const TextEditorWidget &widget)
{
    return widget.extraSelections(TextEditorWidget::OtherSelection);
}

} // namespace

class tst_MouseAndLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void columnUnderMouse_data();
    void columnUnderMouse();
    void altDragMakesRectangle();
    void wheelZoom_data();
    void wheelZoom();
    void wheelZoomShowsIndicator();
    void controlHoverHighlightsLink();
    void controlClick_data();
    void controlClick();
    void controlClickInNextSplit_data();
    void controlClickInNextSplit();
    void backAndForwardButtons();

private:
    // Puts the text into the widget with the cursor where the "|" stands.
    void bind(const QString &markedText);
    // The point dx blank widths right of the end of line `line` and dy
    // lines below its centre.
    QPoint pointNearLineEnd(int line, qreal dx, qreal dy) const;

    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<TextEditorSettings> m_settings;
    std::unique_ptr<LinkWidget> m_widget;
    // The path the widget's document carries. The text itself comes from bind() and is not written
    // there.
    QString m_fileName;
};

void tst_MouseAndLinks::initTestCase()
{
    // Set first, so that the settings made below use Qt's test locations.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(styles);
    // Files written with the .mousefake suffix open in the fake editor, which
    // backAndForwardButtons() relies on for its cast.
    QVERIFY(m_env.setUp("text/x-mousefake", "*.mousefake"));
    m_settings.reset(new TextEditorSettings);
    m_fileName = m_env.dir.filePath("links.txt");
}

void tst_MouseAndLinks::cleanupTestCase()
{
    m_settings.reset();
    m_env.tearDown();
}

void tst_MouseAndLinks::init()
{
    m_widget.reset(new LinkWidget);
    m_widget->linkTarget = m_fileName;
}

// The widget goes first, then the editors a test has opened in the editor manager.
void tst_MouseAndLinks::cleanup()
{
    m_widget.reset();
    Core::EditorManager::closeAllEditors(false);
}

void tst_MouseAndLinks::bind(const QString &markedText)
{
    // The document has the same path as the default linkTarget, so following a link moves the
    // cursor of this widget instead of opening an editor.
    TextDocumentPtr document(new TextDocument);
    document->setFilePath(Utils::FileName::fromString(m_fileName));
    m_widget->setTextDocument(document);
    // A fixed-width font is needed because pointNearLineEnd() turns columns into multiples of a
    // blank's width.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(10);
    m_widget->setFont(font);
    m_widget->setTextCursor(TestLib::setMarkedText(document->document(), markedText));
    m_widget->resize(500, 300);
    m_widget->show();
    // Before the window is exposed its geometry may still change, and with it the points the tests
    // compute.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

// Lines count from 0. With "abcd", a dx of -3 lands on column 1, as 4 - 3 = 1, and a positive dx
// lies beyond the text.
QPoint tst_MouseAndLinks::pointNearLineEnd(int line, qreal dx, qreal dy) const
{
    QTextCursor cursor(m_widget->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    const QRect rect = m_widget->cursorRect(cursor);
    const QFontMetricsF metrics(m_widget->font());
    return QPoint(qRound(rect.center().x() + dx * metrics.horizontalAdvance(QLatin1Char(' '))),
                  qRound(rect.center().y() + dy * metrics.lineSpacing()));
}

void tst_MouseAndLinks::columnUnderMouse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<qreal>("dx");
    QTest::addColumn<qreal>("dy");
    QTest::addColumn<QString>("expected");

    // 2.5 widths past column 10 is 12.5. The column is cut to 12, not rounded up, so two blanks
    // are filled in before the x.
    QTest::newRow("right-of-line-end-counts-blanks")
            << "0123456789" << 0 << 2.5 << 0.0 << "0123456789  x";
    // 9.75 is cut to 9, so the x goes in front of the last character although the mouse is on its
    // right half.
    QTest::newRow("right-half-of-last-character")
            << "0123456789" << 0 << -0.25 << 0.0 << "012345678x9";
    // The upper half of the last line counts as the line above it, the lower half as the last line
    // itself.
    QTest::newRow("upper-half-of-last-line")
            << "aaaa\nbbbb\ncccc" << 2 << 0.0 << -0.25 << "aaaa\nbbbbx\ncccc";
    QTest::newRow("lower-half-of-last-line")
            << "aaaa\nbbbb\ncccc" << 2 << 0.0 << 0.25 << "aaaa\nbbbb\nccccx";
}

// Alt+click starts a zero-size rectangle; what is typed shows where.
void tst_MouseAndLinks::columnUnderMouse()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(qreal, dx);
    QFETCH(qreal, dy);
    QFETCH(QString, expected);

    bind("|" + text);
    // The points are computed after bind(), as they depend on the laid-out text.
    click(m_widget->viewport(), pointNearLineEnd(line, dx, dy), Qt::AltModifier);
    QVERIFY(m_widget->blockSelectionActive());
    QTest::keyClicks(m_widget.get(), "x");
    QCOMPARE(m_widget->toPlainText(), expected);
}

void tst_MouseAndLinks::altDragMakesRectangle()
{
    bind("|abcd\nabcd\nabcd\nabcd");
    QWidget *viewport = m_widget->viewport();
    // Both points are fixed here while the lines have four characters, and are used again after
    // the typing has shortened them.
    const QPoint from = pointNearLineEnd(0, -3, 0); // column 1
    const QPoint to = pointNearLineEnd(2, -1, 0); // column 3
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
              Qt::AltModifier);
    sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
              Qt::AltModifier);
    QCOMPARE(m_widget->verticalBlockSelectionFirstColumn(), 1);
    QCOMPARE(m_widget->verticalBlockSelectionLastColumn(), 3);
    QTest::keyClicks(m_widget.get(), "x");
    QCOMPARE(m_widget->toPlainText(), QString("axd\naxd\naxd\nabcd"));

    // A drag without Alt turns the rectangle into its span.
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
              Qt::AltModifier);
    // The Alt key counts at the move too: the press starts a rectangle, and the move without Alt
    // gives it up for a normal selection.
    sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!m_widget->blockSelectionActive());
    QVERIFY(m_widget->textCursor().hasSelection());
}

void tst_MouseAndLinks::wheelZoom_data()
{
    QTest::addColumn<bool>("zooming");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QList<int>>("zooms");

    // A delta of 12 makes one step of zoom: 120 gives 10 and -240 gives -20.
    QTest::newRow("one-notch") << true << 120 << QList<int>{10};
    // 6 / 12 is only half a step, yet at least one is sent, in the direction of the wheel.
    QTest::newRow("fine-delta-still-zooms") << true << 6 << QList<int>{1};
    QTest::newRow("fine-delta-out") << true << -6 << QList<int>{-1};
    QTest::newRow("two-notches-out") << true << -240 << QList<int>{-20};
    // With the setting off, Control and the wheel neither zoom nor scroll.
    QTest::newRow("zooming-off") << false << 120 << QList<int>();
}

void tst_MouseAndLinks::wheelZoom()
{
    QFETCH(bool, zooming);
    QFETCH(int, delta);
    QFETCH(QList<int>, zooms);

    // Two hundred lines are far more than fit, so the scroll bar has room to move.
    bind(QString("|") + QString("line\n").repeated(200));
    BehaviorSettings behavior;
    behavior.scrollWheelZooming = zooming;
    m_widget->setBehaviorSettings(behavior);
    // The hub would change the font under the test.
    disconnect(m_widget.get(), &TextEditorWidget::requestFontZoom, nullptr, nullptr);
    // Has to come after the disconnect, which would cut off the spy's connection as well.
    QSignalSpy spy(m_widget.get(), &TextEditorWidget::requestFontZoom);
    sendWheel(m_widget->viewport(), delta, Qt::ControlModifier);
    QList<int> seen;
    for (const QList<QVariant> &arguments : qAsConst(spy))
        seen << arguments.at(0).toInt();
    QCOMPARE(seen, zooms);
    // The event with Control must not scroll, whether it zoomed or not.
    QCOMPARE(m_widget->verticalScrollBar()->value(), 0);

    // Without Control the wheel scrolls.
    sendWheel(m_widget->viewport(), -120, Qt::NoModifier);
    QVERIFY(m_widget->verticalScrollBar()->value() > 0);
    QCOMPARE(spy.count(), zooms.size());
}

// Unlike wheelZoom() this leaves the zoom signal connected, so the shared settings really change.
// The 110 expected is 100 + 10, which holds only if no earlier test has changed the zoom.
void tst_MouseAndLinks::wheelZoomShowsIndicator()
{
    bind("|text");
    sendWheel(m_widget->viewport(), 120, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QString shown;
    for (QWidget *child : m_widget->findChildren<QWidget *>()) {
        // The indicator's class is private, so it is found by its class name.
        if (child->inherits("Utils::Internal::FadingIndicatorPrivate")
                && child->isVisibleTo(m_widget.get())) {
            shown = child->findChild<QLabel *>()->text();
        }
    }
    QCOMPARE(shown, QString("Zoom: 110%"));
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), 110);
}

void tst_MouseAndLinks::controlHoverHighlightsLink()
{
    bind("|first word\nsecond");
    QWidget *viewport = m_widget->viewport();
    // The width of "fi" to the right of the text's start, which is inside the word "first".
    const QPoint onFirst = m_widget->cursorRect(QTextCursor(m_widget->document())).center()
            + QPoint(QFontMetrics(m_widget->font()).horizontalAdvance("fi"), 0);
    sendMouse(viewport, QEvent::MouseMove, onFirst, Qt::NoButton, Qt::NoButton,
              Qt::ControlModifier);
    // Gives work put off by the mouse move a turn before the selections are read; the other moves
    // are followed by the same call.
    QCoreApplication::processEvents();
    QList<QTextEdit::ExtraSelection> selections = linkSelections(*m_widget);
    QCOMPARE(selections.size(), 1);
    QCOMPARE(selections.first().cursor.selectedText(), QString("first"));
    QCOMPARE(selections.first().format.underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(m_widget->linkAtCalls, 1);

    // Within the same link nothing is resolved again.
    sendMouse(viewport, QEvent::MouseMove, onFirst + QPoint(3, 0), Qt::NoButton, Qt::NoButton,
              Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(m_widget->linkAtCalls, 1);

    // Right of the line's end is no text.
    sendMouse(viewport, QEvent::MouseMove, pointNearLineEnd(0, 5, 0), Qt::NoButton,
              Qt::NoButton, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(linkSelections(*m_widget).isEmpty());
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);

    // Highlights the link once more, so that there is something for the leave event to clear.
    sendMouse(viewport, QEvent::MouseMove, onFirst, Qt::NoButton, Qt::NoButton,
              Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(linkSelections(*m_widget).size(), 1);
    QEvent leave(QEvent::Leave);
    // Goes to the widget itself, not to the viewport like the mouse events.
    QApplication::sendEvent(m_widget.get(), &leave);
    QVERIFY(linkSelections(*m_widget).isEmpty());
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
}

void tst_MouseAndLinks::controlClick_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("pastLineEnd");
    QTest::addColumn<bool>("follows");
    QTest::addColumn<bool>("withSelection");

    // Only the row's modifiers reach the click; the hovering before it, where there is any, is
    // done with Control alone.
    QTest::newRow("control-follows") << int(Qt::ControlModifier) << false << true << false;
    // The press changes the selection; the link it pressed still holds.
    QTest::newRow("control-follows-with-selection")
            << int(Qt::ControlModifier) << false << true << true;
    QTest::newRow("control-shift-does-not")
            << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false << false;
    // Hovering the line's last name, then moving on past the line's end.
    QTest::newRow("past-line-end-does-not") << int(Qt::ControlModifier) << true << false << false;
}

void tst_MouseAndLinks::controlClick()
{
    QFETCH(int, modifiers);
    QFETCH(bool, pastLineEnd);
    QFETCH(bool, follows);
    QFETCH(bool, withSelection);

    bind("|word one\nline two\nline three\nline four");
    if (withSelection) {
        QTextCursor selection(m_widget->document());
        // Positions 10 to 14 lie in "line two", which starts at 9, so the selection is away from
        // the word that is clicked.
        selection.setPosition(10);
        selection.setPosition(14, QTextCursor::KeepAnchor);
        m_widget->setTextCursor(selection);
    }
    // The history records the current editor's place.
    QVERIFY(Core::EditorManager::openEditor(m_env.writeFile("current.mousefake")));
    const Core::Internal::EditorView *view
            = Core::Internal::EditorManagerPrivate::currentEditorView();
    // Taken after the opening, which may add entries of its own.
    const int historySize = view->navigationHistory().size();
    QPoint onWord = m_widget->cursorRect(QTextCursor(m_widget->document())).center()
            + QPoint(QFontMetrics(m_widget->font()).horizontalAdvance("w"), 0);
    if (pastLineEnd) {
        // Two widths left of the end is inside "one", the last word of the line.
        const QPoint onOne = pointNearLineEnd(0, -2, 0);
        sendMouse(m_widget->viewport(), QEvent::MouseMove, onOne, Qt::NoButton, Qt::NoButton,
                  Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(linkSelections(*m_widget).size(), 1);
        QCOMPARE(linkSelections(*m_widget).first().cursor.selectedText(), QString("one"));
        // From here on `onWord` is a point past the line's end, and the click below goes there.
        onWord = pointNearLineEnd(0, 3, 0);
        sendMouse(m_widget->viewport(), QEvent::MouseMove, onWord, Qt::NoButton, Qt::NoButton,
                  Qt::ControlModifier);
        QCoreApplication::processEvents();
        // The move has to drop the highlighted link, else the click would still find it.
        QVERIFY(linkSelections(*m_widget).isEmpty());
    }
    click(m_widget->viewport(), onWord, Qt::KeyboardModifiers(modifiers));
    const QTextCursor cursor = m_widget->textCursor();
    if (follows) {
        QCOMPARE(cursor.blockNumber(), 2);
        QCOMPARE(cursor.positionInBlock(), 2);
        QVERIFY(linkSelections(*m_widget).isEmpty());
        QVERIFY(view->navigationHistory().size() > historySize);
    } else {
        // Without following, the cursor stays in the first line, where the click was, and the
        // history does not grow.
        QCOMPARE(cursor.blockNumber(), 0);
        QCOMPARE(view->navigationHistory().size(), historySize);
    }
}

void tst_MouseAndLinks::controlClickInNextSplit_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("otherSplit");

    // Alt reverses the setting: exactly one of the two opens the other split, while both together
    // or neither stay in the current one.
    QTest::newRow("alt") << false << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("setting") << true << int(Qt::ControlModifier) << true;
    QTest::newRow("alt-and-setting") << true << int(Qt::ControlModifier | Qt::AltModifier)
                                     << false;
    QTest::newRow("neither") << false << int(Qt::ControlModifier) << false;
}

void tst_MouseAndLinks::controlClickInNextSplit()
{
    QFETCH(bool, setting);
    QFETCH(int, modifiers);
    QFETCH(bool, otherSplit);

    bind("|word");
    DisplaySettings display;
    display.m_openLinksInNextSplit = setting;
    m_widget->setDisplaySettings(display);
    // Another file than the widget's own, so following the link opens an editor.
    m_widget->linkTarget = m_env.writeFile("target.mousefake");
    QVERIFY(Core::EditorManager::openEditor(m_env.writeFile("first.mousefake")));
    Core::Internal::EditorArea *area = Core::Internal::EditorManagerPrivate::editorAreas().first();
    // An earlier row may have left the area split, which would hide whether this click splits it.
    if (area->isSplitter())
        area->unsplitAll();
    QVERIFY(!area->isSplitter());

    const QPoint onWord = m_widget->cursorRect(QTextCursor(m_widget->document())).center()
            + QPoint(QFontMetrics(m_widget->font()).horizontalAdvance("w"), 0);
    click(m_widget->viewport(), onWord, Qt::KeyboardModifiers(modifiers));
    Core::IEditor *current = Core::EditorManager::currentEditor();
    QVERIFY(current);
    QCOMPARE(current->document()->filePath().toString(), m_widget->linkTarget);
    QCOMPARE(area->isSplitter(), otherSplit);
    // The link's line is reached in the opened editor; the cursor of the clicked widget stays put.
    QCOMPARE(m_widget->textCursor().blockNumber(), 0);
}

void tst_MouseAndLinks::backAndForwardButtons()
{
    bind("|text");
    // The cast holds because the .mousefake suffix leads to the fake editor.
    auto editor = static_cast<TestLib::FakeEditor *>(
                Core::EditorManager::openEditor(m_env.writeFile("back.mousefake")));
    QVERIFY(editor);
    editor->gotoLine(5, 0, false);
    Core::EditorManager::addCurrentPositionToNavigationHistory();
    editor->gotoLine(9, 0, false);

    QWidget *viewport = m_widget->viewport();
    // The buttons act on the editor manager's current editor, although the events go to the
    // widget, which is not that editor.
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(5, 5), Qt::BackButton, Qt::BackButton,
              Qt::NoModifier);
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::BackButton,
              Qt::NoButton, Qt::NoModifier);
    QCOMPARE(editor->currentLine(), 5);
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(5, 5), Qt::ForwardButton,
              Qt::ForwardButton, Qt::NoModifier);
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::ForwardButton,
              Qt::NoButton, Qt::NoModifier);
    QCOMPARE(editor->currentLine(), 9);
}

QTEST_MAIN(tst_MouseAndLinks)

#include "tst_mouseandlinks.moc"
