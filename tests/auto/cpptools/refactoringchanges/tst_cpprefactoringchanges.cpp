/*
 * Runs the refactoring API for C++ files end to end: a test writes a small source into the
 * environment's directory, asks CppRefactoringChanges for the file and checks the positions,
 * texts, scopes, parsed document or edits it gets back. Several tests work both from disk and
 * through an open editor, because an editor's unsaved text and tab settings take precedence. The
 * editor factory and the session are set up once for the whole run, while editors are closed and
 * the thread pool is drained after each row. Re-parses arrive asynchronously and are collected by
 * file name in m_updated, which the edit test waits on.
 */
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/cpptoolsreuse.h>

#include <cplusplus/ast.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>

#include <core/editormanager/editormanager.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/editorconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <auto/texteditor/refactoringchanges/refactoringfilewarning.h>
#include <testlib/cppsnippet.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeproject.h>
#include <testlib/texteditorfactory.h>
#include <testlib/textdocumentcppeditorhandle.h>

#include <QFile>
#include <QSet>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace CppTools;
using namespace CPlusPlus;
using ExtensionSystem::PluginManager;
using TextEditor::BaseTextEditor;
using Range = Utils::ChangeSet::Range;

// m_factory is registered under this id and openEditor asks for it, so both have to use the same
// constant.
static const char kEditorId[] = "Test.CppTextEditor";

namespace {

// A file that cannot be opened gives the marker text instead of an empty array, so a comparison
// can tell a missing file from an empty one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opening with WriteOnly alone truncates, so rows that share a name such as tokens.cpp start from
// fresh contents. A short write counts as a failure. Without the Text flag newlines are written as
// they are, and the offsets the tests expect hold on every platform.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The names of the document's global symbols, in order.
QStringList globalNames(const Document::Ptr &document)
{
    QStringList names;
    // The document is tested in the loop condition, so a null one gives an empty list and a failed
    // comparison rather than a crash.
    for (int i = 0; document && i < document->globalSymbolCount(); ++i)
        names.append(Overview().prettyName(document->globalSymbolAt(i)->name()));
    return names;
}

// The condition is C++ text and may hold characters that mean something in a pattern, such as
// parentheses, hence the escaping. The line number is left open so that edits to the named source
// file do not break the match.
QRegularExpression softAssert(const QString &condition)
{
    return QRegularExpression(QStringLiteral("^SOFT ASSERT: \"%1\" in file "
                                             "cpptools/cpprefactoringchanges, line \\d+$")
                                  .arg(QRegularExpression::escape(condition)));
}

} // namespace

class tst_CppRefactoringChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void applyIndentsAndReparses_data();
    void applyIndentsAndReparses();
    void projectStyleThatDelegates();
    void cppDocument_data();
    void cppDocument();
    void fileNoEditor_data();
    void fileNoEditor();
    void tokenPositions_data();
    void tokenPositions();
    void cursorOn_data();
    void cursorOn();
    void nodeWithoutLastToken();
    void scopeAtToken();
    void hostileFilesReadAsEmpty_data();
    void hostileFilesReadAsEmpty();

private:
    QString path(const QString &name) const { return m_env.dir.filePath(name); }
    BaseTextEditor *openEditor(const QString &fileName) const;

    // Its directory holds the files the tests write, so it is torn down last, after the editors
    // are closed and the pool is idle.
    TestLib::FakeEditorEnvironment m_env;
    // Held by pointer so that it can be created once the environment is set up and destroyed
    // before the environment is torn down.
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    // The plugin manager only refers to this member, so cleanupTestCase has to remove it again
    // before the fixture is destroyed.
    TestLib::TextEditorFactory m_factory{kEditorId, {"text/x-c++src", "text/x-c++hdr"}};
    // File names of the documents published since the last cleanup. The connection names this
    // object as its context, so a signal from an indexer thread is queued to the test's thread and
    // the set needs no lock.
    QSet<QString> m_updated;
};

