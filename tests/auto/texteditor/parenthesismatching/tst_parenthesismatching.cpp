/*
 * Checks how the editor widget highlights and animates matching brackets, and how the animator
 * behind the effect behaves by itself. The widget tests load a text with setUpEditor, move the
 * cursor and then wait, because the highlight follows the cursor only after a debounce timer;
 * results are read from the widget's extra selections or, for the animation, from grabbed pixels.
 * The last three tests drive TextEditorAnimator directly, without a widget. Expected values are
 * character positions in the document, so they can be counted off in the test strings.
 */
#include <texteditor/displaysettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textblockuserdata.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditoranimator.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/textstyles.h>

#include <testlib/messagelog.h>
#include <testlib/recordparentheses.h>
#include <testlib/timerfirings.h>

#include <extensionsystem/pluginmanager.h>

#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using TextEditor::Internal::TextEditorAnimator;

namespace {

using Span = QPair<int, int>;

// Reduces selections to (start, end) pairs with the end exclusive, in list order, so the
// comparisons also fix the order in which the widget reports them.
QList<Span> spans(const QList<QTextEdit::ExtraSelection> &selections)
{
    QList<Span> result;
    for (const QTextEdit::ExtraSelection &sel : selections)
        result.append({sel.cursor.selectionStart(), sel.cursor.selectionEnd()});
    return result;
}

} // namespace

class tst_ParenthesisMatching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void matches_data();
    void matches();
    void mismatchSpansTheWholeRange();
    void noMatchingWhileUnfocused();
    void switchedOffHighlightDisappears();
    void readOnlyNeverMatches();
    void movingOffClearsHighlight();
    void switchedOffHighlightDisappearsOnAnotherPair();
    void animationAloneLeavesNoHighlight();
    void partnerIsAnimatedOnce();

    void animatorGrowsAndShrinks();
    void animatorDeletesItself();
    void finishNowShowsNormalSizeAtOnce();

private:
    // Binds a focused editor to the text, with the brackets recorded.
    void setUpEditor(const QString &text);
    QList<QTextEdit::ExtraSelection> matchesAt(int position, int expectedCount = 0);
    QList<QTextEdit::ExtraSelection> shownMatches() const;

    // Declared before the plugin manager and thus destroyed after it, so the directory of the
    // settings file outlives the manager.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    TextDocumentPtr m_document;
    std::unique_ptr<TextEditorWidget> m_widget;
};

void tst_ParenthesisMatching::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    // The file lies in the temporary directory, so no user settings are read and nothing written
    // here remains.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_ParenthesisMatching::init()
{
    m_document.reset(new TextDocument);
    m_widget.reset(new TextEditorWidget);
}

// The widget goes first, while the test still holds the document it displays.
void tst_ParenthesisMatching::cleanup()
{
    m_widget.reset();
    m_document.reset();
}

// The order matters: setPlainText replaces the document's blocks, so the brackets can be recorded
// only afterwards, and both are done before the widget gets the document.
void tst_ParenthesisMatching::setUpEditor(const QString &text)
{
    m_document->setPlainText(text);
    TestLib::recordParentheses(m_document->document());
    m_widget->setTextDocument(m_document);
    DisplaySettings ds;
    // Both switches are set explicitly, so the tests do not depend on defaults and can turn off a
    // single one.
    ds.m_highlightMatchingParentheses = true;
    ds.m_animateMatchingParentheses = true;
    m_widget->setDisplaySettings(ds);
    m_widget->resize(400, 300);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
    // Without focus nothing is matched, as noMatchingWhileUnfocused checks, so the tests must not
    // start before the widget has it.
    m_widget->activateWindow();
    m_widget->setFocus();
    QTRY_VERIFY(m_widget->hasFocus());
}

QList<QTextEdit::ExtraSelection> tst_ParenthesisMatching::shownMatches() const
{
    return m_widget->extraSelections(TextEditorWidget::ParenthesesMatchingSelection);
}

