/*
 * Checks the C++ editor widget against code model results that the tests mostly make up
 * themselves. A test builds a document and an editor on it, emits the document's result signals
 * with a chosen revision and looks at what the widget stored, marked or dropped; others press
 * keys, follow a pending link or read the tool bar. The managers and settings objects are created
 * once before the tests and taken down in reverse order at the end. Only the last test lets the
 * real processor parse a file and waits for its answers.
 */
#include <cppeditor/cppautocompleter.h>
#include <cppeditor/cppeditordocument.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppfunctiondecldeflink.h>

#include <core/actionmanager/actionmanager.h>
#include <core/progressmanager/progressmanager_p.h>
#include <core/actionmanager/command.h>
#include <cpptools/cppeditoroutline.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolssettings.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/completionsettings.h>
#include <texteditor/refactoroverlay.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorsettings.h>

#include <testlib/cppsnippet.h>
#include <testlib/editorfixture.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppAutoCompleter;
using CppEditor::Internal::CppEditorDocument;
using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::FunctionDeclDefLink;
using CppEditor::Internal::FunctionDeclDefLinkFinder;
using TextEditor::TextEditorWidget;

namespace {

const char sample[] = "int a;\n#if 0\nint b;\n#endif\nint c;\n";

// A C++ editor as the factory builds one, on a document without a file, so
// that the code model never processes it: every result below is injected.
std::unique_ptr<CppEditorWidget> editorOn(const QSharedPointer<CppEditorDocument> &document)
{
    // Finalizing comes last, when the completer and the document are in place. Several editors may
    // be built on the same document, which is how the split tests get their second view.
    auto editor = std::make_unique<CppEditorWidget>();
    editor->setAutoCompleter(new CppAutoCompleter);
    editor->setTextDocument(document);
    editor->finalizeInitialization();
    return editor;
}

CppTools::SemanticInfo semanticInfoFor(const TestLib::CppSnippet &snippet, unsigned revision)
{
    CppTools::SemanticInfo info;
    info.revision = revision;
    info.doc = snippet.document();
    info.snapshot = snippet.snapshot();
    return info;
}

QList<QTextEdit::ExtraSelection> warningOnLine(QTextDocument *document, int line)
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document->findBlockByNumber(line - 1));
    selection.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    selection.format.setFontUnderline(true);
    return {selection};
}

QList<int> selectedLines(const QList<QTextEdit::ExtraSelection> &selections)
{
    QList<int> lines;
    for (const QTextEdit::ExtraSelection &selection : selections)
        lines.append(selection.cursor.blockNumber() + 1);
    return lines;
}

QList<int> ifdefedOutLines(QTextDocument *document)
{
    QList<int> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (TextEditor::TextDocumentLayout::ifdefedOut(block))
            lines.append(block.blockNumber() + 1);
    }
    return lines;
}

unsigned revisionOf(const TextEditorWidget &editor)
{
    // Editing raises the document's revision, so a value read before an edit marks results as
    // outdated afterwards. The cast matches the unsigned revision that semanticInfoFor takes.
    return unsigned(editor.document()->revision());
}

void typeAtEnd(TextEditorWidget *editor, const QString &text)
{
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Each line without its leading white space.
QString unindented(const QString &text)
{
    // Only leading white space goes: "    s = 1;" becomes "s = 1;", and a line of nothing but
    // spaces becomes empty. This keeps comparisons independent of the indentation settings.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        int i = 0;
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        line.remove(0, i);
    }
    return lines.join(QLatin1Char('\n'));
}

int indentOfLine(const QTextDocument *document, int line)
{
    const QString text = document->findBlockByNumber(line - 1).text();
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

void setAutoSplitStrings(bool on)
{
    // Changes one flag of the shared settings and keeps the others. The change outlasts the
    // calling test, so the caller has to set it back.
    TextEditor::CompletionSettings settings = TextEditor::TextEditorSettings::completionSettings();
    settings.autoSplitStrings = on;
    TextEditor::TextEditorSettings::setCompletionSettings(settings);
}

} // namespace

