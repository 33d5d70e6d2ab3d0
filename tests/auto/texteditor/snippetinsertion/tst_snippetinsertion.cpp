/*
 * Drives a real editor widget through snippet insertion and checks the text, the selection and
 * whether snippet mode is still on. Each test binds a fresh widget to a new document, inserts a
 * snippet at a cursor and, where fields are involved, sends keys. Results are compared in a marked
 * form in which bars show the cursor or both ends of the selection. Key presses are wrapped in
 * function objects so that a table row can carry them.
 */
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/dialoganswerer.h>
#include <testlib/markedtext.h>
#include <testlib/shownplaintext.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextEditor;

using WidgetAction = std::function<void(TextEditorWidget *)>;
// Lets an action be a column type in a test table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WidgetAction)

namespace {

bool inSnippetMode(TextEditorWidget &widget)
{
    // The widget answers through the pointer, so the variable needs a defined value beforehand.
    bool active = false;
    widget.inSnippetMode(&active);
    return active;
}

QString markedText(const TextEditorWidget &widget)
{
    return TestLib::markedText(widget.textCursor());
}

WidgetAction keys(const QList<Qt::Key> &codes)
{
    // Captures by value, because the action runs from the table after the data function and its
    // temporary list are gone.
    return [=](TextEditorWidget *widget) {
        for (Qt::Key code : codes)
            QTest::keyClick(widget, code);
    };
}

WidgetAction type(const QString &text)
{
    return [text](TextEditorWidget *widget) { QTest::keyClicks(widget, text); };
}

WidgetAction standardKey(QKeySequence::StandardKey key)
{
    return [key](TextEditorWidget *widget) {
        // Takes the platform's first binding, as the keys for such an action differ between
        // systems. Without a binding, value(0) gives an empty sequence.
        QTest::keySequence(widget, QKeySequence::keyBindings(key).value(0));
    };
}

// Joins two actions into one that runs them in order. Typing "abc" and then pressing Backspace
// leaves "ab" in the field.
WidgetAction then(const WidgetAction &first, const WidgetAction &second)
{
    return [=](TextEditorWidget *widget) {
        first(widget);
        second(widget);
    };
}

} // namespace

class tst_SnippetInsertion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linkedFieldsTakeTheirCaseOnEscape();
    void insertsWithoutFields_data();
    void insertsWithoutFields();
    void fieldKeys_data();
    void fieldKeys();
    void newSnippetFinishesThePrevious();
    void parseErrorShowsBoxAndInsertsNothing_data();
    void parseErrorShowsBoxAndInsertsNothing();

private:
    void bind(TextEditorWidget *widget, const QString &text);

    // Declared before the manager and so destroyed after it, since the settings file lies in this
    // directory.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
};

void tst_SnippetInsertion::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

// Gives the widget its own document and puts the cursor at the end of the text, where the tests
// then insert. Setting the plain text also resets the undo history, on which
// parseErrorShowsBoxAndInsertsNothing relies.
void tst_SnippetInsertion::bind(TextEditorWidget *widget, const QString &text)
{
    TextDocumentPtr document(new TextDocument);
    widget->setTextDocument(document);
    document->document()->setPlainText(text);
    widget->moveCursor(QTextCursor::End);
    widget->resize(400, 200);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

void tst_SnippetInsertion::linkedFieldsTakeTheirCaseOnEscape()
{
    TextEditorWidget widget;
    bind(&widget, "x: ");
    widget.insertCodeSnippet(widget.textCursor(), "$name$ = $name:u$;");
    QVERIFY(inSnippetMode(widget));
    // The first field is selected after insertion, so typing replaces its default name.
    QCOMPARE(markedText(widget), "x: |name| = name;");

    QTest::keyClicks(&widget, "foo");
    // Fields of the same name follow the typing together. The u suffix waits until the mode ends,
    // and only then does the second foo become FOO.
    QCOMPARE(widget.toPlainText(), "x: foo = foo;");

    QTest::keyClick(&widget, Qt::Key_Escape);
    QVERIFY(!inSnippetMode(widget));
    QCOMPARE(markedText(widget), "x: foo| = FOO;");
}

void tst_SnippetInsertion::insertsWithoutFields_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QString>("expected");

    QTest::newRow("escaped-dollar") << "price \\$5" << "price $5|";
    QTest::newRow("plain-text") << "return 0;" << "return 0;|";
}

void tst_SnippetInsertion::insertsWithoutFields()
{
    QFETCH(QString, snippet);
    QFETCH(QString, expected);

    TextEditorWidget widget;
    bind(&widget, QString());
    widget.insertCodeSnippet(widget.textCursor(), snippet);
    // With no field to fill, the cursor goes behind the inserted text and no field highlighting is
    // left.
    QCOMPARE(markedText(widget), expected);
    QVERIFY(!inSnippetMode(widget));
    QVERIFY(widget.extraSelections(TextEditorWidget::SnippetPlaceHolderSelection).isEmpty());
}

