/*
 * Sends key events to a real editor widget and compares the text, cursor and selection that
 * result. Most cases are table rows built from small callables on the widget: one prepares
 * settings or helpers, another presses the keys, and both can be chained. Each test makes its own
 * widget and passes it through bind(), which installs the document and baseline settings, places
 * the marked cursor and shows the window. Preparation comes after that, so it can replace the
 * baseline before the first key. Snippets, undo steps, the mouse pointer and wrapped lines have
 * their own tests because they check more than the marked text.
 */
#include <texteditor/autocompleter.h>
#include <texteditor/behaviorsettings.h>
#include <texteditor/indenter.h>
#include <texteditor/normalindenter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/textstyles.h>
#include <texteditor/typingsettings.h>

#include <testlib/editorfixture.h>
#include <testlib/markedtext.h>

#include <extensionsystem/pluginmanager.h>

#include <QClipboard>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextEditor;

using WidgetAction = std::function<void(TextEditorWidget *)>;
// Test data columns are stored through Qt's meta-type system, which has to know this type before
// addColumn() and QFETCH can carry it.
Q_DECLARE_METATYPE(WidgetAction)

namespace {

// Writes the widget's state in the notation the rows use, so one string comparison covers text,
// cursor and selection. Two equal marks do not tell which end of a selection the cursor is at.
QString markedText(const TextEditorWidget &widget)
{
    return TestLib::markedText(widget.textCursor());
}

// Calling an empty std::function throws, so rows with nothing to do need a real callable that does
// nothing.
WidgetAction none()
{
    return [](TextEditorWidget *) {};
}

WidgetAction typing(TypingSettings::TabKeyBehavior tab,
                    TypingSettings::SmartBackspaceBehavior backspace, bool autoIndent = true)
{
    return [=](TextEditorWidget *widget) {
        // Starts from default settings and replaces the whole set, including what bind() chose. A
        // row that cares about one key therefore has to state the others too; auto-indent stays on
        // unless it is passed as false.
        TypingSettings settings;
        settings.tabKeyBehavior = tab;
        settings.smartBackspaceBehavior = backspace;
        settings.autoIndent = autoIndent;
        widget->setTypingSettings(settings);
    };
}

WidgetAction camelCase(bool on)
{
    return [on](TextEditorWidget *widget) {
        BehaviorSettings settings;
        settings.camelCaseNavigation = on;
        widget->setBehaviorSettings(settings);
    };
}

WidgetAction readOnly()
{
    return [](TextEditorWidget *widget) { widget->setReadOnly(true); };
}

// Key events as the platform binds the standard keys; X11 and others differ.
WidgetAction standardKey(QKeySequence::StandardKey key, int times = 1)
{
    return [=](TextEditorWidget *widget) {
        const QKeySequence sequence = QKeySequence::keyBindings(key).value(0);
        // A standard key without a binding yields an empty sequence here. The check records the
        // failure and returns from this lambda, not from the test function that called it.
        QVERIFY2(!sequence.isEmpty(), "no binding for the standard key");
        for (int i = 0; i < times; ++i)
            QTest::keySequence(widget, sequence);
    };
}

WidgetAction press(const QList<Qt::Key> &codes, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](TextEditorWidget *widget) {
        for (Qt::Key code : codes)
            QTest::keyClick(widget, code, modifiers);
    };
}

// Each character becomes its own key press and release, unlike keyEvent(), which can deliver
// several characters in one press.
WidgetAction type(const QString &text)
{
    return [text](TextEditorWidget *widget) { QTest::keyClicks(widget, text); };
}

// A key press with exactly this text, as a platform delivers it.
WidgetAction keyEvent(Qt::Key code, Qt::KeyboardModifiers modifiers, const QString &text)
{
    return [=](TextEditorWidget *widget) {
        // The text is independent of the key code, so Key_X can carry "xyz" in a single event.
        // sendEvent() delivers before it returns, which is why events on the stack are enough.
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(widget, &release);
    };
}

// A language completer: closes "(" with one character and "<" with two.
class ClosingCompleter : public AutoCompleter
{
public:
    bool contextAllowsAutoBrackets(const QTextCursor &, const QString &) const override
    {
        return true;
    }
    QString matchingBracketText(const QTextCursor &, const QString &text, QChar,
                                int *) const override
    {
        if (text == QLatin1String("("))
            return QStringLiteral(")");
        // The length decides where the cursor ends up: the rows expect "f(|)" after one added
        // character but "f</>|" after two. An empty string means there is nothing to add.
        return text == QLatin1String("<") ? QStringLiteral("/>") : QString();
    }
};