// The tests share only the objects in the fields below; documents and editors are local to a test
// function. A test that changes shared state, such as a setting or the command's shortcut, sets it
// back for the next one.
class tst_CppEditorWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void validity_data();
    void validity();
    void staleResultsAreDropped_data();
    void staleResultsAreDropped();
    void splitCopiesState_data();
    void splitCopiesState();
    void splitFromForeignWidgetCopiesNothing();
    void returnInString_data();
    void returnInString();
    void returnInReadOnlyStringChangesNothing();
    void toolBarStartsWithOutlineAndPreprocessorButton();
    void pendingLinkFollowsCursorAndName_data();
    void pendingLinkFollowsCursorAndName();
    void codeModelResultsFollowTheText();

private:
    // Declared first and therefore destroyed last, after the managers and settings objects that
    // follow.
    TestLib::SettingsEnvironment m_environment;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    // Not owned: it comes from the action manager, and the tests use it only while m_actionManager
    // lives.
    Core::Command *m_preprocessorCommand = nullptr;
    std::unique_ptr<TextEditor::TextEditorSettings> m_textEditorSettings;
    std::unique_ptr<CppTools::CppToolsSettings> m_cppToolsSettings;
};

void tst_CppEditorWidget::initTestCase()
{
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QVERIFY(m_environment.setUp());
    m_textEditorSettings = std::make_unique<TextEditor::TextEditorSettings>();
    m_cppToolsSettings = std::make_unique<CppTools::CppToolsSettings>();
    m_actionManager = std::make_unique<Core::ActionManager>();
    m_progressManager = std::make_unique<Core::Internal::ProgressManagerPrivate>();
    m_session = std::make_unique<ProjectExplorer::SessionManager>(nullptr);
    auto action = new QAction(QLatin1String("Additional Preprocessor Directives..."), this);
    // The "#" button's tool tip takes its shortcut from this command, and the tool bar test relies
    // on the key sequence set here.
    m_preprocessorCommand = Core::ActionManager::registerAction(
                action, "CppEditor.OpenPreprocessorDialog");
    m_preprocessorCommand->setDefaultKeySequence(QKeySequence(QLatin1String("Ctrl+Alt+P")));
}

void tst_CppEditorWidget::cleanupTestCase()
{
    // The reverse of the order of creation, so that an object goes before those it may rely on.
    // The settings pointer is cleared last, while m_environment still exists.
    m_session.reset();
    m_progressManager.reset();
    m_actionManager.reset();
    m_cppToolsSettings.reset();
    m_textEditorSettings.reset();
    ExtensionSystem::PluginManager::setSettings(nullptr);
}

void tst_CppEditorWidget::validity_data()
{
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<bool>("withSnapshot");
    QTest::addColumn<bool>("localUsesUpdated");
    QTest::addColumn<bool>("editedAfterwards");
    QTest::addColumn<bool>("validExceptLocalUses");
    QTest::addColumn<bool>("valid");

    // In each row valid is validExceptLocalUses combined with localUsesUpdated; only the second
    // row, with a current parse but open local uses, tells the two apart.
    QTest::newRow("complete") << true << true << true << false << true << true;
    QTest::newRow("local uses pending") << true << true << false << false << true << false;
    QTest::newRow("no document") << false << true << true << false << false << false;
    QTest::newRow("empty snapshot") << true << false << true << false << false << false;
    QTest::newRow("text edited since") << true << true << true << true << false << false;
}