void tst_CppRefactoringChanges::initTestCase()
{
    // Comes first so that standard paths asked for from here on lead to test locations and not to
    // the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-refactoring-unused", "*.unused"));
    // Leaves the environment's own factory without any type, so that the C++ types belong to
    // m_factory alone.
    m_env.factory->setMimeTypes({});
    PluginManager::addObject(&m_factory);
    m_session.reset(new ProjectExplorer::SessionManager(nullptr));
    // Re-parses are published from the indexer's threads.
    connect(CppModelManager::instance(), &CppModelManager::documentUpdated, this,
            [this](const Document::Ptr &document) { m_updated.insert(document->fileName()); });
}

void tst_CppRefactoringChanges::cleanupTestCase()
{
    // Editors go while the factory that made them is still registered. The pool is drained before
    // tearDown because a re-parse may still be running on files of the directory.
    Core::EditorManager::closeAllEditors(false);
    PluginManager::removeObject(&m_factory);
    m_session.reset();
    QThreadPool::globalInstance()->waitForDone();
    m_env.tearDown();
}

void tst_CppRefactoringChanges::cleanup()
{
    // QtTest calls this after every row, including failed ones, so a test can return early from a
    // check and leave its editors open.
    Core::EditorManager::closeAllEditors(false);
    QThreadPool::globalInstance()->waitForDone();
    m_updated.clear();
}

BaseTextEditor *tst_CppRefactoringChanges::openEditor(const QString &fileName) const
{
    // Null if no editor opens or if it is not a text editor, which is why callers verify the
    // result before they use it.
    return qobject_cast<BaseTextEditor *>(Core::EditorManager::openEditor(fileName, kEditorId));
}

void tst_CppRefactoringChanges::applyIndentsAndReparses_data()
{
    // Line and column count from 1 and say where the edit starts. A removed count of 0 makes it a
    // plain insertion, and a fromLine of 0 means that no lines are given.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("reindent");
    QTest::addColumn<int>("fromLine");
    QTest::addColumn<int>("toLine");
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<QByteArray>("after");

    // Ranges run from the start of fromLine to the end of toLine; without
    // lines, the range spans what is inserted at the edit.
    QTest::newRow("inserted-lines-indented")
        << QByteArray("void f()\n{\n}\n") << 3 << 1 << 0 << QString("int a;\nint b;\n")
        << false << 0 << 0 << false << QByteArray("void f()\n{\n    int a;\n    int b;\n}\n");
    // The same edit as in the row before, but the editor's indent size of 2 replaces the four
    // spaces that the file on disk gets.
    QTest::newRow("editor-tab-settings")
        << QByteArray("void f()\n{\n}\n") << 3 << 1 << 0 << QString("int a;\nint b;\n")
        << false << 0 << 0 << true << QByteArray("void f()\n{\n  int a;\n  int b;\n}\n");
    // Re-indenting keeps the lines' indentation relative to the first.
    QTest::newRow("reindent-only-the-range")
        << QByteArray("void f()\n{\nint a;\n    int b;\nint c;\n}\n") << 1 << 1 << 0
        << QString() << true << 3 << 4 << false
        << QByteArray("void f()\n{\n    int a;\n        int b;\nint c;\n}\n");
    QTest::newRow("replaced-body-indented")
        << QByteArray("struct S {\n    int x;\n};\n") << 2 << 5 << 6
        << QString("int y;\nint z;") << false << 2 << 2 << false
        << QByteArray("struct S {\n    int y;\n    int z;\n};\n");
}

