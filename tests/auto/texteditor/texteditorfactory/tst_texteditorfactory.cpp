/*
 * Checks that a text editor factory builds, wires up, duplicates and configures its editors, and
 * that the editor passes text operations on to its widget. StepFactory's builders and the finalize
 * hooks append to one shared list, so a test can read back the construction order, while raw
 * pointers to the last objects built let it check which object ended up where. Some tests create
 * an editor straight from a factory and own it; others open real files through the editor manager,
 * which needs the step factory in the plugin manager's object pool. initTestCase sets up the
 * environment and registers that factory, and cleanupTestCase undoes this in reverse.
 */
#include <texteditor/autocompleter.h>
#include <texteditor/basehoverhandler.h>
#include <texteditor/generichighlighter/highlighter.h>
#include <texteditor/helpitem.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/normalindenter.h>
#include <texteditor/plaintexteditorfactory.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorfactory.h>
#include <texteditor/texteditorlinklabel.h>
#include <texteditor/texteditorwidget.h>

#include <core/actionmanager/actionmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>

#include <testlib/fakeeditorenvironment.h>
#include <utils/linecolumnlabel.h>

#include <QPointer>
#include <QScopeGuard>
#include <QToolBar>
#include <QTest>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace TextEditor;

namespace {

// Log shared by the builder lambdas and the finalize hooks. Every editor made by StepFactory adds
// to it, in whichever test, so a test that compares it must clear it first.
QStringList steps;

// Returns false if the file can't be opened or fewer bytes are written than given. The local QFile
// closes on return, which flushes the data before a caller opens the file in an editor.
bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

class StepIndenter : public NormalIndenter
{
};

class StepHighlighter : public SyntaxHighlighter
{
protected:
    // Formats nothing. The tests look only at which highlighter object a document holds, not at
    // colours.
    void highlightBlock(const QString &) override {}
};

// Takes a snapshot of its surroundings inside the finalize hooks. Reading the same values after
// createEditor has returned would not show whether they were already set when the hook ran.
class StepWidget : public TextEditorWidget
{
public:
    void finalizeInitialization() override
    {
        steps << "widget finalized";
        documentWhenFinalized = textDocument();
        autoCompleterWhenFinalized = autoCompleter();
    }
    void finalizeInitializationAfterDuplication(TextEditorWidget *source) override
    {
        // Stays null in a widget that was created directly, so a non-null value shows that the
        // duplication path was taken and names the widget it started from.
        duplicatedFrom = source;
    }

    TextDocument *documentWhenFinalized = nullptr;
    AutoCompleter *autoCompleterWhenFinalized = nullptr;
    TextEditorWidget *duplicatedFrom = nullptr;
};

class StepEditor : public BaseTextEditor
{
public:
    void finalizeInitialization() override
    {
        steps << "editor finalized";
        // Recorded at this moment to show that the editor already has its widget when it is
        // finalized.
        widgetWhenFinalized = editorWidget();
    }

    TextEditorWidget *widgetWhenFinalized = nullptr;
};

// Answers every position with a help id naming it.
class PositionHelp : public BaseHoverHandler
{
    // The id carries the position it was asked for: a query at position 1 yields "help:1". A test
    // can thus tell both that the handler was reached and that the right cursor position was
    // passed.
    void matchAt(TextEditorWidget *, int pos) override
    {
        setLastHelpItem(HelpItem(QString("help:%1").arg(pos), QString(), HelpItem::Brief));
    }
};

// A factory whose builders note the order in which they run.
class StepFactory : public TextEditorFactory
{
public:
    // The lambdas that capture this write to the factory's members, so the factory has to outlive
    // any use of its builders.
    StepFactory()
    {
        setId("Test.StepEditor");
        setDisplayName("Step Editor");
        setMimeTypes({"text/x-stepfake"});
        setDocumentBuilder([this] {
            steps << "document";
            return lastDocument = new TextDocument("Test.StepEditor");
        });
        setIndenterBuilder([this] {
            steps << "indenter";
            // The value of the assignment has the member's type, so the lambda returns an Indenter
            // pointer, not a StepIndenter one. The highlighter builder below works the same way
            // with SyntaxHighlighter.
            return lastIndenter = new StepIndenter;
        });
        setSyntaxHighlighterBuilder([this] {
            steps << "highlighter";
            return lastHighlighter = new StepHighlighter;
        });
        setEditorWidgetBuilder([] {
            steps << "widget";
            return new StepWidget;
        });
        setEditorBuilder([] {
            steps << "editor";
            return new StepEditor;
        });
        setAutoCompleterBuilder([this] {
            steps << "auto-completer";
            return lastAutoCompleter = new AutoCompleter;
        });
    }