void tst_CppEditorWidget::validity()
{
    QFETCH(bool, withDocument);
    QFETCH(bool, withSnapshot);
    QFETCH(bool, localUsesUpdated);
    QFETCH(bool, editedAfterwards);
    QFETCH(bool, validExceptLocalUses);
    QFETCH(bool, valid);

    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto editor = editorOn(document);
    editor->setPlainText(QLatin1String(sample));
    QVERIFY(!editor->isSemanticInfoValidExceptLocalUses());

    const TestLib::CppSnippet snippet(sample);
    // The revision is read after setPlainText, which changes it; read earlier, the information
    // would count as outdated from the start.
    CppTools::SemanticInfo info = semanticInfoFor(snippet, revisionOf(*editor));
    if (!withDocument)
        info.doc.clear();
    if (!withSnapshot)
        info.snapshot = CPlusPlus::Snapshot();
    info.localUsesUpdated = localUsesUpdated;
    emit document->semanticInfoUpdated(info);
    // Holds for the incomplete rows too: information without a document or snapshot is stored, and
    // it is the validity checks that turn it down.
    QCOMPARE(editor->semanticInfo().revision, info.revision);

    if (editedAfterwards)
        typeAtEnd(editor.get(), QLatin1String("int d;\n"));

    QCOMPARE(editor->isSemanticInfoValidExceptLocalUses(), validExceptLocalUses);
    QCOMPARE(editor->isSemanticInfoValid(), valid);
}

// Results computed for a revision the user has typed past leave the
// current state alone; results for the current revision replace it.
void tst_CppEditorWidget::staleResultsAreDropped_data()
{
    QTest::addColumn<bool>("stale");
    QTest::newRow("current revision") << false;
    QTest::newRow("older revision") << true;
}

void tst_CppEditorWidget::staleResultsAreDropped()
{
    QFETCH(bool, stale);

    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto editor = editorOn(document);
    editor->setPlainText(QLatin1String(sample));
    QTextDocument *text = editor->document();

    const TestLib::CppSnippet first(sample);
    emit document->semanticInfoUpdated(semanticInfoFor(first, revisionOf(*editor)));
    emit document->codeWarningsUpdated(revisionOf(*editor), warningOnLine(text, 1));
    emit document->ifdefedOutBlocksUpdated(revisionOf(*editor), {});

    // Kept from before the typing, so that in the stale row the second round bears the number of
    // the shorter text.
    const unsigned computedFor = revisionOf(*editor);
    typeAtEnd(editor.get(), QLatin1String("int d;\n"));
    const unsigned revision = stale ? computedFor : revisionOf(*editor);
    QVERIFY(revision != 0);

    // A different parse, so that the stored one tells which was kept.
    const TestLib::CppSnippet second(QByteArray(sample) + "int d;\n");
    const int ifdefStart = text->findBlockByNumber(2).position();
    const int ifdefEnd = text->findBlockByNumber(3).position();
    emit document->semanticInfoUpdated(semanticInfoFor(second, revision));
    emit document->codeWarningsUpdated(revision, warningOnLine(text, 5));
    emit document->ifdefedOutBlocksUpdated(revision, {{ifdefStart, ifdefEnd}});

    // Shared pointers compare by address, so this tells which parse object is stored. In the stale
    // row the first one stays, but it belongs to the text before the typing, hence invalid in the
    // next check.
    QCOMPARE(editor->semanticInfo().doc, stale ? first.document() : second.document());
    QCOMPARE(editor->isSemanticInfoValidExceptLocalUses(), !stale);
    QCOMPARE(selectedLines(editor->extraSelections(TextEditorWidget::CodeWarningsSelection)),
             stale ? QList<int>{1} : QList<int>{5});
    QCOMPARE(ifdefedOutLines(text), stale ? QList<int>{} : QList<int>{3});
}

// A new split shows the warnings at once and starts from the parse of the
// split it came from, unless that parse is for an older text.
void tst_CppEditorWidget::splitCopiesState_data()
{
    QTest::addColumn<bool>("sourceInfoStale");
    QTest::newRow("current info") << false;
    QTest::newRow("stale info") << true;
}