// A highlight that is expected is waited for however late the debounce timer
// fires; an absent one gets a few of its periods.
QList<QTextEdit::ExtraSelection> tst_ParenthesisMatching::matchesAt(int position,
                                                                    int expectedCount)
{
    QTextCursor cursor = m_widget->textCursor();
    cursor.setPosition(position);
    m_widget->setTextCursor(cursor);
    // The wait ends as soon as the count fits. After a timeout the selections are returned as they
    // are, so the caller's comparison reports what was really shown.
    if (expectedCount > 0)
        QTest::qWaitFor([&] { return shownMatches().size() == expectedCount; }, 20000);
    else
        QTest::qWait(120);
    return shownMatches();
}

// Each row gives a cursor position between characters and the spans expected there. In "(a)(b)" at
// 3, the ")" at 2 leads back to 0 and the "(" at 3 leads on to 5, which makes four spans.
void tst_ParenthesisMatching::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QList<Span>>("expected");

    // ")|(": both directions match, one character each.
    QTest::newRow("between-close-and-open") << "(a)(b)" << 3 << false
        << QList<Span>{{0, 1}, {2, 3}, {3, 4}, {5, 6}};
    QTest::newRow("after-close") << "x[y]" << 4 << false << QList<Span>{{1, 2}, {3, 4}};
    QTest::newRow("before-open") << "x{ }" << 1 << false << QList<Span>{{1, 2}, {3, 4}};
    // The line break counts as one position, so the last ")" is at 10. Going back from it, the
    // inner pair at 7 and 9 has to be skipped to reach the "(" at 1.
    QTest::newRow("nested-across-blocks") << "f(a,\n  (b))" << 11 << false
        << QList<Span>{{1, 2}, {10, 11}};
    // The cursor stands in front of the ")" at 2. In overwrite mode that character counts, which
    // gives the same pair as position 3 does in insert mode.
    QTest::newRow("overwrite-before-close") << "(a)" << 2 << true
        << QList<Span>{{0, 1}, {2, 3}};
    QTest::newRow("no-parenthesis") << "(a)" << 1 << false << QList<Span>{};
    // An opening parenthesis before the cursor is no closing one to match.
    QTest::newRow("after-open") << "((a))" << 2 << false << QList<Span>{};
}

void tst_ParenthesisMatching::matches()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, overwrite);
    QFETCH(QList<Span>, expected);

    setUpEditor(text);
    m_widget->setOverwriteMode(overwrite);
    // An empty expectation passes 0, which selects the fixed wait instead of the wait for a count.
    const QList<QTextEdit::ExtraSelection> found = matchesAt(position, expected.size());
    QCOMPARE(spans(found), expected);
    const QTextCharFormat match = m_document->fontSettings().toTextCharFormat(C_PARENTHESES);
    for (const QTextEdit::ExtraSelection &sel : found)
        QCOMPARE(sel.format.background(), match.background());
}

void tst_ParenthesisMatching::mismatchSpansTheWholeRange()
{
    setUpEditor("(]");
    // The cursor is behind the "]" at 1, whose partner would be the "(" at 0. One selection from 0
    // to 2 is expected, not one per bracket.
    const QList<QTextEdit::ExtraSelection> found = matchesAt(2, 1);
    QCOMPARE(spans(found), QList<Span>({{0, 2}}));
    const QTextCharFormat mismatch =
            m_document->fontSettings().toTextCharFormat(C_PARENTHESES_MISMATCH);
    QCOMPARE(found.first().format.foreground(), mismatch.foreground());
    QCOMPARE(found.first().format.background(), mismatch.background());
}

void tst_ParenthesisMatching::noMatchingWhileUnfocused()
{
    setUpEditor("(a)\nb");
    m_widget->clearFocus();
    QTRY_VERIFY(!m_widget->hasFocus());
    // Position 3 is right behind the ")", where a focused editor shows two spans.
    QVERIFY(matchesAt(3).isEmpty());
}

void tst_ParenthesisMatching::switchedOffHighlightDisappears()
{
    setUpEditor("(a) b");
    // There must be a highlight first; otherwise its absence at the end would prove nothing.
    QCOMPARE(matchesAt(3, 2).size(), 2);
    DisplaySettings ds = m_widget->displaySettings();
    ds.m_highlightMatchingParentheses = false;
    m_widget->setDisplaySettings(ds);
    // Matching is off for good now, yet the old highlight must go.
    m_widget->setParenthesesMatchingEnabled(true);
    // Position 4 touches no bracket. The update that follows the move has to remove the old spans
    // even though highlighting is switched off.
    QVERIFY(matchesAt(4).isEmpty());
}