    // These pointers own nothing and are overwritten each time an editor is built. Compare them
    // only while the editor created last is still alive.
    TextDocument *lastDocument = nullptr;
    Indenter *lastIndenter = nullptr;
    SyntaxHighlighter *lastHighlighter = nullptr;
    AutoCompleter *lastAutoCompleter = nullptr;
};

} // namespace

class tst_TextEditorFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void createEditorRunsStepsInOrder();
    void duplicateSharesDocument();
    void editOperationsClamp_data();
    void editOperationsClamp();
    void currentColumnCountsTabAsOne();
    void operationsOnBlockSelection_data();
    void operationsOnBlockSelection();
    void factoryFlagsReachWidgets();
    void editorPassesStateAndHelpThrough();
    void widgetActivatesItsEditor();
    void editorWithoutTextWidget();
    void plainTextFactory();
    void linkLabelOpensFileAtLine();

private:
    TestLib::FakeEditorEnvironment m_env;
    // Held by pointer so that it can be built after the environment is set up and destroyed before
    // the environment is torn down.
    std::unique_ptr<StepFactory> m_factory;
};

void tst_TextEditorFactory::initTestCase()
{
    // Redirects the standard paths to test locations. It comes first so that nothing set up
    // afterwards picks up the user's real settings folders.
    QStandardPaths::setTestModeEnabled(true);
    // The mime type is the one StepFactory declares, and the pattern matches the names of the
    // files that the tests write and open.
    QVERIFY(m_env.setUp("text/x-stepfake", "*.stepfake"));
    // The files are for the step editor, not the fake one.
    m_env.factory->setMimeTypes({});
    m_factory.reset(new StepFactory);
    // Makes the factory available to the editor manager, which is asked for "Test.StepEditor" by
    // id in later tests. The pool doesn't own the object.
    ExtensionSystem::PluginManager::addObject(m_factory.get());
}

void tst_TextEditorFactory::cleanupTestCase()
{
    // Must come before the reset, or the pool would be left holding a pointer to a deleted
    // factory.
    ExtensionSystem::PluginManager::removeObject(m_factory.get());
    m_factory.reset();
    m_env.tearDown();
}

void tst_TextEditorFactory::createEditorRunsStepsInOrder()
{
    steps.clear();
    std::unique_ptr<Core::IEditor> editor(m_factory->createEditor());
    // The document gets its indenter and highlighter before any widget exists. The auto-completer
    // comes after the editor, and both finalize hooks run last, widget before editor, so they can
    // rely on everything built earlier.
    QCOMPARE(steps, QStringList({"document", "indenter", "highlighter", "widget", "editor",
                                 "auto-completer", "widget finalized", "editor finalized"}));

    auto textEditor = qobject_cast<BaseTextEditor *>(editor.get());
    QVERIFY(textEditor);
    // The static cast is valid because StepFactory's widget builder returns nothing but
    // StepWidget.
    auto widget = static_cast<StepWidget *>(textEditor->editorWidget());
    QCOMPARE(widget->documentWhenFinalized, m_factory->lastDocument);
    QCOMPARE(widget->autoCompleterWhenFinalized, m_factory->lastAutoCompleter);
    QCOMPARE(static_cast<StepEditor *>(textEditor)->widgetWhenFinalized, widget);
    QCOMPARE(textEditor->document(), m_factory->lastDocument);
    QCOMPARE(textEditor->document()->indenter(), m_factory->lastIndenter);
    QCOMPARE(textEditor->document()->syntaxHighlighter(), m_factory->lastHighlighter);
    QVERIFY(textEditor->duplicateSupported());
    QVERIFY(textEditor->context().contains("Text Editor"));
    QVERIFY(textEditor->context().contains("Test.StepEditor"));
    // QCOMPARE wants the same type on both sides, hence the cast to QWidget.
    QCOMPARE(textEditor->toolBar(), static_cast<QWidget *>(widget->toolBar()));
}