void tst_CppEditorWidget::splitCopiesState()
{
    QFETCH(bool, sourceInfoStale);

    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto original = editorOn(document);
    original->setPlainText(QLatin1String(sample));
    const TestLib::CppSnippet snippet(sample);
    emit document->semanticInfoUpdated(semanticInfoFor(snippet, revisionOf(*original)));
    // The parse was stored for the shorter text, and typing makes it outdated. The warnings are
    // emitted afterwards with the new revision, so they are accepted in both rows.
    if (sourceInfoStale)
        typeAtEnd(original.get(), QLatin1String("int d;\n"));
    emit document->codeWarningsUpdated(revisionOf(*original),
                                       warningOnLine(original->document(), 5));

    // Built after the signals were emitted, so the second editor has received none of them: what
    // it holds below comes from the call that copies from the original.
    const auto split = editorOn(document);
    split->finalizeInitializationAfterDuplication(original.get());

    QCOMPARE(split->isSemanticInfoValidExceptLocalUses(), !sourceInfoStale);
    QCOMPARE(split->semanticInfo().doc,
             sourceInfoStale ? CPlusPlus::Document::Ptr() : snippet.document());
    QCOMPARE(selectedLines(split->extraSelections(TextEditorWidget::CodeWarningsSelection)),
             QList<int>{5});
}

void tst_CppEditorWidget::splitFromForeignWidgetCopiesNothing()
{
    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto split = editorOn(document);
    split->setPlainText(QLatin1String(sample));

    // An editor of the base class on the same document with a warning of its own, so there would
    // be something to copy if the widget's type were not considered.
    TextEditorWidget plain;
    plain.setTextDocument(document);
    plain.setExtraSelections(TextEditorWidget::CodeWarningsSelection,
                             warningOnLine(document->document(), 1));

    split->finalizeInitializationAfterDuplication(nullptr);
    split->finalizeInitializationAfterDuplication(&plain);
    QVERIFY(split->extraSelections(TextEditorWidget::CodeWarningsSelection).isEmpty());
}

