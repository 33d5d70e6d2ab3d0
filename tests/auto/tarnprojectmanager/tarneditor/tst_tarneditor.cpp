/*
 * Tests the Tarn editor on real files: finding paths in a line, following symbols and paths,
 * marking and listing usages, the outline box, the context menu and reading result lines from
 * disk. init() writes a project with one submodule, builds the objects that editor and results
 * pane need and, if g++ exists, parses the project. open() then gives a test its editor widget,
 * whose outline holds the engine of that parse. Text and parse are separate: several tests change
 * the text, the file or the engine's data after the parse to see how the editor copes. Expected
 * lines and columns refer to the two project texts at the top.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarneditor.h>
#include <tarnprojectmanager/tarneditoroutline.h>
#include <tarnprojectmanager/tarnprojectmanagerconstants.h>
#include <tarntools/engine.h>
#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>
#include <core/find/searchresultwindow.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/texteditorsettings.h>
#include <utils/itemviews.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <lua.h>

#include <memory>

using namespace ProjectExplorer;
using namespace TarnProjectManager;
using TarnProjectManager::Internal::TarnProject;
using TarnProjectTest::writeFile;
using Link = TextEditor::TextEditorWidget::Link;

namespace {

const char rootTarn[] = "submod net\n"
                        "type Color = ($red, $green)\n"
                        "var c : Color = $red\n"
                        "var d : Color = $green\n"
                        "var n = net.x\n"
                        "let app! : Executable { .sources += [ ./a.cpp ] }\n"
                        "let q! : Executable { .sources += './b c.cpp' }\n"
                        "var e : Color = $red\n"
                        "let dir! : Executable {\n"
                        "  .sources += ./a.cpp\n"
                        "  .include_dirs += ./net\n"
                        "}\n";

// Carriage returns on purpose: the results pane shows lines as on disk.
const char netTarn[] = "var x* = 1\r\nvar y = x\r\n";

// The text position of `word`'s `occurrence`-th appearance plus `offset`.
int positionOf(const QTextDocument *doc, const QString &word, int occurrence = 1, int offset = 0)
{
    int pos = -1;
    for (int i = 0; i < occurrence; ++i)
        pos = doc->toPlainText().indexOf(word, pos + 1);
    return pos < 0 ? -1 : pos + offset;
}

// One row of the results pane in a form that can be compared. The line counts from 1, the start
// from 0, and start and length are in the editor's UTF-16 units.
struct Hit
{
    QString file;
    int line;
    QString text;
    int start;
    int length;
    bool operator==(const Hit &o) const
    {
        return file == o.file && line == o.line && text == o.text && start == o.start
               && length == o.length;
    }
};

} // namespace

namespace QTest {
template<>
char *toString(const Hit &hit)
{
    // QCOMPARE prints a differing Hit through this specialisation. Percent encoding makes
    // invisible differences readable, such as a carriage return as %0D, while the characters in
    // the list stay as they are. QCOMPARE frees the copy that qstrdup() makes.
    return qstrdup(QString("%1:%2 \"%3\" %4+%5")
                       .arg(hit.file).arg(hit.line).arg(hit.text).arg(hit.start).arg(hit.length)
                       .toUtf8().toPercentEncoding(" /:\"+."));
}
} // namespace QTest

class tst_TarnEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pathUnderCursor_data();
    void pathUnderCursor();
    void opened_data();
    void opened();
    void followSymbol_data();
    void followSymbol();
    void declarationPlace_data();
    void declarationPlace();
    void usageMarks();
    void marksInsideEditedText();
    void jumpFromOutline();
    void findUsages();
    void charactersBeyondUtf16Units();
    void contextMenu();
    void hostileLinesOnDisk_data();
    void hostileLinesOnDisk();

private:
    bool reparse();
    QString root() const { return m_dir->filePath("p"); }
    EditorWidget *open(const QString &file);
    QList<Hit> shownHits() const;

    // The order of these members follows the order of creation in init(), so destruction without
    // cleanup() also runs from the editor back to the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<TextEditor::TextEditorSettings> m_settings;
    std::unique_ptr<Core::EditorManager> m_editorManager;
    std::unique_ptr<Core::SearchResultWindow> m_results;
    std::unique_ptr<EditorFactory> m_factory;
    std::unique_ptr<Core::IEditor> m_editor;
    // Not owned: the project passes to the session in init(). It stays null without g++, which
    // tells cleanup() that there is nothing to remove.
    TarnProject *m_project = nullptr;
};

void tst_TarnEditor::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(tarnprojectmanager);
}

void tst_TarnEditor::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The files have to exist before the project is opened and parsed further down. The two
    // sources can be nearly empty because they serve only as targets of links.
    QVERIFY(writeFile(root() + "/TARN", rootTarn));
    QVERIFY(writeFile(root() + "/net/TARN", netTarn));
    QVERIFY(writeFile(root() + "/a.cpp", "\n"));
    QVERIFY(writeFile(root() + "/b c.cpp", "\n"));
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(m_dir->filePath("env"));
    m_session = std::make_unique<SessionManager>();
    m_settings = std::make_unique<TextEditor::TextEditorSettings>();
    m_editorManager = std::make_unique<Core::EditorManager>(nullptr);
    m_results = std::make_unique<Core::SearchResultWindow>(new QWidget);
    m_factory = std::make_unique<EditorFactory>();
    // Leaves m_project null. Tests without a tool check, such as pathUnderCursor() and
    // contextMenu(), still run then.
    if (!QFileInfo::exists("/usr/bin/g++"))
        return; // the tests that need a parse skip themselves
    m_project = m_env->open(root() + "/TARN");
    QVERIFY(m_project);
    // The session owns the project from here on, so m_env must not keep its pointer. m_project
    // stays valid until cleanup() removes the project from the session.
    SessionManager::addProject(m_env->project.release());
    QVERIFY(reparse());
    QVERIFY(m_project->lastParseSucceeded());
}

void tst_TarnEditor::cleanup()
{
    // Tears down in reverse: the editor goes before the factory and the manager, and the project
    // is removed while the session still exists.
    m_editor.reset();
    if (m_project)
        SessionManager::removeProject(m_project);
    m_project = nullptr;
    m_factory.reset();
    m_results.reset();
    m_editorManager.reset();
    m_settings.reset();
    m_session.reset();
    m_env.reset();
    m_dir.reset();
}

bool tst_TarnEditor::reparse()
{
    // The spy has to exist before the parse starts, because the parse may end within the call. In
    // that case wait() must not be called: it looks only for a further signal and would use up its
    // 30 seconds. True means that the parse ended, not that it succeeded, so callers check
    // lastParseSucceeded() as well.
    QSignalSpy done(m_project, &TarnProject::projectParsingDone);
    m_project->parseActiveBuildConfiguration();
    return !done.isEmpty() || done.wait(30000);
}

// The file in a new editor of the factory, as the editor manager opens it.
EditorWidget *tst_TarnEditor::open(const QString &file)
{
    // Replaces the previous editor, so a widget returned by an earlier call is no longer valid.
    // The result belongs to m_editor and is null when the file cannot be opened.
    m_editor.reset(m_factory->createEditor());
    QString error;
    if (!m_editor
        || m_editor->document()->open(&error, file, file) != Core::IDocument::OpenResult::Opened)
        return nullptr;
    return qobject_cast<EditorWidget *>(m_editor->widget());
}

QList<Hit> tst_TarnEditor::shownHits() const
{
    using Model = Core::Internal::SearchResultTreeModel;
    QList<Hit> hits;
    auto view = m_results->outputWidget(nullptr)->findChild<Core::Internal::SearchResultTreeView *>();
    if (!view)
        return hits;
    // The model has two levels: a row for each file and, below it, a row for each hit. Flattening
    // them keeps the order shown, so the tests also check the sequence of files and lines.
    const QAbstractItemModel *model = view->model();
    for (int f = 0; f < model->rowCount(); ++f) {
        const QModelIndex file = model->index(f, 0);
        for (int h = 0; h < model->rowCount(file); ++h) {
            const QModelIndex hit = model->index(h, 0, file);
            hits.append({file.data().toString(), hit.data(Model::LineNumberRole).toInt(),
                         hit.data(Model::LineTextRole).toString(),
                         hit.data(Model::MatchStartRole).toInt(),
                         hit.data(Model::MatchLengthRole).toInt()});
        }
    }
    return hits;
}

void tst_TarnEditor::pathUnderCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("start"); // -1: no path
    QTest::addColumn<int>("length");

    // The path in this text covers positions 16 to 22, with its slash at 17. The search goes to
    // the left: position 18 and even 26, past the bracket, find the path, while 16 lies before the
    // slash and finds none.
    const QString sources = "  .sources += [ ./a.cpp ] x";
    QTest::newRow("before-space-and-bracket") << sources << 18 << 16 << 7;
    QTest::newRow("on-the-slash") << sources << 17 << 16 << 7;
    QTest::newRow("before-the-dot") << sources << 16 << -1 << 0;
    QTest::newRow("after-the-path") << sources << 26 << 16 << 7;
    // The opening quote at 12 belongs to the result and the closing one at 22 does not, which
    // gives length 10. Inside quotes a space does not end the path.
    QTest::newRow("quoted") << QString(".sources += './b c.cpp' y") << 16 << 12 << 10;
    // Without a closing quote the path runs to the end of the text: start 2, length 6.
    QTest::newRow("quoted-unterminated") << QString("x './b c") << 5 << 2 << 6;
    QTest::newRow("column-0") << QString("./a.cpp") << 3 << 0 << 7;
    QTest::newRow("parent-at-column-0") << QString("../up/x.cpp") << 8 << 0 << 11;
    QTest::newRow("double-slash") << QString("x //net/y z") << 8 << 2 << 7;
    // Position 7 equals the length of the text, so no character is under the cursor and even a
    // line that is all path gives nothing.
    QTest::newRow("end-of-line") << QString("./a.cpp") << 7 << -1 << 0;
    // A slash alone makes no path: it needs a dot or another slash before it.
    QTest::newRow("plain-slash") << QString("a/b") << 2 << -1 << 0;
    QTest::newRow("no-path") << QString("var b = 1") << 4 << -1 << 0;
    QTest::newRow("wide-character") << QString::fromUtf8("\xe2\x80\xa2/x") << 2 << -1 << 0;
}

void tst_TarnEditor::pathUnderCursor()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, start);
    QFETCH(int, length);
    // These start values equal what the rows without a path expect, so such rows pass only if the
    // function leaves them or sets the same.
    int foundStart = -1;
    int foundLength = 0;
    QCOMPARE(TarnProjectManager::Internal::findPathUnderCursor(text, pos, &foundStart, &foundLength), start >= 0);
    QCOMPARE(foundStart, start);
    QCOMPARE(foundLength, length);
}

void tst_TarnEditor::opened_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstRow");

    QTest::newRow("root") << "TARN" << "p/TARN" << "<Select Symbol>";
    QTest::newRow("submodule") << "net/TARN" << "net/TARN" << "<Select Symbol>";
    // This file lies directly in the temporary folder, whose name changes from run to run. The
    // leading slash in the title tells opened() to compare only the end.
    QTest::newRow("include-outside-projects") << "../x.tarn" << "/x.tarn" << "<No Symbols>";
}

void tst_TarnEditor::opened()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, firstRow);
    const QString path = QDir::cleanPath(root() + '/' + file);
    // Holds only for the row outside the project, since init() wrote the other two files.
    if (!QFileInfo::exists(path))
        QVERIFY(writeFile(path, "var z = 1\n"));
    EditorWidget *widget = open(path);
    QVERIFY(widget);
    QVERIFY(title.startsWith('/') ? m_editor->document()->displayName().endsWith(title)
                                  : m_editor->document()->displayName() == title);
    const Core::Context context = m_editor->context();
    // Both ids have to be present and in this order. indexOf() gives -1 for a missing id, so the
    // first condition is needed to keep an absent "TARN" from passing as the smaller index.
    QVERIFY2(context.indexOf("TARN") >= 0
                 && context.indexOf("TARN") < context.indexOf("Tarn.Editor"),
             qPrintable(QString::number(context.size())));
    QVERIFY(widget->outlineCombo());
    QCOMPARE(widget->outlineCombo()->currentText(), firstRow);
    // Box and outline share one model, which is why jumpFromOutline() can use a row of the box as
    // a row of the outline.
    QCOMPARE(widget->outlineCombo()->model(), widget->outline());
    QVERIFY(widget->textDocument()->syntaxHighlighter());
}

void tst_TarnEditor::followSymbol_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("word"); // the cursor in its occurrence-th appearance
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("target"); // empty: no link
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("linkText");

    QTest::newRow("usage") << "TARN" << "Color" << 2 << 0 << "TARN" << 2 << 5 << "Color";
    QTest::newRow("inside-the-word") << "TARN" << "Color" << 3 << 3 << "TARN" << 2 << 5 << "Color";
    // A declaration does not link to itself.
    QTest::newRow("on-the-declaration") << "TARN" << "Color" << 1 << 2 << "" << 0 << 0 << "";
    QTest::newRow("on-a-submodule") << "TARN" << "net" << 1 << 1 << "net/TARN" << 1 << 0 << "net";
    QTest::newRow("into-a-submodule") << "TARN" << "x" << 1 << 0 << "net/TARN" << 1 << 4 << "x";
    QTest::newRow("declaration-on-line-1") << "net/TARN" << "x" << 2 << 0 << "net/TARN" << 1 << 4
                                           << "x";
    QTest::newRow("path") << "TARN" << "a.cpp" << 1 << 2 << "a.cpp" << 1 << 0 << "./a.cpp";
    // The link text starts with the quote because the path search counts it in, while the target
    // file name is without it.
    QTest::newRow("quoted-path") << "TARN" << "c.cpp" << 1 << 0 << "b c.cpp" << 1 << 0
                                 << "'./b c.cpp";
    // The line break in the word picks the "./net" of .include_dirs. It names a folder, and only
    // files are opened by a link.
    QTest::newRow("path-to-a-directory") << "TARN" << "/net\n" << 1 << 2 << "" << 0 << 0 << "";
    QTest::newRow("nothing") << "TARN" << "$red" << 1 << 0 << "" << 0 << 0 << "";
}

void tst_TarnEditor::followSymbol()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QFETCH(QString, file);
    QFETCH(QString, word);
    QFETCH(int, occurrence);
    QFETCH(int, offset);
    QFETCH(QString, target);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, linkText);
    EditorWidget *widget = open(root() + '/' + file);
    QVERIFY(widget);
    // Without an engine no symbol could be resolved, and the rows that expect no link would pass
    // for the wrong reason.
    QVERIFY(widget->outline()->engine());
    QTextCursor cursor(widget->document());
    const int pos = positionOf(widget->document(), word, occurrence, offset);
    QVERIFY(pos >= 0);
    cursor.setPosition(pos);

    const Link link = widget->linkAt(cursor);
    if (target.isEmpty()) {
        QCOMPARE(link.begin, -1);
        QCOMPARE(link.end, -1);
        QVERIFY(link.fileName.isEmpty());
        return;
    }
    QCOMPARE(link.fileName, root() + '/' + target);
    QCOMPARE(link.line, line);
    QCOMPARE(link.column, column);
    QCOMPARE(widget->document()->toPlainText().mid(link.begin, link.end - link.begin), linkText);
    // The end is allowed too, so a cursor just behind the last character still counts as on the
    // link.
    QVERIFY(link.begin <= pos && pos <= link.end);
}

void tst_TarnEditor::declarationPlace_data()
{
    QTest::addColumn<int>("row"); // set as the declaration's "#row" and "#col"
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // Row 0 stands for no row. The link then goes to the start of the file, and the column 6 is
    // ignored.
    QTest::newRow("without-a-row") << 0 << 6 << 1 << 0;
    QTest::newRow("past-the-end") << 99 << 50 << 13 << 0; // the empty last line
    QTest::newRow("past-the-line-end") << 2 << 90 << 2 << 27;
}

// The engine's place of Color changed, as an older parse may have it.
void tst_TarnEditor::declarationPlace()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, line);
    QFETCH(int, column);
    EditorWidget *widget = open(root() + "/TARN");
    QVERIFY(widget);
    tarn::Engine *engine = widget->outline()->engine();
    QVERIFY(engine);
    const QList<int> decls = engine->findDeclByPos(root() + "/TARN", 3, 9);
    QCOMPARE(decls.size(), 1);
    lua_State *L = engine->luaState();
    // Changes the declaration inside the engine's own table, so the next linkAt() reads the new
    // place. Each setfield call takes its value off the stack, which leaves the table of
    // references and the entry for the final pop of two. The change lasts for this row only, as
    // init() makes a new environment.
    lua_getglobal(L, "#refs");
    lua_rawgeti(L, -1, decls.first());
    QVERIFY(lua_istable(L, -1));
    lua_pushinteger(L, row);
    lua_setfield(L, -2, "#row");
    lua_pushinteger(L, col);
    lua_setfield(L, -2, "#col");
    lua_pop(L, 2);

    QTextCursor cursor(widget->document());
    cursor.setPosition(positionOf(widget->document(), "Color", 2));
    const Link link = widget->linkAt(cursor);
    QCOMPARE(link.fileName, root() + "/TARN");
    QCOMPARE(link.line, line);
    QCOMPARE(link.column, column);
}

void tst_TarnEditor::usageMarks()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    EditorWidget *widget = open(root() + "/TARN");
    QVERIFY(widget);
    // Emitted when a user picks a row, and jumpFromOutline() shows that it moves the cursor.
    // Following the cursor in the box must not send it, or moving through the text would cause
    // jumps.
    QSignalSpy activated(widget->outlineCombo(), QOverload<int>::of(&QComboBox::activated));
    QTextCursor cursor(widget->document());
    cursor.setPosition(positionOf(widget->document(), "Color", 3, 2));
    widget->setTextCursor(cursor);

    QCOMPARE(widget->outlineCombo()->currentText(), QString("Color"));
    QCOMPARE(widget->outlineCombo()->toolTip(), QString("Color"));
    QVERIFY(activated.isEmpty());
    const QList<QTextEdit::ExtraSelection> marks
        = widget->extraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection);
    QList<int> lines;
    for (const QTextEdit::ExtraSelection &mark : marks) {
        QCOMPARE(mark.cursor.selectedText(), QString("Color"));
        // The selection is made backwards, with the cursor at its start, so the block number read
        // below is that of the first character.
        QCOMPARE(mark.cursor.position(), mark.cursor.selectionStart());
        lines.append(mark.cursor.blockNumber() + 1);
    }
    QCOMPARE(lines, (QList<int>{2, 3, 4, 8}));

    // Off every symbol: no marks and the fixed row.
    cursor.setPosition(positionOf(widget->document(), "$red"));
    widget->setTextCursor(cursor);
    QVERIFY(widget->extraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection).isEmpty());
    QCOMPARE(widget->outlineCombo()->currentText(), QString("<Select Symbol>"));
}

// The parse is older than the text: places past the end stay in it.
void tst_TarnEditor::marksInsideEditedText()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    EditorWidget *widget = open(root() + "/TARN");
    QVERIFY(widget);
    QTextCursor cut(widget->document());
    cut.setPosition(positionOf(widget->document(), "var d"));
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.insertText("v");
    QTextCursor cursor(widget->document());
    cursor.setPosition(positionOf(widget->document(), "Color", 2));
    widget->setTextCursor(cursor);
    // characterCount() includes the closing paragraph separator, so the last valid cursor position
    // is one less. That is why the end of a selection must be strictly smaller.
    const int size = widget->document()->characterCount();
    const QList<QTextEdit::ExtraSelection> marks
        = widget->extraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection);
    QCOMPARE(marks.size(), 4);
    for (const QTextEdit::ExtraSelection &mark : marks) {
        QVERIFY(mark.cursor.selectionStart() >= 0);
        QVERIFY(mark.cursor.selectionEnd() < size);
    }
}

void tst_TarnEditor::jumpFromOutline()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    EditorWidget *widget = open(root() + "/TARN");
    QVERIFY(widget);
    QSignalSpy jumped(widget, &EditorWidget::sigGotoSymbol);
    // Seen here instead of placing the editor in a view.
    QObject::disconnect(widget, &TextEditor::TextEditorWidget::activateEditor, m_editor.get(),
                        nullptr);
    QSignalSpy activations(widget, &TextEditor::TextEditorWidget::activateEditor);
    Utils::TreeViewComboBox *combo = widget->outlineCombo();
    int row = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == "e")
            row = i;
    }
    // Row 0 is the fixed "<Select Symbol>" entry, so a symbol has to come after it. The same check
    // catches a name that was not found, which leaves -1.
    QVERIFY(row > 0);
    combo->setCurrentIndex(row);
    combo->view()->setCurrentIndex(widget->outline()->index(row, 0));
    // Selecting a row by code does not emit activated(), so the user's choice is imitated by hand.
    emit combo->activated(row);
    QCOMPARE(jumped.count(), 1);
    QCOMPARE(jumped.at(0).at(0).toUInt(), 8u);
    QCOMPARE(jumped.at(0).at(1).toUInt(), 4u);
    QCOMPARE(widget->textCursor().blockNumber(), 7);
    QCOMPARE(widget->textCursor().positionInBlock(), 4);
    QCOMPARE(activations.count(), 1);

    // The fixed row goes nowhere.
    combo->view()->setCurrentIndex(widget->outline()->index(0, 0));
    emit combo->activated(0);
    QCOMPARE(jumped.count(), 1);
}

void tst_TarnEditor::findUsages()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    EditorWidget *widget = open(root() + "/net/TARN");
    QVERIFY(widget);
    QTextCursor cursor(widget->document());
    cursor.setPosition(positionOf(widget->document(), "x", 2));
    widget->setTextCursor(cursor);
    widget->onFindUsages();

    const QString top = root() + "/TARN";
    const QString net = root() + "/net/TARN";
    const QList<Hit> expected = {{top, 5, "var n = net.x", 12, 1},
                                 {net, 1, "var x* = 1\r", 4, 1},
                                 {net, 2, "var y = x\r", 8, 1}};
    QCOMPARE(shownHits(), expected);

    // Lines gone from the disk since the parse are listed without text.
    QVERIFY(writeFile(top, "submod net\n"));
    // Without this the hits of the first search could still be in the pane, and the first row
    // would not tell which search it came from.
    m_results->clearContents();
    widget->onFindUsages();
    QCOMPARE(shownHits().value(0), (Hit{top, 5, QString(), 12, 1}));

    // Off every symbol no search starts.
    cursor.setPosition(positionOf(widget->document(), "1"));
    widget->setTextCursor(cursor);
    m_results->clearContents();
    widget->onFindUsages();
    QVERIFY(shownHits().isEmpty());
}

// The engine counts characters; the editor counts UTF-16 units, two for a
// character outside the basic plane.
void tst_TarnEditor::charactersBeyondUtf16Units()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString top = root() + "/TARN";
    QVERIFY(writeFile(top, "type Color = ($red, $green)\n"
                           "var c : Color = $red\n"
                           "/* \xF0\x9F\x98\x80\xF0\x9F\x98\x80 */ var w : Color = c\n"
                           "let app! : Executable { /* \xF0\x9F\x98\x80 */ .sources += ./a.cpp }\n"
                           "var u : Color = w\n"));
    // init() has already parsed the old text, so the engine has to read the new file before the
    // editor opens it.
    QVERIFY(reparse());
    QVERIFY(m_project->lastParseSucceeded());
    EditorWidget *widget = open(top);
    QVERIFY(widget);
    const QTextBlock line3 = widget->document()->findBlockByNumber(2);
    const QTextBlock line4 = widget->document()->findBlockByNumber(3);
    QTextCursor cursor(line3);
    // Column 27 in units is 25 in characters, because two characters before it take two units
    // each. The check below makes sure that the position really is on the final c.
    cursor.setPosition(line3.position() + 27);
    QCOMPARE(cursor.block().text().mid(cursor.positionInBlock()), QString("c"));

    Link link = widget->linkAt(cursor);
    QCOMPARE(link.fileName, top);
    QCOMPARE(link.line, 2);
    QCOMPARE(link.column, 4);
    QCOMPARE(link.begin, cursor.position());
    QCOMPARE(link.end, cursor.position() + 1);

    // The editor moves to a column by characters.
    cursor.setPosition(widget->document()->findBlockByNumber(4).position() + 16);
    link = widget->linkAt(cursor);
    QCOMPARE(link.fileName, top);
    QCOMPARE(link.line, 3);
    // In characters w is at column 13, in units at 15. The link gives the former, and the jump
    // from the outline at the end lands on the latter.
    QCOMPARE(link.column, 13);

    // Position 47 in units is the "a" of the path. One wide character stands before it, so it is
    // character 46, and the link's range has to be in units to cut out the right text.
    cursor.setPosition(line4.position() + 47);
    link = widget->linkAt(cursor);
    QCOMPARE(link.fileName, root() + "/a.cpp");
    QCOMPARE(widget->document()->toPlainText().mid(link.begin, link.end - link.begin),
             QString("./a.cpp"));

    cursor.setPosition(line3.position() + 27);
    widget->setTextCursor(cursor);
    QCOMPARE(widget->outlineCombo()->currentText(), QString("c"));
    QStringList marked;
    for (const QTextEdit::ExtraSelection &mark :
         widget->extraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection)) {
        marked.append(QString("%1:%2:%3").arg(mark.cursor.blockNumber() + 1)
                          .arg(mark.cursor.positionInBlock()).arg(mark.cursor.selectedText()));
    }
    QCOMPARE(marked, (QStringList{"2:4:c", "3:27:c"}));

    widget->onFindUsages();
    // The results pane gets units as well, so its highlight fits the text of the line.
    const QList<Hit> expected = {{top, 2, "var c : Color = $red", 4, 1},
                                 {top, 3, line3.text(), 27, 1}};
    QCOMPARE(shownHits(), expected);

    // Choosing w in the outline puts the cursor on it.
    QObject::disconnect(widget, &TextEditor::TextEditorWidget::activateEditor, m_editor.get(),
                        nullptr);
    Utils::TreeViewComboBox *combo = widget->outlineCombo();
    int row = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == "w")
            row = i;
    }
    QVERIFY(row > 0);
    combo->view()->setCurrentIndex(widget->outline()->index(row, 0));
    emit combo->activated(row);
    QCOMPARE(widget->textCursor().blockNumber(), 2);
    QCOMPARE(widget->textCursor().positionInBlock(), 15);
}