void tst_TextEditorFactory::duplicateSharesDocument()
{
    const QString fileName = m_env.dir.filePath("shared.stepfake");
    QVERIFY(writeFile(fileName, "first\nsecond\n"));
    // Declared before the editors are opened in it, so it lives until the test has closed them.
    Core::Internal::EditorView view(nullptr);
    Core::IEditor *original = Core::Internal::EditorManagerPrivate::openEditor(
                &view, fileName, "Test.StepEditor", Core::EditorManager::NoFlags, nullptr);
    QVERIFY(original);
    // A guarded pointer, so that the check after closing the original can tell whether the
    // duplicate was deleted along with it.
    QPointer<Core::IEditor> duplicate
            = Core::Internal::EditorManagerPrivate::duplicateEditor(original);
    QVERIFY(duplicate);
    auto originalWidget = qobject_cast<BaseTextEditor *>(original)->editorWidget();
    auto duplicateWidget = static_cast<StepWidget *>(
                qobject_cast<BaseTextEditor *>(duplicate)->editorWidget());
    QCOMPARE(duplicate->document(), original->document());
    QCOMPARE(duplicateWidget->duplicatedFrom, originalWidget);
    QCOMPARE(duplicateWidget->toPlainText(), QString("first\nsecond\n"));

    // The edit is made through the original's cursor and read back through the duplicate. It shows
    // up there only because both widgets display one document, not two copies of the text.
    QTextCursor cursor = originalWidget->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("typed");
    QCOMPARE(duplicateWidget->toPlainText(), QString("first\nsecond\ntyped"));

    // Fetched before the original is closed, since the original can't be used afterwards. The
    // document must survive as long as one editor still shows it, and the guarded pointer turns
    // null once it is deleted.
    QPointer<Core::IDocument> document = original->document();
    Core::EditorManager::closeEditor(original, false);
    QVERIFY(document);
    QVERIFY(duplicate);
    QCOMPARE(Core::DocumentModel::editorsForDocument(document),
             QList<Core::IEditor *>{duplicate.data()});
    QCOMPARE(duplicateWidget->toPlainText(), QString("first\nsecond\ntyped"));
    // Closing the document takes the remaining editor with it. The typed text was never saved, yet
    // the document is gone afterwards.
    Core::EditorManager::closeDocument(document, false);
    QVERIFY(!document);
}

void tst_TextEditorFactory::editOperationsClamp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    // The cursor stands before "cd" of "abcd".
    QTest::newRow("remove-none") << "abcd" << 2 << "remove" << 0 << "abcd";
    QTest::newRow("remove-one") << "abcd" << 2 << "remove" << 1 << "abd";
    // Only two characters follow the cursor, so a length of 10 is cut down to 2 and "ab" remains.
    QTest::newRow("remove-past-end") << "abcd" << 2 << "remove" << 10 << "ab";
    // With length 0 nothing is taken away, and the new text goes in at the cursor.
    QTest::newRow("replace-none-inserts") << "abcd" << 2 << "replace" << 0 << "abXYcd";
    QTest::newRow("replace-one") << "abcd" << 2 << "replace" << 1 << "abXYd";
    QTest::newRow("replace-past-end") << "abcd" << 2 << "replace" << 10 << "abXY";

    // Lengths count characters, as the callers' strings do, not what a
    // cursor move steps over: after "a" stand a character outside the basic
    // plane (two UTF-16 units), "b", an "e" with a combining accent and "c".
    const QString wide = QString::fromUtf8("a" "\xf0\x9f\x98\x80" "b" "e\xcc\x81" "c");
    // The pair fills positions 1 and 2, so length 2 removes exactly that one character. The
    // literals are split because "b", "e" and "c" are hex digits and would otherwise be read as
    // part of the escape before them.
    QTest::newRow("remove-surrogate-pair") << wide << 1 << "remove" << 2
                                           << QString::fromUtf8("ab" "e\xcc\x81" "c");
    // Four units from position 1 are the pair, "b" and the bare "e". The accent at position 5
    // stays and now follows "a", whereas a cursor stepping over whole characters would have taken
    // it too.
    QTest::newRow("remove-to-combining-mark") << wide << 1 << "remove" << 4
                                              << QString::fromUtf8("a\xcc\x81" "c");
    QTest::newRow("replace-surrogate-pair") << wide << 1 << "replace" << 2
                                            << QString::fromUtf8("aXYb" "e\xcc\x81" "c");
}