// Every line but the first goes to column 4; a closing brace typed on a
// line moves the line to column 0.
class ElectricIndenter : public Indenter
{
public:
    bool isElectricCharacter(const QChar &ch) const override { return ch == QLatin1Char('}'); }
    void indentBlock(QTextDocument *document, const QTextBlock &block, const QChar &typedChar,
                     const TabSettings &tabSettings) override
    {
        // Any other character, and no character at all, takes this branch. That includes Return,
        // so a brace that lands on a new line goes to column 4 and not to column 0.
        if (typedChar != QLatin1Char('}')) {
            if (block != document->begin())
                tabSettings.indentLine(block, 4, 0);
            return;
        }
        QTextCursor cursor(block);
        // The cursor starts at the beginning of the block and selects as many characters as there
        // are leading blanks. For "    }" that is four, leaving "}"; with no blanks nothing is
        // selected and nothing is removed.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                            TabSettings::firstNonSpaceIndex(block.text()));
        cursor.removeSelectedText();
    }
};

WidgetAction closing()
{
    return [](TextEditorWidget *widget) { widget->setAutoCompleter(new ClosingCompleter); };
}

WidgetAction electric()
{
    // The indenter belongs to the document, not the widget, so this has to run after bind() has
    // installed the document.
    return [](TextEditorWidget *widget) { widget->textDocument()->setIndenter(new ElectricIndenter); };
}

WidgetAction clipboardText(const QString &text)
{
    // The clipboard is shared by the whole process, so a row that pastes sets the text itself just
    // before its keys.
    return [text](TextEditorWidget *) { QApplication::clipboard()->setText(text); };
}

WidgetAction then(const WidgetAction &first, const WidgetAction &second)
{
    // Both actions are captured by value, so temporaries can be passed in. The order matters for
    // rows that switch to overwrite mode before typing.
    return [=](TextEditorWidget *widget) {
        first(widget);
        second(widget);
    };
}

} // namespace

class tst_KeyboardInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void homeOnWrappedLine();
    void wordDeletionIsOneUndoStep();
    void snippetKeys_data();
    void snippetKeys();
    void emptyFieldHasTheRenameFormat();
    void typingHidesTheMousePointer();
    void ctrlHIsSwallowed();
    void overwriteSwitchRestoresBrackets();

private:
    void bind(TextEditorWidget *widget, const QString &markedText);

    TestLib::SettingsEnvironment m_environment;
};

void tst_KeyboardInput::initTestCase()
{
    // Runs before any widget is created. When it fails, QtTest skips the test functions.
    QVERIFY(m_environment.setUp());
}

// Four-column indents, eight-column tabs, lines indented like the one before.
void tst_KeyboardInput::bind(TextEditorWidget *widget, const QString &markedText)
{
    const TextDocumentPtr document = TestLib::setIndentedDocument(widget);
    camelCase(true)(widget);
    typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceNone)(widget);
    // The marked text goes into the document already installed above; the returned cursor affects
    // the widget only once it is set here.
    widget->setTextCursor(TestLib::setMarkedText(document->document(), markedText));
    widget->resize(400, 200);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