void tst_ParenthesisMatching::readOnlyNeverMatches()
{
    setUpEditor("(a)");
    m_widget->setReadOnly(true);
    // Behind the ")" a writable editor would show two spans.
    QVERIFY(matchesAt(3).isEmpty());
}

void tst_ParenthesisMatching::movingOffClearsHighlight()
{
    setUpEditor("(a) b");
    QCOMPARE(matchesAt(3, 2).size(), 2);
    QTextCursor cursor = m_widget->textCursor();
    cursor.setPosition(5);
    m_widget->setTextCursor(cursor);
    // The old highlight stays until the timer fires, so this polls instead of checking at once.
    QTRY_VERIFY(shownMatches().isEmpty());
}

void tst_ParenthesisMatching::switchedOffHighlightDisappearsOnAnotherPair()
{
    setUpEditor("(a) [b]");
    // Puts a highlight on the first pair, which must be gone after the move to the second.
    QCOMPARE(matchesAt(3, 2).size(), 2);
    DisplaySettings ds = m_widget->displaySettings();
    ds.m_highlightMatchingParentheses = false;
    m_widget->setDisplaySettings(ds);
    m_widget->setParenthesesMatchingEnabled(true);
    // The brackets match, yet nothing may be shown for them or left of the old pair.
    QVERIFY(matchesAt(7).isEmpty());
}

void tst_ParenthesisMatching::animationAloneLeavesNoHighlight()
{
    setUpEditor("x (a) y");
    DisplaySettings ds = m_widget->displaySettings();
    // Highlighting goes off while the animation stays on, so the two effects can be observed
    // apart.
    ds.m_highlightMatchingParentheses = false;
    m_widget->setDisplaySettings(ds);
    m_widget->setParenthesesMatchingEnabled(true);
    QTextCursor partner = m_widget->textCursor();
    partner.setPosition(4);
    // Position 4 is the left edge of the ")" that partners the "(" at 2. The margins leave room
    // for the enlarged character, with more on the right because the cursor rectangle is narrower
    // than a character.
    const QRect area = m_widget->cursorRect(partner).adjusted(-6, -6, 12, 6);
    const auto pixels = [this, area] { return m_widget->viewport()->grab(area).toImage(); };
    // Has to be taken before the cursor moves, as both comparisons below refer to the idle state.
    const QImage before = pixels();

    QTextCursor cursor = m_widget->textCursor();
    cursor.setPosition(2);
    m_widget->setTextCursor(cursor);
    // The partner grows and shrinks back, and no highlight stays behind.
    QTRY_VERIFY(pixels() != before);
    QTRY_COMPARE(pixels(), before);
    QVERIFY(shownMatches().isEmpty());
}

void tst_ParenthesisMatching::partnerIsAnimatedOnce()
{
    setUpEditor("(a)(b)  x");
    // Around the ")" that closes the "(" after the cursor.
    QTextCursor partner = m_widget->textCursor();
    partner.setPosition(5);
    const QRect area = m_widget->cursorRect(partner).adjusted(-6, -6, 12, 6);
    const auto pixels = [this, area] { return m_widget->viewport()->grab(area).toImage(); };

    // The pair as it looks highlighted, without an animation.
    DisplaySettings ds = m_widget->displaySettings();
    // With the animation on, the reference image could catch the bracket while it is enlarged.
    ds.m_animateMatchingParentheses = false;
    m_widget->setDisplaySettings(ds);
    QCOMPARE(matchesAt(3, 4).size(), 4);
    const QImage normal = pixels();
    QTextCursor cursor = m_widget->textCursor();
    // Position 8 touches no bracket, so the highlight is cleared and the return to 3 counts as a
    // newly found pair.
    cursor.setPosition(8);
    m_widget->setTextCursor(cursor);
    QTRY_VERIFY(shownMatches().isEmpty());
    ds.m_animateMatchingParentheses = true;
    m_widget->setDisplaySettings(ds);

    // Created just before the animated run, so it collects warnings from that run and not from the
    // setup.
    TestLib::MessageLog log;
    cursor.setPosition(3);
    m_widget->setTextCursor(cursor);
    // Highlighted as before, and for a while enlarged; then as before again.
    QTRY_VERIFY(shownMatches().size() == 4 && pixels() != normal);
    QTRY_COMPARE(pixels(), normal);
    // The animation's curve is set up without complaints.
    QCOMPARE(log.warnings(), QStringList());

    // Back onto the same pair after a step aside: it is shown already.
    cursor.setPosition(4);
    // The cursor goes to 4 and back to 3 without the event loop running in between, so a delayed
    // update finds it on the pair that is already highlighted.
    m_widget->setTextCursor(cursor);
    cursor.setPosition(3);
    m_widget->setTextCursor(cursor);
    // Half of the 256 ms an animation runs, so one started by mistake would normally still be
    // visible in the image.
    QTest::qWait(128);
    QCOMPARE(pixels(), normal);
}