void tst_TextEditorFactory::editOperationsClamp()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, operation);
    QFETCH(int, length);
    QFETCH(QString, expected);

    std::unique_ptr<Core::IEditor> editor(m_factory->createEditor());
    auto textEditor = qobject_cast<BaseTextEditor *>(editor.get());
    // The new document is empty, so this sets the whole text. The cursor has to be placed
    // afterwards, because inserting moves it.
    textEditor->insert(text);
    textEditor->setCursorPosition(cursor);
    // Any operation name other than "remove" runs as a replacement with "XY", which the expected
    // texts in the data rely on.
    if (operation == "remove")
        textEditor->remove(length);
    else
        textEditor->replace(length, "XY");
    QCOMPARE(textEditor->document()->plainText(), expected);
}

void tst_TextEditorFactory::currentColumnCountsTabAsOne()
{
    std::unique_ptr<Core::IEditor> editor(m_factory->createEditor());
    auto textEditor = qobject_cast<BaseTextEditor *>(editor.get());
    textEditor->insert("x\n\t\tab");
    textEditor->setCursorPosition(4);
    QCOMPARE(textEditor->currentLine(), 2);
    QCOMPARE(textEditor->currentColumn(), 3);
    // The argument is a position in the document, not a length: the selection runs between the
    // cursor at 4 and position 2, which covers the two tabs. Taken as a length it would have given
    // "ab".
    textEditor->select(2);
    QCOMPARE(textEditor->selectedText(), QString("\t\t"));
}

void tst_TextEditorFactory::operationsOnBlockSelection_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("text");
    // Position and anchor are those of the widget's text cursor after the operation. The rectangle
    // starts at 1, before "b", and ends at 8, before "h" in the second line.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("anchor");

    // The rectangle covers columns 1 to 3 of the first two lines of
    // "abcd\nefgh\nijkl"; result is selectedText's answer.
    QTest::newRow("selectedText") << "selectedText" << "bc\nfg" << "abcd\nefgh\nijkl" << 8 << 1;
    // Each covered line has its two selected characters replaced by one "X". The rectangle shrinks
    // to zero width behind the new text: 2 is column 2 of "aXd", and 6 is column 2 of "eXh", whose
    // line starts at 4.
    QTest::newRow("insert") << "insert" << "" << "aXd\neXh\nijkl" << 6 << 2;
    QTest::newRow("setCursorPosition") << "setCursorPosition" << ""
                                       << "abcd\nefgh\nijkl" << 12 << 12;
    // The stream selection's anchor stays.
    QTest::newRow("select") << "select" << "" << "abcd\nefgh\nijkl" << 12 << 1;
}