// "|" marks the cursor. A split literal ends in a quote and goes on, indented,
// on the next line; a continuation and a newline after a backslash keep the
// literal whole and the next line unindented. Anything else gets the plain
// Return of a text editor, compared without indentation.
void tst_CppEditorWidget::returnInString_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoSplit");
    QTest::addColumn<QString>("expected");
    // -2 asks for at least one white space character, 0 or more for exactly that number.
    QTest::addColumn<int>("newLineIndent"); // -1: anything

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const QString head = QLatin1String("void f()\n{\n    s = ");
    const QString tail = QLatin1String(";\n}\n");
    // Expected text is stripped of indentation like the actual text. For "ab|cd" the code line is
    // s = "ab|cd"; and the expected lines are s = "ab" and "cd";.
    auto row = [&](const char *name, const char *literal, int modifiers, bool autoSplit,
                   const char *expected, int indent) {
        QTest::newRow(name) << head + QLatin1String(literal) + tail << int(Qt::Key_Return)
                            << modifiers << autoSplit
                            << unindented(head + QLatin1String(expected) + tail) << indent;
    };

    row("plain", "\"ab|cd\"", none, true, "\"ab\"\n\"cd\"", -2);
    // The prefix is not repeated on the second part: joining a prefixed and an unprefixed literal
    // gives one with the prefix, so the value stays the same.
    row("wide", "L\"ab|cd\"", none, true, "L\"ab\"\n\"cd\"", -2);
    QTest::newRow("keypad enter")
            << head + QLatin1String("\"ab|cd\"") + tail << int(Qt::Key_Enter)
            << int(Qt::KeypadModifier) << true
            << unindented(head + QLatin1String("\"ab\"\n\"cd\"") + tail) << -2;
    row("utf-8", "u8\"ab|cd\"", none, true, "u8\"ab\"\n\"cd\"", -2);
    row("utf-16", "u\"ab|cd\"", none, true, "u\"ab\"\n\"cd\"", -2);
    row("utf-32", "U\"ab|cd\"", none, true, "U\"ab\"\n\"cd\"", -2);
    row("objective-c", "@\"ab|cd\"", none, true, "@\"ab\"\n\"cd\"", -2);
    row("right after the opening quote", "\"|abcd\"", none, true, "\"\"\n\"abcd\"", -2);
    // Shift asks for a backslash before the line break. The next line then continues the literal,
    // so any indentation would become part of the string, hence 0.
    row("shift", "\"ab|cd\"", shift, true, "\"ab\\\ncd\"", 0);
    row("after a backslash", "\"ab\\|cd\"", none, true, "\"ab\\\ncd\"", 0);
    row("shift after a backslash", "\"ab\\|cd\"", shift, true, "\"ab\\\ncd\"", 0);
    // An escaped backslash ends no line: a newline after it would splice.
    row("after an escaped backslash", "\"ab\\\\|cd\"", none, true, "\"ab\\\\\"\n\"cd\"", -2);
    // Two backslashes are one escaped character and continue nothing, so Shift adds a third that
    // joins the lines.
    row("shift after an escaped backslash", "\"ab\\\\|cd\"", shift, true,
        "\"ab\\\\\\\ncd\"", 0);
    row("before the closing quote after an escaped backslash", "\"ab\\\\|\"", none, true,
        "\"ab\\\\\"\n\"\"", -2);
    // A raw string keeps line breaks as they are, so added quotes or backslashes would change its
    // contents.
    row("raw string", "R\"(ab|cd)\"", none, true, "R\"(ab\ncd)\"", -1);
    row("raw string, shift", "R\"(ab|cd)\"", shift, true, "R\"(ab\ncd)\"", -1);
    row("raw utf-8 string", "u8R\"x(ab|cd)x\"", none, true, "u8R\"x(ab\ncd)x\"", -1);
    row("setting off", "\"ab|cd\"", none, false, "\"ab\ncd\"", -1);
    row("behind the closing quote", "\"abcd\"|", none, true, "\"abcd\"\n", -1);

    // The opening R"( is on the line before, so the line with the cursor does not show by itself
    // that it is in a raw string.
    QTest::newRow("second line of a raw string")
            << QString::fromLatin1("const char *s = R\"(first\nsec|ond)\";\n") << int(Qt::Key_Return) << none << true
            << QString::fromLatin1("const char *s = R\"(first\nsec\nond)\";\n") << -1;
    // The quotes of an include enclose a file name and no string literal, so nothing but the line
    // break is inserted, even with Shift.
    QTest::newRow("include name")
            << QString::fromLatin1("#include \"fo|o.h\"\n") << int(Qt::Key_Return) << none << true
            << QString::fromLatin1("#include \"fo\no.h\"\n") << -1;
    QTest::newRow("include name, shift")
            << QString::fromLatin1("#include \"fo|o.h\"\n") << int(Qt::Key_Return) << shift << true
            << QString::fromLatin1("#include \"fo\no.h\"\n") << -1;
}

void tst_CppEditorWidget::returnInString()
{
    QFETCH(QString, code);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoSplit);
    QFETCH(QString, expected);
    QFETCH(int, newLineIndent);

    setAutoSplitStrings(autoSplit);
    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto editor = editorOn(document);
    const int at = code.indexOf(QLatin1Char('|'));
    // The marker's index is the cursor position once the marker is gone. In #include "fo|o.h" it
    // is 12, between the two letters o.
    editor->setPlainText(QString(code).remove(at, 1));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(at);
    editor->setTextCursor(cursor);
    const int line = cursor.blockNumber() + 1;

    QTest::keyClick(editor.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Put back before the first check, because a failing check leaves the function and the setting
    // would stay changed for later rows.
    setAutoSplitStrings(true);

    QCOMPARE(unindented(editor->toPlainText()), expected);
    QCOMPARE(editor->textCursor().blockNumber() + 1, line + 1);
    if (newLineIndent == -2)
        QVERIFY(indentOfLine(editor->document(), line + 1) > 0);
    else if (newLineIndent >= 0)
        QCOMPARE(indentOfLine(editor->document(), line + 1), newLineIndent);

    // One edit: a single undo restores the line.
    editor->undo();
    QCOMPARE(editor->toPlainText(), QString(code).remove(at, 1));
}