void tst_CppRefactoringChanges::applyIndentsAndReparses()
{
    QFETCH(QByteArray, before);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, reindent);
    QFETCH(int, fromLine);
    QFETCH(int, toLine);
    QFETCH(bool, inEditor);
    QFETCH(QByteArray, after);
    // A name of its own for each row keeps a late re-parse of another row from satisfying the wait
    // at the end.
    const QString fileName = path(QString("apply-%1.cpp").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(fileName, before));
    BaseTextEditor *editor = nullptr;
    if (inEditor) {
        editor = openEditor(fileName);
        QVERIFY(editor);
        // The size differs from the four spaces expected of files on disk, so the result shows
        // whose settings were used.
        TextEditor::TabSettings tabs;
        tabs.indentSize = 2;
        editor->editorWidget()->textDocument()->setTabSettings(tabs);
    }

    CppRefactoringChanges changes(CppModelManager::instance()->snapshot());
    const CppRefactoringFilePtr file = changes.file(fileName);
    QCOMPARE(file->editor() != nullptr, inEditor);
    // Positions refer to the text before the edit, so this one and the range below are worked out
    // before apply changes anything.
    const int at = file->position(line, column);
    Utils::ChangeSet changeSet;
    if (removed)
        changeSet.replace(at, at + removed, inserted);
    else if (!inserted.isEmpty())
        changeSet.insert(at, inserted);
    file->setChangeSet(changeSet);
    const Range range = fromLine
                            ? Range(file->position(fromLine, 1), file->position(toLine + 1, 1) - 1)
                            : Range(at, at);
    reindent ? file->appendReindentRange(range) : file->appendIndentRange(range);
    QVERIFY(file->apply());

    // With an open editor the edit lands in its document and stays unsaved, so the file on disk
    // must still hold the old text.
    if (inEditor) {
        QCOMPARE(editor->editorWidget()->document()->toPlainText().toUtf8(), after);
        QCOMPARE(contentsOf(fileName), before);
    } else {
        QCOMPARE(contentsOf(fileName), after);
    }
    // The re-parse happens in the background. The macro keeps the event loop running while it
    // waits, which is also what delivers the queued signal that fills m_updated.
    QTRY_VERIFY_WITH_TIMEOUT(m_updated.contains(fileName), 30000);
}

// No editor is open here, so the indentation has to come from the project the file belongs to. Its
// code style hands over to the delegate, whose size of 3 differs from the usual 4 and therefore
// shows in the result.
void tst_CppRefactoringChanges::projectStyleThatDelegates()
{
    const QString fileName = path("project.cpp");
    QVERIFY(writeBytes(fileName, "void f()\n{\n}\n"));
    // The session owns the project.
    auto project = new TestLib::FakeProject("p", {fileName});
    ProjectExplorer::SessionManager::addProject(project);
    TextEditor::SimpleCodeStylePreferences global;
    TextEditor::TabSettings tabs;
    tabs.indentSize = 3;
    global.setTabSettings(tabs);
    project->editorConfiguration()->codeStyle()->setCurrentDelegate(&global);

    CppRefactoringChanges changes(Snapshot{});
    const CppRefactoringFilePtr file = changes.file(fileName);
    const int at = file->position(3, 1);
    Utils::ChangeSet changeSet;
    changeSet.insert(at, "int a;\n");
    file->setChangeSet(changeSet);
    file->appendIndentRange(Range(at, at));
    // A failing QVERIFY returns at once, so the outcome is only stored here. The projects must be
    // closed first, because the project's style still points to the preferences on this stack
    // frame.
    const bool applied = file->apply();
    ProjectExplorer::SessionManager::closeAllProjects();
    QVERIFY(applied);
    QCOMPARE(contentsOf(fileName), QByteArray("void f()\n{\n   int a;\n}\n"));
}

void tst_CppRefactoringChanges::cppDocument_data()
{
    QTest::addColumn<QString>("snapshotState");
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<QStringList>("names");

    // On disk "onDisk", in the snapshot "inSnapshot", unsaved "unsaved".
    QTest::newRow("snapshot-with-tree") << "tree" << true << QStringList("inSnapshot");
    // A document that lost its tree cannot be used for refactoring, so the text is parsed anew:
    // from the editor if one is open, otherwise from disk.
    QTest::newRow("snapshot-without-tree-editor") << "no-tree" << true << QStringList("unsaved");
    QTest::newRow("snapshot-without-tree-disk") << "no-tree" << false << QStringList("onDisk");
    QTest::newRow("not-in-snapshot-editor") << "none" << true << QStringList("unsaved");
}