// What other plugins do through the editor acts on the rectangle, as the
// user's own edits do, and never on the stream selection spanning it.
void tst_TextEditorFactory::operationsOnBlockSelection()
{
    QFETCH(QString, operation);
    QFETCH(QString, result);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, anchor);

    std::unique_ptr<Core::IEditor> editor(m_factory->createEditor());
    auto textEditor = qobject_cast<BaseTextEditor *>(editor.get());
    TextEditorWidget *widget = textEditor->editorWidget();
    textEditor->insert("abcd\nefgh\nijkl");
    textEditor->setCursorPosition(1);
    // Alt and Shift with the arrow keys build the rectangle as a user would: one step down from
    // position 1 and two steps right give two lines by two columns.
    QTest::keyClick(widget, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(widget->blockSelectionActive());

    QString answer;
    if (operation == "selectedText")
        answer = textEditor->selectedText();
    else if (operation == "insert")
        textEditor->insert("X");
    else if (operation == "setCursorPosition")
        textEditor->setCursorPosition(12);
    else
        textEditor->select(12);
    QCOMPARE(answer, result);
    QCOMPARE(textEditor->document()->plainText(), text);
    QCOMPARE(widget->textCursor().position(), position);
    QCOMPARE(widget->textCursor().anchor(), anchor);
    // Reading and inserting keep the rectangle active, while placing the cursor or selecting to a
    // position ends it.
    QCOMPARE(widget->blockSelectionActive(), operation == "selectedText" || operation == "insert");
}

// A factory's flags, comment style, hover handlers and highlighter choice
// are given to every widget it makes.
void tst_TextEditorFactory::factoryFlagsReachWidgets()
{
    // Neither this factory nor the generic one sets a widget or editor builder, so the editors
    // come from the defaults of TextEditorFactory. Both are declared before their editors, so they
    // are destroyed after them.
    TextEditorFactory configured;
    configured.setId("Test.Configured");
    configured.setDocumentBuilder([] { return new TextDocument("Test.Configured"); });
    configured.setMarksVisible(true);
    configured.setCodeFoldingSupported(true);
    configured.setCommentStyle(Utils::CommentMarkers::CppComment);
    configured.addHoverHandler(new PositionHelp);
    TextEditorFactory generic;
    generic.setId("Test.Generic");
    generic.setDocumentBuilder([] { return new TextDocument("Test.Generic"); });
    generic.setUseGenericHighlighter(true);

    std::unique_ptr<Core::IEditor> plainEditor(m_factory->createEditor());
    std::unique_ptr<Core::IEditor> configuredEditor(configured.createEditor());
    auto plain = qobject_cast<BaseTextEditor *>(plainEditor.get());
    auto textEditor = qobject_cast<BaseTextEditor *>(configuredEditor.get());
    TextEditorWidget *widget = textEditor->editorWidget();

    // Starting at -1 keeps an untouched variable from passing for the expected 0, or for a
    // positive width in the check on the configured widget.
    int plainMarks = -1;
    const int plainWidth = plain->editorWidget()->computeExtraAreaWidth(&plainMarks);
    int marks = -1;
    const int width = widget->computeExtraAreaWidth(&marks);
    QCOMPARE(plainMarks, 0);
    QVERIFY(marks > 0);
    // The rest is the line numbers and, with folding, the folding column.
    QVERIFY(width - marks > plainWidth);

    // The definition highlighter, which shows marks, comes with the file's name.
    std::unique_ptr<Core::IEditor> genericEditor(generic.createEditor());
    auto highlighted = qobject_cast<BaseTextEditor *>(genericEditor.get());
    highlighted->document()->setFilePath(Utils::FileName::fromString(m_env.dir.filePath("x.txt")));
    // The plain document gets a name of the same kind, so that the difference in highlighters
    // comes from the factory's flag and not from one document being unnamed. The test writes
    // neither file.
    plain->document()->setFilePath(Utils::FileName::fromString(m_env.dir.filePath("y.txt")));
    QVERIFY(dynamic_cast<Highlighter *>(highlighted->document()->syntaxHighlighter()));
    QVERIFY(!dynamic_cast<Highlighter *>(plain->document()->syntaxHighlighter()));
    highlighted->editorWidget()->computeExtraAreaWidth(&marks);
    QVERIFY(marks > 0);

    textEditor->insert("x");
    // Nothing is selected, so the command works on the cursor's line. StepFactory sets no comment
    // style, so the same call on the plain editor leaves its text alone.
    widget->unCommentSelection();
    QCOMPARE(textEditor->document()->plainText(), QString("//x"));
    plain->insert("x");
    plain->editorWidget()->unCommentSelection();
    QCOMPARE(plain->document()->plainText(), QString("x"));

    textEditor->setCursorPosition(1);
    QCOMPARE(textEditor->contextHelpId(), QString("help:1"));
    // No hover handler was added to StepFactory, so nobody answers and the id is empty.
    QCOMPARE(plain->contextHelpId(), QString());
}