void tst_ParenthesisMatching::animatorGrowsAndShrinks()
{
    QObject parent;
    auto animator = new TextEditorAnimator(&parent);
    QFont font("DejaVu Sans Mono");
    font.setPointSizeF(10);
    animator->setAppearance(font, QPalette(), "(");
    const QFontMetricsF fm(font);
    // The time line is running since construction, but this test never enters the event loop, so
    // the progress changes only through setProgress.
    const QRectF normal = animator->scaledRect();
    QCOMPARE(normal.size(), QSizeF(fm.horizontalAdvance("("), fm.height()));
    QCOMPARE(normal.topLeft(), QPointF(0, 0));

    // Attached after setAppearance, so the single update counted below comes from setProgress.
    QSignalSpy updates(animator, &TextEditorAnimator::updateRequest);
    animator->setPosition(7);
    animator->setProgress(1.0);
    QFont big = font;
    // Full progress enlarges the font by half: 10 points become 15.
    big.setPointSizeF(15);
    const QFontMetricsF bigMetrics(big);
    const QRectF peak = animator->scaledRect();
    QCOMPARE(peak.width(), bigMetrics.horizontalAdvance("("));
    QCOMPARE(peak.height(), bigMetrics.height());
    // Centred on the normal character.
    QCOMPARE(peak.center(), normal.center());
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first().at(0).toInt(), 7);
    // The update covers the old and the new rectangle, so shrinking leaves no remains. If the
    // normal size were 8 by 16 and the peak 12 by 24, the peak would start at (-2, -4) and contain
    // the normal one.
    QCOMPARE(updates.first().at(2).toRectF(), normal.united(peak));
}

void tst_ParenthesisMatching::animatorDeletesItself()
{
    QObject parent;
    TestLib::MessageLog log;
    QPointer<TextEditorAnimator> animator = new TextEditorAnimator(&parent);
    QCOMPARE(log.warnings(), QStringList());
    // The condition is evaluated again after the animator is gone, so it tests the guarded pointer
    // before it calls isRunning.
    TestLib::TimerFirings timers([&animator] { return animator && animator->isRunning(); });
    QVERIFY(animator->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(animator.isNull(), 2000);
    // It ran its whole time line of a quarter second before it went.
    const QList<TestLib::TimerFirings::Firing> changes = timers.changes();
    // One change in total: the animator was running up to a single-shot timer of 256 ms and not
    // afterwards, so nothing ended it early.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().interval, 256);
    QVERIFY(changes.first().singleShot);
    QVERIFY(changes.first().before.toBool());
}

void tst_ParenthesisMatching::finishNowShowsNormalSizeAtOnce()
{
    QObject parent;
    QPointer<TextEditorAnimator> animator = new TextEditorAnimator(&parent);
    animator->setAppearance(QFont(), QPalette(), "}");
    const QRectF normal = animator->scaledRect();
    animator->setProgress(0.8);
    // Attached after setProgress, so the enlarging itself is not counted.
    QSignalSpy updates(animator.data(), &TextEditorAnimator::updateRequest);
    animator->finishNow();
    QVERIFY(!animator->isRunning());
    // The animator is still used after finishNow, so its deletion has to wait for the event loop,
    // which the last check runs.
    QCOMPARE(animator->scaledRect(), normal);
    QCOMPARE(updates.count(), 1);
    QTRY_VERIFY(animator.isNull());
}

QTEST_MAIN(tst_ParenthesisMatching)

#include "tst_parenthesismatching.moc"