void tst_CppRefactoringChanges::cppDocument()
{
    QFETCH(QString, snapshotState);
    QFETCH(bool, inEditor);
    QFETCH(QStringList, names);
    const QString fileName = path(QString("document-%1.cpp").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(fileName, "int onDisk;\n"));
    BaseTextEditor *editor = nullptr;
    if (inEditor) {
        editor = openEditor(fileName);
        QVERIFY(editor);
        // Changes only the editor's text. Each of the three sources now declares a different
        // variable, so the name found tells which one was parsed.
        editor->editorWidget()->document()->setPlainText("int unsaved;\n");
    }
    Snapshot snapshot;
    if (snapshotState != "none") {
        const TestLib::CppSnippet snippet("int inSnapshot;\n", {}, fileName);
        if (snapshotState == "no-tree") {
            // As the code model keeps documents once it indexed them.
            snippet.document()->holdSourceAndAst();
            snippet.document()->dropSourceAndAst();
            QVERIFY(!snippet.document()->translationUnit()->ast());
        }
        snapshot = snippet.snapshot();
    }

    CppRefactoringChanges changes(snapshot);
    const CppRefactoringFilePtr file = changes.file(fileName);
    const Document::Ptr document = file->cppDocument();
    QCOMPARE(globalNames(document), names);
    // Asking again without an edit in between gives the same document, so pointers into its tree
    // stay usable from one call to the next.
    QCOMPARE(file->cppDocument(), document);

    // Applying drops the document: the next read parses the new text.
    Utils::ChangeSet changeSet;
    changeSet.insert(0, "int first;\n");
    file->setChangeSet(changeSet);
    QVERIFY(file->apply());
    // The row with a tree in the snapshot expects "unsaved" here as well: the edit went into the
    // editor's text, and "inSnapshot" is out of use once the document is dropped.
    const QString last = inEditor ? QString("unsaved") : QString("onDisk");
    QCOMPARE(globalNames(file->cppDocument()), QStringList({"first", last}));
}

void tst_CppRefactoringChanges::fileNoEditor_data()
{
    QTest::addColumn<bool>("inWorkingCopy");
    QTest::addColumn<QString>("text");

    QTest::newRow("working-copy") << true << "int unsaved;\n";
    QTest::newRow("disk") << false << "int onDisk;\n";
}

void tst_CppRefactoringChanges::fileNoEditor()
{
    QFETCH(bool, inWorkingCopy);
    QFETCH(QString, text);
    const QString fileName = path(QString("noeditor-%1.cpp").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(fileName, "int onDisk;\n"));
    // Open, yet never used: the file is for threads that must not touch editors.
    QVERIFY(openEditor(fileName));
    std::unique_ptr<TestLib::TextDocumentCppEditorHandle> handle;
    if (inWorkingCopy)
        handle.reset(new TestLib::TextDocumentCppEditorHandle(fileName, "int unsaved;\n", false));

    // The working copy is taken at this point, so the handle has to exist already. The text typed
    // after it does not appear in what the row expects.
    CppRefactoringChanges changes(Snapshot{});
    // Later changes of the working copy are not seen.
    if (handle)
        handle->typeAtEnd("int later;\n");
    const CppRefactoringFileConstPtr file = changes.fileNoEditor(fileName);
    QVERIFY(!file->editor());
    QCOMPARE(file->document()->toPlainText(), text);
    QCOMPARE(globalNames(file->cppDocument()),
             QStringList(inWorkingCopy ? "unsaved" : "onDisk"));
}

// Positions count UTF-16 units: the "é" is two bytes but one position.
static const char tokenSource[] = "const char *s = \"\xc3\xa9\";\n  int x = 1;\n";