void tst_TextEditorFactory::editorPassesStateAndHelpThrough()
{
    std::unique_ptr<Core::IEditor> editor(m_factory->createEditor());
    auto textEditor = qobject_cast<BaseTextEditor *>(editor.get());
    textEditor->insert("one\ntwo\nthree");
    // gotoLine counts lines from 1 but columns from 0, while currentColumn counts from 1. Column 1
    // here is therefore reported as 2 after the state is restored.
    textEditor->gotoLine(2, 1);
    const QByteArray state = textEditor->saveState();
    QCOMPARE(state, textEditor->editorWidget()->saveState());
    // Moves away from the saved place, so that the restore below has something to change.
    textEditor->gotoLine(3, 0);
    QVERIFY(textEditor->restoreState(state));
    QCOMPARE(textEditor->currentLine(), 2);
    QCOMPARE(textEditor->currentColumn(), 2);

    // A given id answers until the cursor moves.
    textEditor->setContextHelpId("given");
    QCOMPARE(textEditor->contextHelpId(), QString("given"));
    // The cursor stood at position 5, so this really moves it. The given id is dropped, and
    // without a hover handler nothing replaces it.
    textEditor->setCursorPosition(0);
    QCOMPARE(textEditor->contextHelpId(), QString());
}

// The widget's request and a click on its line and column label activate
// the editor; the label then offers the go-to-line command.
void tst_TextEditorFactory::widgetActivatesItsEditor()
{
    const QString first = m_env.dir.filePath("first.stepfake");
    const QString second = m_env.dir.filePath("second.stepfake");
    QVERIFY(writeFile(first, "a\n"));
    QVERIFY(writeFile(second, "b\n"));
    QAction gotoLine;
    int gotoTriggered = 0;
    connect(&gotoLine, &QAction::triggered, this, [&gotoTriggered] { ++gotoTriggered; });
    Core::ActionManager::registerAction(&gotoLine, "Vortane.Goto",
                                        Core::Context("Global Context"));
    // The action is registered for this context only, so the context has to be active for the
    // command to trigger it.
    Core::ActionManager::setContext(Core::Context("Global Context"));
    // Runs on early returns from a failed check too. Being declared after the action, the guard is
    // destroyed first, so the action is unregistered while it still exists.
    const auto cleanup = qScopeGuard([&gotoLine] {
        Core::ActionManager::unregisterAction(&gotoLine, "Vortane.Goto");
        Core::EditorManager::closeAllEditors(false);
    });

    Core::IEditor *firstEditor = Core::EditorManager::openEditor(first, "Test.StepEditor");
    Core::IEditor *secondEditor = Core::EditorManager::openEditor(second, "Test.StepEditor");
    QVERIFY(firstEditor && secondEditor);
    // The editor opened last is the current one, so activating the first below is a visible
    // change.
    QCOMPARE(Core::EditorManager::currentEditor(), secondEditor);
    TextEditorWidget *firstWidget = qobject_cast<BaseTextEditor *>(firstEditor)->editorWidget();
    emit firstWidget->activateEditor();
    QCOMPARE(Core::EditorManager::currentEditor(), firstEditor);

    TextEditorWidget *secondWidget = qobject_cast<BaseTextEditor *>(secondEditor)->editorWidget();
    auto label = secondWidget->toolBar()->findChildren<Utils::LineColumnLabel *>().first();
    // The second editor is not current at this point. One click has to do both things: bring its
    // editor to the front and trigger the command exactly once.
    emit label->clicked();
    QCOMPARE(Core::EditorManager::currentEditor(), secondEditor);
    QCOMPARE(gotoTriggered, 1);
}