void tst_KeyboardInput::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WidgetAction>("setup");
    QTest::addColumn<WidgetAction>("keys");
    QTest::addColumn<QString>("expected");

    const auto home = standardKey(QKeySequence::MoveToStartOfLine);
    QTest::newRow("home-after-word-goes-to-indent")
            << "    word|" << none() << home << "    |word";
    QTest::newRow("home-at-indent-goes-to-column-0")
            << "    |word" << none() << home << "|    word";
    // The first press goes from column 6 to the indent at 4, the second from there to 0.
    QTest::newRow("home-twice-toggles")
            << "    wo|rd" << none() << standardKey(QKeySequence::MoveToStartOfLine, 2)
            << "|    word";
    // Column 2 of four blanks goes back to 0, not forward to the word.
    QTest::newRow("home-inside-blanks-goes-to-column-0")
            << "  |  word" << none() << home << "|    word";
    // With no word on the line, the end of its blanks takes the place of the indent, so Home moves
    // right.
    QTest::newRow("home-on-blank-line-goes-to-end-of-blanks")
            << "x\n|    " << none() << home << "x\n    |";
    QTest::newRow("home-skips-unicode-spaces")
            << QString::fromUtf8("\u2002\u3000word|") << none() << home
            << QString::fromUtf8("\u2002\u3000|word");
    QTest::newRow("shift-home-selects-to-indent")
            << "    word|" << none() << standardKey(QKeySequence::SelectStartOfLine)
            << "    |word|";

    const auto backspace = press({Qt::Key_Backspace});
    QTest::newRow("backspace-0-deletes-one")
            << "a\n    b\n        |x"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceNone)
            << backspace << "a\n    b\n       |x";
    // The line directly above is at 8, which is not smaller, and the empty line is passed over.
    // The line at 2 is the first smaller one, so six blanks go at once.
    QTest::newRow("backspace-1-goes-to-previous-indent")
            << "  a\n\n        b\n        |x"
            << typing(TypingSettings::TabNeverIndents,
                      TypingSettings::BackspaceFollowsPreviousIndents)
            << backspace << "  a\n\n        b\n  |x";
    QTest::newRow("backspace-1-after-text-deletes-one")
            << "    ab|"
            << typing(TypingSettings::TabNeverIndents,
                      TypingSettings::BackspaceFollowsPreviousIndents)
            << backspace << "    a|";
    // The line above is at 4, the same as the cursor, so there is no smaller indent and a single
    // blank goes: 4 becomes 3.
    QTest::newRow("backspace-1-without-smaller-indent-deletes-one")
            << "    a\n    |x"
            << typing(TypingSettings::TabNeverIndents,
                      TypingSettings::BackspaceFollowsPreviousIndents)
            << backspace << "    a\n   |x";
    QTest::newRow("backspace-2-unindents")
            << "        |x"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceUnindents)
            << backspace << "    |x";
    QTest::newRow("backspace-2-after-text-deletes-one")
            << "ab|"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceUnindents)
            << backspace << "a|";
    // One press takes all eight blanks here, where plain Backspace with the same setting stops at
    // 4.
    QTest::newRow("ctrl-backspace-unindents-step-by-step")
            << "        |x"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceUnindents)
            << standardKey(QKeySequence::DeleteStartOfWord) << "|x";
    QTest::newRow("shift-backspace-deletes-one")
            << "        |x"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceUnindents)
            << press({Qt::Key_Backspace}, Qt::ShiftModifier) << "       |x";
    QTest::newRow("backspace-takes-a-bracket-pair")
            << "f(|)" << closing() << backspace << "f|";
    // With auto-indent off the closing bracket stays, even though the same completer is installed.
    QTest::newRow("backspace-without-auto-indent-takes-one")
            << "f(|)"
            << then(closing(), typing(TypingSettings::TabNeverIndents,
                                      TypingSettings::BackspaceNone, false))
            << backspace << "f|)";
    QTest::newRow("ctrl-backspace-auto-indent-stops-at-word")
            << "foo bar|" << none() << standardKey(QKeySequence::DeleteStartOfWord) << "foo |";
    // Only the blank goes; the deletion does not continue into "foo".
    QTest::newRow("ctrl-backspace-at-word-start-takes-the-blank")
            << "foo |bar" << camelCase(false) << standardKey(QKeySequence::DeleteStartOfWord)
            << "foo|bar";
    QTest::newRow("ctrl-backspace-takes-a-bracket-pair")
            << "f(|)" << closing() << standardKey(QKeySequence::DeleteStartOfWord) << "f|";
    QTest::newRow("ctrl-backspace-stops-at-camel-hump")
            << "someWord|"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceNone, false)
            << standardKey(QKeySequence::DeleteStartOfWord) << "some|";
    QTest::newRow("ctrl-delete-stops-at-camel-hump")
            << "|someWord" << none() << standardKey(QKeySequence::DeleteEndOfWord) << "|Word";

    const auto tab = press({Qt::Key_Tab});
    // Tab fills up to the next multiple of four: the cursor is at column 7, so one space is
    // enough.
    QTest::newRow("tab-0-indents")
            << "    foo|" << none() << tab << "    foo |";
    QTest::newRow("backtab-0-unindents")
            << "        |foo" << none() << press({Qt::Key_Backtab}) << "    |foo";
    // The cursor is behind the word, yet the line is reindented to match the one above and no
    // blank is typed at the cursor.
    QTest::newRow("tab-1-after-word-reindents")
            << "    foo\nbar|"
            << typing(TypingSettings::TabAlwaysIndents, TypingSettings::BackspaceNone)
            << tab << "    foo\n    bar|";
    QTest::newRow("tab-2-on-empty-line-reindents")
            << "    foo\n|"
            << typing(TypingSettings::TabIndentsInLeadingWhiteSpace, TypingSettings::BackspaceNone)
            << tab << "    foo\n    |";
    QTest::newRow("tab-2-in-leading-blanks-moves-and-reindents")
            << "    foo\n| bar"
            << typing(TypingSettings::TabIndentsInLeadingWhiteSpace, TypingSettings::BackspaceNone)
            << tab << "    foo\n    |bar";
    // The empty line above gives no indentation to copy, so the four blanks stay and only the
    // cursor moves, from 2 to 4.
    QTest::newRow("tab-2-in-leading-blanks-moves-to-their-end")
            << "\n  |  bar"
            << typing(TypingSettings::TabIndentsInLeadingWhiteSpace, TypingSettings::BackspaceNone)
            << tab << "\n    |bar";
    // Behind a word this mode falls back to plain indenting: column 3 goes to 4 and the line start
    // is left alone.
    QTest::newRow("tab-2-after-word-indents")
            << "    foo\nbar|"
            << typing(TypingSettings::TabIndentsInLeadingWhiteSpace, TypingSettings::BackspaceNone)
            << tab << "    foo\nbar |";

    const auto insert = press({Qt::Key_Insert});
    // "x" replaces "b"; "y" then meets the line break and is inserted before it, so "cd" stays on
    // its own line.
    QTest::newRow("overwrite-never-eats-the-line-break")
            << "a|b\ncd" << none() << then(insert, type("xy")) << "axy|\ncd";
    // One event brings three characters while one is left on the line: "b" is replaced and the
    // rest is inserted.
    QTest::newRow("overwrite-text-longer-than-the-rest")
            << "a|b\ncd" << none() << then(insert, keyEvent(Qt::Key_X, Qt::NoModifier, "xyz"))
            << "axyz|\ncd";
    QTest::newRow("overwrite-two-typed-characters-inside-line")
            << "a|bcde" << none() << then(insert, keyEvent(Qt::Key_X, Qt::NoModifier, "xy"))
            << "axy|de";
    QTest::newRow("overwrite-replaces-inside-line")
            << "a|bcd" << none() << then(insert, type("x")) << "ax|cd";
    // A selection is replaced; the characters after it stay.
    QTest::newRow("overwrite-replaces-the-selection-only")
            << "a|bc|def" << none() << then(insert, type("x")) << "ax|def";
    // The "x" typed afterwards shows that the mode did not change: in overwrite mode it would have
    // replaced "b".
    QTest::newRow("shift-insert-pastes")
            << "a|b" << clipboardText("p")
            << then(press({Qt::Key_Insert}, Qt::ShiftModifier), type("x")) << "apx|b";
    // A character outside the basic plane is overwritten whole, never half of it.
    QTest::newRow("overwrite-takes-whole-surrogate-pair")
            << QString::fromUtf8("a|\U0001F600b") << none() << then(insert, type("x"))
            << "ax|b";
    // The letter and its accent are two code units but one visible character, so a single "x"
    // replaces both.
    QTest::newRow("overwrite-takes-letter-with-combining-mark")
            << QString::fromUtf8("a|e\u0301b") << none() << then(insert, type("x")) << "ax|b";
    QTest::newRow("insert-twice-inserts-again")
            << "a|b" << none() << then(press({Qt::Key_Insert, Qt::Key_Insert}), type("x"))
            << "ax|b";

    const auto nextWord = QKeySequence::MoveToNextWord;
    QTest::newRow("camel-next-stops-before-hump")
            << "|someWord_name  next" << none() << standardKey(nextWord)
            << "some|Word_name  next";
    QTest::newRow("camel-next-skips-underscore")
            << "|someWord_name  next" << none() << standardKey(nextWord, 2)
            << "someWord_|name  next";
    QTest::newRow("camel-next-skips-blanks")
            << "|someWord_name  next" << none() << standardKey(nextWord, 3)
            << "someWord_name  |next";
    // The last capital of a run belongs to the word that follows, so the stop is before "P" and
    // not after it.
    QTest::newRow("camel-next-upper-run")
            << "|XMLParser" << none() << standardKey(nextWord) << "XML|Parser";
    // The three stops from the end are before "next", before "name" and before "Word".
    QTest::newRow("camel-previous-stops")
            << "someWord_name  next|" << none()
            << standardKey(QKeySequence::MoveToPreviousWord, 3) << "some|Word_name  next";
    QTest::newRow("camel-previous-upper-run")
            << "XMLParser|" << none() << standardKey(QKeySequence::MoveToPreviousWord)
            << "XML|Parser";
    QTest::newRow("camel-next-digits-go-with-lower")
            << "|foo2Bar" << none() << standardKey(nextWord) << "foo2|Bar";
    // The underscore and the blanks behind it are passed in the same step as the word.
    QTest::newRow("camel-next-underscore-then-blanks")
            << "|foo_  bar" << none() << standardKey(nextWord) << "foo_  |bar";
    // The step ends at column 0 and does not cross into the line above.
    QTest::newRow("camel-previous-stops-at-line-start")
            << "a\n  |b" << none() << standardKey(QKeySequence::MoveToPreviousWord)
            << "a\n|  b";
    QTest::newRow("camel-next-non-ascii-hump")
            << QString::fromUtf8("|\u00dcberGr\u00f6\u00dfe") << none() << standardKey(nextWord)
            << QString::fromUtf8("\u00dcber|Gr\u00f6\u00dfe");
    // Without camel case the whole of "someWord_name" is one word, and the blanks after it are
    // passed as well.
    QTest::newRow("camel-off-moves-by-words")
            << "|someWord_name  next" << camelCase(false) << standardKey(nextWord)
            << "someWord_name  |next";
    QTest::newRow("up-on-first-line-drops-the-selection")
            << "a|b|\nc" << none() << standardKey(QKeySequence::MoveToPreviousLine) << "ab|\nc";
    QTest::newRow("select-next-line-on-last-line-selects-to-end")
            << "ab|c" << none() << standardKey(QKeySequence::SelectNextLine) << "ab|c|";

    QTest::newRow("ctrl-h-swallowed")
            << "ab|" << none() << keyEvent(Qt::Key_H, Qt::ControlModifier, "\b") << "ab|";
    // The event does carry the text "q", so it is the modifier that has to keep it out.
    QTest::newRow("ctrl-printable-inserts-nothing")
            << "ab|" << none() << keyEvent(Qt::Key_Q, Qt::ControlModifier, "q") << "ab|";
    // Windows reports AltGr as Control plus Alt, so this combination has to insert although
    // Control alone does not.
    QTest::newRow("altgr-inserts")
            << "ab|" << none()
            << keyEvent(Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@") << "ab@|";

    QTest::newRow("paren-leaves-cursor-between") << "f|" << closing() << type("(") << "f(|)";
    QTest::newRow("long-auto-text-leaves-cursor-after")
            << "f|" << closing() << type("<") << "f</>|";
    // The blanks are on the first line, which the indenter leaves alone for other characters.
    // Their removal therefore shows that the brace itself reached indentBlock().
    QTest::newRow("electric-character-reindents")
            << "    |" << then(closing(), electric()) << type("}") << "}|";

    const auto enter = press({Qt::Key_Return});
    // Both new lines end up at column 4, the one with the brace too, because the typed character
    // here is not the brace. The cursor stays on the line between.
    QTest::newRow("return-indents-the-line-the-completer-adds")
            << "f {|}" << then(closing(), electric()) << enter << "f {\n    |\n    }";
    // The blanks are copied as they are, two spaces and a tab, and not rebuilt from a column.
    QTest::newRow("return-copies-indent-without-auto-indent")
            << "  \tfoo|"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceNone, false)
            << enter << "  \tfoo\n  \t|";
    // The new line copies what the line above it keeps, not the whole line's blanks.
    QTest::newRow("return-in-leading-blanks-without-auto-indent")
            << "  |  foo"
            << typing(TypingSettings::TabNeverIndents, TypingSettings::BackspaceNone, false)
            << enter << "  \n  |  foo";
    QTest::newRow("return-auto-indents")
            << "    foo|" << none() << enter << "    foo\n    |";

    // The dispatch order: read-only skips every editing step, moves still work.
    QTest::newRow("read-only-tab-types-nothing")
            << "a|b" << readOnly() << then(tab, type("x")) << "a|b";
    QTest::newRow("read-only-backspace-deletes-nothing")
            << "a|b" << readOnly() << backspace << "a|b";
    // An editable widget would stop at the indent first, as the rows above show; here one press
    // goes straight to column 0.
    QTest::newRow("read-only-home-moves-plainly")
            << "    wo|rd" << readOnly() << home << "|    word";
    QTest::newRow("read-only-arrow-moves")
            << "a|b" << readOnly() << standardKey(QKeySequence::MoveToNextChar) << "ab|";
}