void tst_CppRefactoringChanges::tokenPositions_data()
{
    // Tokens count from 1: const, char, *, s and = come before the literal, which is token 6, and
    // its semicolon is 7. The literal covers 16 to 19, three units, although it takes four bytes
    // in the file.
    QTest::addColumn<int>("token");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");

    QTest::newRow("first") << 1 << 0 << 5 << "const";
    QTest::newRow("non-ascii-literal") << 6 << 16 << 19 << QString::fromUtf8("\"\xc3\xa9\"");
    QTest::newRow("after-non-ascii") << 7 << 19 << 20 << ";";
    // The first line has 20 units and a newline, so the second starts at 21 and its two blanks put
    // "int" at 23. Counting bytes would give 24.
    QTest::newRow("next-line") << 8 << 23 << 26 << "int";
    // The empty token sits at offset 0, before the first line.
    QTest::newRow("past-the-end") << 1000 << -1 << -1 << "";
}

void tst_CppRefactoringChanges::tokenPositions()
{
    QFETCH(int, token);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    const QString fileName = path("tokens.cpp");
    QVERIFY(writeBytes(fileName, tokenSource));
    CppRefactoringChanges changes(Snapshot{});
    const CppRefactoringFilePtr file = changes.file(fileName);

    QCOMPARE(file->startOf(unsigned(token)), start);
    QCOMPARE(file->endOf(unsigned(token)), end);
    // The range and the out-parameter form have to agree with the two separate calls above.
    const Range range = file->range(unsigned(token));
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
    int s = -1;
    int e = -1;
    file->startAndEndOf(unsigned(token), &s, &e);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
    // The row past the end has no valid range, so there is no text to ask for.
    if (start >= 0)
        QCOMPARE(file->textOf(range), text);
}

void tst_CppRefactoringChanges::cursorOn_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("onToken");
    QTest::addColumn<bool>("onNode");

    // The token is the second line's "int" (23 to 26), the node its
    // declaration (23 to 33).
    QTest::newRow("before") << 22 << false << false;
    QTest::newRow("at-start") << 23 << true << true;
    // Both ends count as being on the token: 26 is already behind the last letter of "int", and 27
    // is the first position off it. The declaration ends at 33 by the same rule.
    QTest::newRow("at-token-end") << 26 << true << true;
    QTest::newRow("after-token") << 27 << false << true;
    QTest::newRow("at-node-end") << 33 << false << true;
}

void tst_CppRefactoringChanges::cursorOn()
{
    QFETCH(int, cursor);
    QFETCH(bool, onToken);
    QFETCH(bool, onNode);
    const QString fileName = path("cursor.cpp");
    QVERIFY(writeBytes(fileName, tokenSource));
    BaseTextEditor *editor = openEditor(fileName);
    QVERIFY(editor);
    // This is a copy, so the selection made on it takes effect only through setTextCursor below.
    QTextCursor textCursor = editor->editorWidget()->textCursor();
    // The selection's start counts, wherever it is anchored.
    textCursor.setPosition(cursor + 1);
    // Leaves the anchor one character behind the position, so the selection runs backwards and
    // starts at the cursor value. For the row with 33 the anchor is 34, the last valid position,
    // which exists thanks to the source's final newline.
    textCursor.setPosition(cursor, QTextCursor::KeepAnchor);
    editor->editorWidget()->setTextCursor(textCursor);

    CppRefactoringChanges changes(Snapshot{});
    const CppRefactoringFilePtr file = changes.file(fileName);
    QCOMPARE(file->isCursorOn(8u), onToken);
    TranslationUnitAST *unit = file->cppDocument()->translationUnit()->ast()->asTranslationUnit();
    QVERIFY(unit && unit->declaration_list && unit->declaration_list->next);
    // The declarations form a linked list: the first entry declares s, the second is the one the
    // rows describe.
    const AST *declaration = unit->declaration_list->next->value;
    QCOMPARE(file->isCursorOn(declaration), onNode);
    QCOMPARE(file->textOf(declaration), QString("int x = 1;"));
}