void tst_TextEditorFactory::editorWithoutTextWidget()
{
    BaseTextEditor foreign;
    QWidget label;
    foreign.setWidget(&label);
    // An expected message must be announced before the call that prints it, and the test fails if
    // it never arrives. The pattern stops before the file name, so it doesn't depend on where the
    // sources lie.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
        "^SOFT ASSERT: \"qobject_cast<TextEditorWidget \\*>\\(m_widget.data\\(\\)\\)\" in file "));
    QVERIFY(!foreign.editorWidget());
    // Detaches the widget, which lives on the stack and is destroyed before the editor.
    foreign.setWidget(nullptr);

    BaseTextEditor unbound;
    unbound.setWidget(new TextEditorWidget);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
        "^SOFT ASSERT: \"!widget->d->m_document.isNull\\(\\)\" in file "));
    QVERIFY(!unbound.document());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"false\" in file "));
    // This editor was put together by hand rather than by a factory's createEditor, and duplicate
    // reports that and returns null.
    QVERIFY(!unbound.duplicate());
}

void tst_TextEditorFactory::plainTextFactory()
{
    PlainTextEditorFactory factory;
    // Constructing the factory is enough to make it the instance.
    QCOMPARE(PlainTextEditorFactory::instance(), &factory);
    QCOMPARE(factory.id(), Core::Id("Core.PlainTextEditor"));
    QCOMPARE(factory.displayName(), QString("Plain Text Editor"));
    QCOMPARE(factory.mimeTypes(), QStringList({"text/plain", "text/css"}));

    std::unique_ptr<Core::IEditor> editor(factory.createEditor());
    auto textEditor = qobject_cast<BaseTextEditor *>(editor.get());
    QVERIFY(textEditor);
    QVERIFY(dynamic_cast<PlainTextEditorWidget *>(textEditor->editorWidget()));
    QCOMPARE(textEditor->document()->id(), Core::Id("Core.PlainTextEditor"));
    QCOMPARE(textEditor->document()->mimeType(), QString("text/plain"));
    QVERIFY(dynamic_cast<NormalIndenter *>(textEditor->document()->indenter()));
    QVERIFY(textEditor->context().contains("Core.PlainTextEditor"));

    // A second factory while the first still exists triggers the assertion, but it goes on to take
    // over as the instance all the same.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"!m_instance\" in file "));
    PlainTextEditorFactory second;
    QCOMPARE(PlainTextEditorFactory::instance(), &second);
}

void tst_TextEditorFactory::linkLabelOpensFileAtLine()
{
    const QString fileName = m_env.dir.filePath("link.stepfake");
    QVERIFY(writeFile(fileName, "one\ntwo\nthree\n"));
    TextEditorLinkLabel label;
    // The simulated click goes to the middle of the label, so the label needs a real size.
    label.resize(100, 20);
    QTest::mouseClick(&label, Qt::LeftButton);
    // A label without a link opens nothing. This also relies on the earlier tests having closed
    // every editor they opened through the manager.
    QVERIFY(!Core::EditorManager::currentEditor());

    TextEditorWidget::Link link;
    link.fileName = fileName;
    // The line counts from 1 and the column from 0, so column 2 shows up as currentColumn 3 below.
    link.line = 3;
    link.column = 2;
    label.setLink(link);
    QTest::mouseClick(&label, Qt::LeftButton);
    auto editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::currentEditor());
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), fileName);
    QCOMPARE(editor->currentLine(), 3);
    QCOMPARE(editor->currentColumn(), 3);
    // Leaves no editor open when cleanupTestCase goes on to remove the factory that made it.
    Core::EditorManager::closeDocument(editor->document(), false);
}

// Supplies the application object that the widgets need and runs the test slots in the order of
// their declaration, between initTestCase and cleanupTestCase.
QTEST_MAIN(tst_TextEditorFactory)

#include "tst_texteditorfactory.moc"