void tst_KeyboardInput::keys()
{
    QFETCH(QString, text);
    QFETCH(WidgetAction, setup);
    QFETCH(WidgetAction, keys);
    QFETCH(QString, expected);

    TextEditorWidget widget;
    // The order is fixed: bind() resets the settings, the row's setup overrides them, and only
    // then do the keys arrive.
    bind(&widget, text);
    setup(&widget);
    keys(&widget);
    QCOMPARE(markedText(widget), expected);
}

// Some platforms bind Control+H to Backspace; the editor takes the key itself.
void tst_KeyboardInput::snippetKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<WidgetAction>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("snippetMode");

    // The first field is selected after insertion. One Tab reaches the empty field between the two
    // spaces, the next one selects "b".
    QTest::newRow("tab-steps-over-empty-field")
            << "|" << "$a$ $$ $b$" << press({Qt::Key_Tab, Qt::Key_Tab}) << "a  |b|" << true;
    QTest::newRow("delete-alone-empties-linked-fields")
            << "|" << "$a$ + $b$ - $a$;" << press({Qt::Key_Delete}) << "| + b - ;" << true;
    // Text put before the snippet from elsewhere ends it at the next edit.
    const WidgetAction insertAtStart = [](TextEditorWidget *widget) {
        // This edits through a separate cursor on the document, so the change does not pass
        // through the widget's key handling, and everything behind it moves by one.
        QTextCursor(widget->document()).insertText("y");
    };
    // "q" replaces the selected first field, but the linked second one keeps its "a" and snippet
    // mode is over.
    QTest::newRow("moved-snippet-is-left-on-typing")
            << "x|" << "$a$ - $a$" << then(insertAtStart, type("q")) << "yxq| - a" << false;
    // Both inserted lines take the 4 columns of the line above, and the field is still selected
    // after it has moved.
    QTest::newRow("inserted-lines-are-reindented")
            << "    x\n|" << "f(\n$a$)" << none() << "    x\n    f(\n    |a|)" << true;
}