void tst_CppEditorWidget::returnInReadOnlyStringChangesNothing()
{
    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto editor = editorOn(document);
    const QString code = QLatin1String("const char *s = \"abcd\";\n");
    editor->setPlainText(code);
    editor->setReadOnly(true);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(code.indexOf(QLatin1String("cd")));
    editor->setTextCursor(cursor);

    QTest::keyClick(editor.get(), Qt::Key_Return);
    QTest::keyClick(editor.get(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(editor->toPlainText(), code);
}

// The outline combo box, then "#", whose tool tip follows the shortcut of
// the preprocessor command and which is highlighted for custom directives.
void tst_CppEditorWidget::toolBarStartsWithOutlineAndPreprocessorButton()
{
    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto editor = editorOn(document);
    const QList<QAction *> actions = editor->toolBar()->actions();
    QVERIFY(actions.size() >= 2);
    QCOMPARE(editor->toolBar()->widgetForAction(actions.at(0)), editor->outline()->widget());
    auto button = qobject_cast<QToolButton *>(editor->toolBar()->widgetForAction(actions.at(1)));
    QVERIFY(button);
    QCOMPARE(button->text(), QLatin1String("#"));

    const QString shortcut = QKeySequence(QLatin1String("Ctrl+Alt+P"))
            .toString(QKeySequence::NativeText);
    QVERIFY2(button->toolTip().contains(shortcut), qPrintable(button->toolTip()));
    // The button already exists, so the new text shows that the tool tip is updated with the
    // command. The shared command gets its first shortcut back below.
    m_preprocessorCommand->setKeySequence(QKeySequence(QLatin1String("Ctrl+Alt+D")));
    const QString changed = QKeySequence(QLatin1String("Ctrl+Alt+D"))
            .toString(QKeySequence::NativeText);
    QVERIFY2(button->toolTip().contains(changed), qPrintable(button->toolTip()));
    m_preprocessorCommand->setKeySequence(QKeySequence(QLatin1String("Ctrl+Alt+P")));

    QVERIFY(!button->property("highlightWidget").toBool());
    emit document->preprocessorSettingsChanged(true);
    QVERIFY(button->property("highlightWidget").toBool());
    emit document->preprocessorSettingsChanged(false);
    QVERIFY(!button->property("highlightWidget").toBool());
}

// A found link stays while the cursor is within the edited declaration and
// the name still ends with what it was; a click on its marker applies it.
void tst_CppEditorWidget::pendingLinkFollowsCursorAndName_data()
{
    // The text before the colon is what to do, the rest says where: "|" marks the cursor in a
    // piece of the code. For "type" an x is inserted there: "int |f(" becomes "int xf(", still
    // ending in f, while "int f|(" becomes "int fx(" and loses the link.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("kept");

    QTest::newRow("cursor in the parameters") << "move:int f(int |a);" << true;
    // The end of the range counts as inside: the declaration covers 0 to 12, and this puts the
    // cursor at 12.
    QTest::newRow("cursor at the end") << "move:int f(int a)|;" << true;
    QTest::newRow("cursor on another line") << "move:int |g;" << false;
    QTest::newRow("return type typed in front") << "type:|int f" << true;
    QTest::newRow("qualifier typed before the name") << "type:int |f(" << true;
    QTest::newRow("name extended") << "type:int f|(" << false;
    QTest::newRow("parameter renamed") << "type:int f(int a|)" << true;
    QTest::newRow("marker of another kind clicked") << "click:other" << true;
    QTest::newRow("link marker clicked") << "click:link" << false;
}

void tst_CppEditorWidget::pendingLinkFollowsCursorAndName()
{
    QFETCH(QString, action);
    QFETCH(bool, kept);

    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto editor = editorOn(document);
    const QString code = QLatin1String("int f(int a);\n\nint g;\n");
    editor->setPlainText(code);
    auto select = [&](int start, int end) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(end);
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        return cursor;
    };
    auto link = QSharedPointer<FunctionDeclDefLink>::create();
    link->sourceRange = select(0, code.indexOf(QLatin1Char(';')));
    link->nameRange = select(4, 5);
    link->initialName = QLatin1String("f");
    // The finder is a child of the editor. Emitting its signal by hand skips the search and
    // delivers the link at once.
    auto finder = editor->findChild<FunctionDeclDefLinkFinder *>();
    QVERIFY(finder);
    emit finder->foundLink(link);
    QCOMPARE(editor->declDefLink(), link);

    const QString kind = action.section(QLatin1Char(':'), 0, 0);
    const QString where = action.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("click")) {
        TextEditor::RefactorMarker marker;
        marker.cursor = editor->textCursor();
        marker.data = where == QLatin1String("link")
                ? QVariant::fromValue(FunctionDeclDefLink::Marker()) : QVariant(42);
        editor->refactorMarkerClicked(marker);
    } else {
        // The position of the piece without its marker plus the marker's offset in it: "int |g;"
        // is found at 15 and gives 19, on the third line.
        const int at = code.indexOf(QString(where).remove(QLatin1Char('|')))
                + where.indexOf(QLatin1Char('|'));
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(at);
        editor->setTextCursor(cursor);
        // The cursor is within the declaration in the typing rows, so only the change of text can
        // cost the link.
        if (kind == QLatin1String("type"))
            editor->insertPlainText(QLatin1String("x"));
    }

    QCOMPARE(editor->declDefLink().isNull(), !kept);
}