// Each row starts from "|a| + b - a;", which has three fields, the first and the last sharing a
// name.
void tst_SnippetInsertion::fieldKeys_data()
{
    QTest::addColumn<WidgetAction>("press");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("snippetMode");

    QTest::newRow("tab-jumps-to-next-field")
            << keys({Qt::Key_Tab}) << "a + |b| - a;" << true;
    // Three tabs come full circle: to b, to the second a, and back to the first. A linked copy is
    // a stop of its own.
    QTest::newRow("tab-wraps-to-first-field")
            << keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}) << "|a| + b - a;" << true;
    QTest::newRow("backtab-wraps-to-last-field")
            << keys({Qt::Key_Backtab}) << "a + b - |a|;" << true;
    // Return only finishes the snippet: the cursor moves to the end and no line break is entered.
    QTest::newRow("return-ends-line-without-break")
            << keys({Qt::Key_Return}) << "a + b - a;|" << false;
    QTest::newRow("escape-clears-selection")
            << keys({Qt::Key_Escape}) << "a| + b - a;" << false;
    // Delete removes the selected default, but the field lives on while empty, so "xy" still
    // reaches both copies.
    QTest::newRow("delete-in-field-syncs")
            << then(keys({Qt::Key_Delete}), type("xy")) << "xy| + b - xy;" << true;
    QTest::newRow("backspace-in-field-syncs")
            << then(type("abc"), keys({Qt::Key_Backspace})) << "ab| + b - ab;" << true;
    // The cursor goes behind the semicolon, outside the fields. Typing there ends the mode, and
    // the character is still entered.
    QTest::newRow("typing-outside-fields-leaves")
            << then(standardKey(QKeySequence::MoveToEndOfLine), type("!")) << "a + b - a;!|"
            << false;
}

void tst_SnippetInsertion::fieldKeys()
{
    QFETCH(WidgetAction, press);
    QFETCH(QString, expected);
    QFETCH(bool, snippetMode);

    TextEditorWidget widget;
    bind(&widget, QString());
    widget.insertCodeSnippet(widget.textCursor(), "$a$ + $b$ - $a$;");
    // Pins down the starting state, so that a difference below comes from the keys.
    QCOMPARE(markedText(widget), "|a| + b - a;");
    press(&widget);
    QCOMPARE(markedText(widget), expected);
    QCOMPARE(inSnippetMode(widget), snippetMode);
}

// Inserting while another snippet is active completes the old one first, so its pending u suffix
// turns "ab" into "AB". The cursor for the second insertion is taken before that happens; a
// QTextCursor moves along with edits to its document, so it still marks the end.
void tst_SnippetInsertion::newSnippetFinishesThePrevious()
{
    TextEditorWidget widget;
    bind(&widget, QString());
    widget.insertCodeSnippet(widget.textCursor(), "$n:u$;");
    QTest::keyClicks(&widget, "ab");
    QTextCursor end = widget.textCursor();
    end.movePosition(QTextCursor::End);
    widget.insertCodeSnippet(end, " $m$");
    QCOMPARE(markedText(widget), "AB; |m|");
    QVERIFY(inSnippetMode(widget));
}

void tst_SnippetInsertion::parseErrorShowsBoxAndInsertsNothing_data()
{
    QTest::addColumn<QString>("snippet");

    // The @if condition needs a script engine, and none is available here, so both rows fail to
    // parse.
    QTest::newRow("plain") << "@if %{Cond}\nyes\n@endif";
    // A snippet's own text is shown as written, not as markup.
    QTest::newRow("markup") << "<b>std::vector<int></b>\n@if %{Cond}\nyes\n@endif";
}

void tst_SnippetInsertion::parseErrorShowsBoxAndInsertsNothing()
{
    QFETCH(QString, snippet);

    TextEditorWidget widget;
    bind(&widget, "keep");
    {
        // Has to exist before the insertion, so that it is there to press OK and record the title,
        // text and format when the box opens.
        TestLib::DialogAnswerer answerer({"OK"});
        widget.insertCodeSnippet(widget.textCursor(), snippet);
        QCOMPARE(answerer.titles, QStringList("Snippet Parse Error"));
        // The message quotes the snippet as written, with its macro unexpanded.
        const QString prefix = "Cannot parse snippet \"" + snippet + "\".\nParse error: Error in ";
        QVERIFY2(answerer.texts.value(0).startsWith(prefix), qPrintable(answerer.texts.value(0)));
        QVERIFY(answerer.texts.value(0).endsWith(": no JSEngine"));
        // Reduces the message to what a reader sees under the box's text format. Shown as rich
        // text, the tags of the "markup" row would vanish and the two strings would differ.
        QCOMPARE(TestLib::shownPlainText(answerer.texts.value(0),
                                         answerer.textFormats.value(0)).text,
                 answerer.texts.value(0));
    }
    QCOMPARE(markedText(widget), "keep|");
    QVERIFY(!inSnippetMode(widget));
    // bind left no undo steps, so one found here would mean that the failed insertion had edited
    // the document.
    QVERIFY(!widget.document()->isUndoAvailable());
}

QTEST_MAIN(tst_SnippetInsertion)

#include "tst_snippetinsertion.moc"