void tst_CppRefactoringChanges::nodeWithoutLastToken()
{
    const QString fileName = path("node.cpp");
    QVERIFY(writeBytes(fileName, "int a;\n"));
    CppRefactoringChanges changes(Snapshot{});
    const CppRefactoringFilePtr file = changes.file(fileName);
    QVERIFY(file->cppDocument());

    // Parsed nodes always end after a token; a node that does not must not
    // give a position.
    struct NoEndAST : SimpleNameAST
    {
        unsigned firstToken() const override { return 1; }
        // A node's last token is given as one past its end, so 0 means that there is no token
        // before it to take an end from.
        unsigned lastToken() const override { return 0; }
    };
    // Nodes live in a pool and are never destroyed one by one.
    MemoryPool pool;
    const NoEndAST *empty = new (&pool) NoEndAST;
    // QtTest drops one matching message per call and fails the test if it never comes. The check
    // is hit once by endOf and once by range, hence the second call below.
    QTest::ignoreMessage(QtDebugMsg, softAssert("end > 0"));
    QCOMPARE(file->endOf(empty), -1);
    QTest::ignoreMessage(QtDebugMsg, softAssert("end > 0"));
    const Range range = file->range(empty);
    // The start is still found, since token 1 begins at offset 0; only the end is invalid.
    QCOMPARE(range.start, 0);
    QCOMPARE(range.end, -1);
}

void tst_CppRefactoringChanges::scopeAtToken()
{
    const QString fileName = path("scope.cpp");
    QVERIFY(writeBytes(fileName, "int g;\nvoid f()\n{\n    int local;\n}\n"));
    CppRefactoringChanges changes(Snapshot{});
    const CppRefactoringFilePtr file = changes.file(fileName);
    const Document::Ptr document = file->cppDocument();

    // Token 1 is the "int" of g, which lies outside any function.
    QCOMPARE(file->scopeAt(1), document->globalNamespace());
    // "int" of the local declaration.
    Scope *inner = file->scopeAt(8);
    QVERIFY(inner && inner != document->globalNamespace());
    // Either the function or a block within it is accepted, as what matters is that the scope
    // leads to f.
    QVERIFY(inner->asBlock() || inner->asFunction());
    // enclosingFunction searches outwards from a symbol and does not return the symbol itself, so
    // a scope that is already the function is taken directly.
    Function *function = inner->asFunction() ? inner->asFunction() : inner->enclosingFunction();
    QVERIFY(function);
    QCOMPARE(Overview().prettyName(function->name()), QString("f"));
}

void tst_CppRefactoringChanges::hostileFilesReadAsEmpty_data()
{
    TestLib::addHostileFileRows();
}

// A header a quick fix edits can be any of these: never waited on, and read
// no further than the limit.
void tst_CppRefactoringChanges::hostileFilesReadAsEmpty()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString fileName = path(QString("hostile-%1.h").arg(QTest::currentDataTag()));
    // Except for the growing kind, the maker is given one byte more than this, the smallest size
    // beyond the limit.
    const qint64 limit = fileSizeLimitInBytes(MaxFileSizeInMb);
    // A growing file stops at a few megabytes: the document holds what was read.
    TestLib::HostileFileMaker maker(kind, fileName,
                                    kind == TestLib::HostileFile::Growing ? 4 << 20 : limit + 1);
    QVERIFY(maker.ok());
    TestLib::expectRefusedRead(kind, fileName, limit);
    CppRefactoringChanges changes(Snapshot{});
    const CppRefactoringFilePtr file = changes.file(fileName);
    // characterCount includes the paragraph separator that even an empty document has, so 4 << 20,
    // or 4194304, characters read may show as one more.
    if (kind == TestLib::HostileFile::Growing)
        QVERIFY(file->document()->characterCount() <= (4 << 20) + 1);
    else
        QVERIFY(file->document()->isEmpty());
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output has
// to be included at the end.
QTEST_MAIN(tst_CppRefactoringChanges)

#include "tst_cpprefactoringchanges.moc"