// Snippet fields are edited and left through the keys.
void tst_KeyboardInput::snippetKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, snippet);
    QFETCH(WidgetAction, keys);
    QFETCH(QString, expected);
    QFETCH(bool, snippetMode);

    TextEditorWidget widget;
    bind(&widget, text);
    widget.insertCodeSnippet(widget.textCursor(), snippet);
    keys(&widget);
    QCOMPARE(markedText(widget), expected);
    // The answer comes back through the pointer, so the variable starts out with a defined value.
    bool active = false;
    widget.inSnippetMode(&active);
    QCOMPARE(active, snippetMode);
}

void tst_KeyboardInput::emptyFieldHasTheRenameFormat()
{
    TextEditorWidget widget;
    bind(&widget, "|");
    FontSettings fonts = widget.textDocument()->fontSettings();
    // The two formats get different colours so that the comparisons below can tell them apart. The
    // changes are made on a local copy, which takes effect only when it is set on the document
    // again.
    fonts.formatFor(C_OCCURRENCES).setBackground(Qt::yellow);
    fonts.formatFor(C_OCCURRENCES_RENAME).setBackground(Qt::red);
    widget.textDocument()->setFontSettings(fonts);
    widget.insertCodeSnippet(widget.textCursor(), "$a$ $$");
    const QList<QTextEdit::ExtraSelection> fields
            = widget.extraSelections(TextEditorWidget::SnippetPlaceHolderSelection);
    QCOMPARE(fields.size(), 2);
    // The fields come in snippet order: the one with text first, the empty one second.
    QCOMPARE(fields.at(0).format, fonts.toTextCharFormat(C_OCCURRENCES));
    QCOMPARE(fields.at(1).format, fonts.toTextCharFormat(C_OCCURRENCES_RENAME));
}