// The actions of the menu a right click shows, "-" for separators.
static QStringList contextMenuOf(EditorWidget *widget)
{
    QStringList shown;
    QTimer poll;
    // Opening the menu keeps sendEvent() from returning until the menu is closed. The timer fires
    // inside that wait, notes the actions once the menu is visible and closes it. It therefore has
    // to be started before the event is sent, and the captured locals stay alive because the call
    // has not returned yet.
    QObject::connect(&poll, &QTimer::timeout, widget, [&] {
        QMenu *popup = widget->findChild<QMenu *>();
        if (!popup || !popup->isVisible())
            return;
        poll.stop();
        for (QAction *action : popup->actions())
            shown << (action->isSeparator() ? QString("-") : action->text());
        popup->close();
    });
    poll.start(10);
    const QPoint pos(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(widget->viewport(), &event);
    return shown;
}

void tst_TarnEditor::contextMenu()
{
    EditorWidget *widget = open(root() + "/TARN");
    QVERIFY(widget);
    widget->show();
    // The popup can only be seen by the polling timer if the editor is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Without the plugin's menu only the standard part shows; nothing of
    // it is registered here.
    QCOMPARE(contextMenuOf(widget), QStringList{"-"});
    // The menu is a child of the widget, so this shows that it is deleted after closing and that
    // menus do not pile up with each right click.
    QVERIFY(widget->findChildren<QMenu *>().isEmpty());

    Core::ActionContainer *menu = Core::ActionManager::createMenu("Tarn.ContextMenu");
    Core::Command *follow = Core::ActionManager::command("TextEditor.FollowSymbolUnderCursor");
    QVERIFY(follow);
    menu->addAction(follow);
    // The registered actions come before the standard part, which is still only the separator.
    QCOMPARE(contextMenuOf(widget), (QStringList{follow->action()->text(), "-"}));
    QVERIFY(widget->findChildren<QMenu *>().isEmpty());
}

void tst_TarnEditor::hostileLinesOnDisk_data()
{
    TestLib::addHostileFileRows();
}

// Find Usages shows the lines of files a project names: none of one that
// is no regular file or too large, at most the limit of one that grows.
void tst_TarnEditor::hostileLinesOnDisk()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString path = m_dir->filePath(QTest::currentDataTag());
    const qint64 limit = Constants::MAX_PROJECT_FILE_SIZE;
    // The size is one byte above the limit, the smallest that has to be refused. The row's name
    // serves as the file name.
    TestLib::HostileFileMaker maker(kind, path, limit + 1);
    QVERIFY(maker.ok());
    const QByteArrayList lines = TarnProjectManager::Internal::linesOnDisk(path);
    // A growing file may be read in part but not beyond the limit. Joining the lines puts back the
    // line breaks removed by splitting, so the size compared is that of the bytes read. For the
    // other kinds not a single line may come back.
    if (kind == TestLib::HostileFile::Growing)
        QVERIFY(lines.join('\n').size() <= limit);
    else
        QCOMPARE(lines, QByteArrayList());
}

QTEST_MAIN(tst_TarnEditor)

#include "tst_tarneditor.moc"