// The real processor on a real file: each edit invalidates the semantic
// information until the parse of the new text arrives.
void tst_CppEditorWidget::codeModelResultsFollowTheText()
{
    const int waitMs = 20000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QLatin1String("widget.cpp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("int a;\n#include \"missing.h\"\n#if 0\nint c;\n#endif\n");
    file.close();

    QSharedPointer<CppEditorDocument> document(new CppEditorDocument);
    const auto editor = editorOn(document);
    QString error;
    QCOMPARE(document->open(&error, path, path), Core::IDocument::OpenResult::Opened);

    QTRY_VERIFY_WITH_TIMEOUT(editor->isSemanticInfoValidExceptLocalUses(), waitMs);
    QCOMPARE(editor->semanticInfo().doc->fileName(), path);
    QTRY_COMPARE_WITH_TIMEOUT(
            selectedLines(editor->extraSelections(TextEditorWidget::CodeWarningsSelection)),
            QList<int>{2}, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(ifdefedOutLines(editor->document()), QList<int>{4}, waitMs);

    // The missing include becomes a second disabled block.
    QTextCursor cursor(editor->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(QLatin1String("#if 0\nint z;\n#endif"));
    // Checked before events are handled again, so the new parse cannot have arrived yet.
    QVERIFY(!editor->isSemanticInfoValidExceptLocalUses());
    QTRY_VERIFY_WITH_TIMEOUT(editor->isSemanticInfoValidExceptLocalUses(), waitMs);
    QCOMPARE(editor->semanticInfo().revision, revisionOf(*editor));
    QTRY_VERIFY_WITH_TIMEOUT(
            editor->extraSelections(TextEditorWidget::CodeWarningsSelection).isEmpty(), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(ifdefedOutLines(editor->document()), (QList<int>{3, 6}), waitMs);
}

QTEST_MAIN(tst_CppEditorWidget)

#include "tst_cppeditorwidget.moc"