// A modifier alone keeps the pointer; any other key hides it.
void tst_KeyboardInput::typingHidesTheMousePointer()
{
    TextEditorWidget widget;
    bind(&widget, "|");
    BehaviorSettings settings;
    settings.mouseHiding = true;
    widget.setBehaviorSettings(settings);
    // Gives the pointer a known shape to compare with. Shift has to be tried first, because after
    // a printable key the pointer would already be hidden.
    widget.viewport()->setCursor(Qt::IBeamCursor);
    QTest::keyClick(&widget, Qt::Key_Shift);
    QCOMPARE(widget.viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::keyClick(&widget, Qt::Key_X);
    QCOMPARE(widget.viewport()->cursor().shape(), Qt::BlankCursor);
}

// Control+Backspace takes the word in one step however it gets there.
void tst_KeyboardInput::wordDeletionIsOneUndoStep()
{
    TextEditorWidget widget;
    bind(&widget, "foo barbaz|");
    camelCase(false)(&widget);
    standardKey(QKeySequence::DeleteStartOfWord)(&widget);
    QCOMPARE(markedText(widget), QString("foo |"));
    // A single undo has to bring back all of "barbaz"; a deletion made in several steps would
    // return only part of it.
    widget.undo();
    QCOMPARE(widget.toPlainText(), QString("foo barbaz"));

    // A long word goes in one edit, not in one edit per character.
    TextEditorWidget big;
    bind(&big, "x " + QString(500, 'a') + "|");
    camelCase(false)(&big);
    // The spy is created after bind(), so loading the text is not counted. Deleting the 500
    // letters one at a time would emit hundreds of signals, far above the limit of 2.
    QSignalSpy edits(big.document(), &QTextDocument::contentsChange);
    standardKey(QKeySequence::DeleteStartOfWord)(&big);
    QCOMPARE(markedText(big), QString("x |"));
    QVERIFY2(edits.count() <= 2, qPrintable(QString::number(edits.count())));
}

// On a later visual line of a wrapped line Home goes to that line's start.
void tst_KeyboardInput::homeOnWrappedLine()
{
    TextEditorWidget widget;
    // About 300 characters do not fit into the 400 pixels set by bind(), and the cursor at the end
    // is on the last visual line.
    bind(&widget, "    " + QString("word ").repeated(60) + "end|");
    widget.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QTextBlock block = widget.document()->firstBlock();
    // Without a second visual line Home would go to the indent instead, and the comparison below
    // would test something else.
    QVERIFY(block.layout()->lineCount() > 1);
    const QTextLine last = block.layout()->lineAt(block.layout()->lineCount() - 1);
    standardKey(QKeySequence::MoveToStartOfLine)(&widget);
    // textStart() counts from the start of its block. This is the first block, so the value is
    // also the position in the document.
    QCOMPARE(widget.textCursor().position(), last.textStart());
}

void tst_KeyboardInput::ctrlHIsSwallowed()
{
    TextEditorWidget widget;
    bind(&widget, "ab|");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier, "\b");
    // New events start out accepted. Clearing the flag makes sure that it is set by the handling
    // of the key and not left over from construction.
    press.ignore();
    QApplication::sendEvent(&widget, &press);
    QVERIFY(press.isAccepted());
    QCOMPARE(markedText(widget), "ab|");
}

// Overwrite mode turns the bracket switches off and gives back what they were.
void tst_KeyboardInput::overwriteSwitchRestoresBrackets()
{
    TextEditorWidget widget;
    bind(&widget, "|");
    AutoCompleter *completer = widget.autoCompleter();
    // The two switches get different values on purpose: code that turned both on again, or left
    // both off, would fail the last checks.
    completer->setAutoInsertBracketsEnabled(true);
    completer->setSurroundWithBracketsEnabled(false);

    QTest::keyClick(&widget, Qt::Key_Insert);
    QVERIFY(widget.overwriteMode());
    QVERIFY(!completer->isAutoInsertBracketsEnabled());
    QVERIFY(!completer->isSurroundWithBracketsEnabled());

    QTest::keyClick(&widget, Qt::Key_Insert);
    QVERIFY(!widget.overwriteMode());
    QVERIFY(completer->isAutoInsertBracketsEnabled());
    QVERIFY(!completer->isSurroundWithBracketsEnabled());
}

// The widgets and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(tst_KeyboardInput)

#include "tst_keyboardinput.moc"
