/*
 * Checks an editor outline against small C++ snippets: which symbol the cursor is in, which rows
 * the combo box shows and in what order, and what a pick does. An '@' in a snippet marks the
 * cursor; editorOn() turns the snippet into an editor, and publish() puts its parse into the
 * global snapshot, stamped with a revision. Tests of rows and positions rebuild the model
 * directly, while tests of timing call update() or updateIndex() and wait for the outline's timers
 * to find the published parse. The global snapshot and the stored sorting flag are shared state,
 * so init() resets both before each test.
 */
#include <cpptools/cppeditoroutline.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolssettings.h>

#include <cplusplus/overviewmodel.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>
#include <utils/fileutils.h>

#include <testlib/cppsnippet.h>
#include <testlib/globalsnapshot.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>

using CppTools::CppEditorOutline;
using TestLib::CppSnippet;
using TextEditor::TextEditorWidget;

namespace {

// Snippet and editor document carry the same path, so a parse published in the global snapshot
// belongs to the document the outline is looking at.
const char fileName[] = "/outline/main.cpp";
// An upper bound and not a delay: the QTRY macros go on as soon as their condition holds. It is
// twenty times the 500 ms interval that the outline's timers are checked to have.
const int waitMs = 10000;

CppSnippet snippetOf(const QByteArray &code)
{
    return CppSnippet(code, {}, QLatin1String(fileName));
}

// An editor on the outlined file showing the snippet's text, the cursor at
// its marker.
std::unique_ptr<TextEditorWidget> editorOn(const CppSnippet &snippet)
{
    auto editor = std::make_unique<TextEditorWidget>();
    TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
    document->setFilePath(Utils::FileName::fromString(QLatin1String(fileName)));
    editor->setTextDocument(document);
    // The text goes in after setTextDocument(), since setPlainText() fills whatever document the
    // widget has at that moment. The cursor follows last, because its offset needs the text to
    // exist.
    editor->setPlainText(QString::fromUtf8(snippet.source()));
    QTextCursor cursor = editor->textCursor();
    // A negative offset is raised to 0, the start of the text, as a text cursor refuses positions
    // out of range. The snippets are plain ASCII, so counting bytes or characters gives the same
    // place.
    cursor.setPosition(qMax(0, snippet.position().offset));
    // textCursor() handed out a copy; moving it has no effect on the editor until it is set back.
    editor->setTextCursor(cursor);
    return editor;
}

// The code model gets the snippet's parse, as made from the editor's text
// at its revision plus the offset.
void publish(const CppSnippet &snippet, const TextEditorWidget &editor, int revisionOffset = 0)
{
    // The revision is read at the time of the call, so publish() has to come after the edit it
    // stands for. With revisionOffset 1 the parse claims a revision other than the editor's, which
    // makes it stale for the outline.
    snippet.document()->setEditorRevision(unsigned(editor.document()->revision() + revisionOffset));
    TestLib::setGlobalSnapshot(snippet.snapshot());
}

// The names from the top down to the index; "" for the prompt row.
QString pathOf(const CPlusPlus::OverviewModel &model, QModelIndex index)
{
    // An invalid index gets a text of its own, so a test that expects "" for the prompt row cannot
    // pass on a missing index.
    if (!index.isValid())
        return QLatin1String("<invalid>");
    QStringList names;
    // Climbs from the index to the top and puts each name in front: for y in M in N the list grows
    // from {y} to {M, y} to {N, M, y}, joined as "N/M/y". A row without a symbol adds an empty
    // name, so the prompt row alone joins to "".
    for (; index.isValid(); index = index.parent())
        names.prepend(model.symbolFromIndex(index) ? index.data(Qt::EditRole).toString()
                                                   : QString());
    return names.join(QLatin1Char('/'));
}

// Lists the rows depth first, two spaces deeper per level, so one flat list shows order and
// nesting together: S with a member k gives "S" and then "  k: int". It takes any item model, and
// the tests hand it the combo box's, where filtering and sorting show.
QStringList rowTexts(const QAbstractItemModel &model, const QModelIndex &parent = {},
                    const QString &indent = {})
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines.append(indent + index.data().toString());
        lines += rowTexts(model, index, indent + QLatin1String("  "));
    }
    return lines;
}

// The outline gives out a plain QWidget; the cast yields null if that is not a combo box, and
// callers use the result without a check.
QComboBox *comboOf(const CppEditorOutline &outline)
{
    return qobject_cast<QComboBox *>(outline.widget());
}

// Reaches a timer that the outline keeps to itself through its object name. The result is null if
// no child timer has that name, which is why the tests verify it before use.
QTimer *timerOf(const CppEditorOutline &outline, const char *name)
{
    return outline.findChild<QTimer *>(QLatin1String(name));
}

// These must stay equal to the object names the outline gives its two timers, or timerOf() finds
// nothing.
const char updateTimer[] = "CppEditorOutline::m_updateTimer";
const char updateIndexTimer[] = "CppEditorOutline::m_updateIndexTimer";

} // namespace

class tst_EditorOutline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void indexForCursor_data();
    void indexForCursor();
    void generatedRowsHidden_data();
    void generatedRowsHidden();
    void rebuildWaitsForTimerAndParse();
    void indexWaitsForCurrentParse();
    void toolTipShowsNamesAsWritten();
    void sorting();
    void sortedByShownTexts();
    void pick_data();
    void pick();

private:
    void setStoredSorting(bool sorted);

    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    // Holds the settings file, so the tests neither read nor change the settings of the user who
    // runs them.
    QTemporaryDir m_dir;
    std::unique_ptr<TextEditor::TextEditorSettings> m_textEditorSettings;
    std::unique_ptr<CppTools::CppToolsSettings> m_cppToolsSettings;
};

void tst_EditorOutline::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Set before the managers are made, since a variable reaches just the code that reads it
    // afterwards.
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    // The settings file is in place before the two settings objects below are made.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_textEditorSettings = std::make_unique<TextEditor::TextEditorSettings>();
    m_cppToolsSettings = std::make_unique<CppTools::CppToolsSettings>();
}

void tst_EditorOutline::cleanupTestCase()
{
    // Drops the last published parse first, then takes the objects down in the reverse of the
    // order in which initTestCase() made them.
    TestLib::setGlobalSnapshot(CPlusPlus::Snapshot());
    m_cppToolsSettings.reset();
    m_textEditorSettings.reset();
    ExtensionSystem::PluginManager::setSettings(nullptr);
    m_pluginManager.reset();
}

void tst_EditorOutline::init()
{
    setStoredSorting(false);
    // The snippets share one file name, so a parse left by an earlier test would count as one for
    // the next editor. rebuildWaitsForTimerAndParse() needs to start with no parse at all.
    TestLib::setGlobalSnapshot(CPlusPlus::Snapshot());
}

void tst_EditorOutline::setStoredSorting(bool sorted)
{
    // Keeps the change silent, so it sets a starting state without telling listeners. The blocker
    // ends with this function, and later writes to the setting are signalled as usual.
    const QSignalBlocker blocker(m_cppToolsSettings.get());
    m_cppToolsSettings->setSortedEditorDocumentOutline(sorted);
}

// The symbol the cursor is in: the deepest one starting at or before it, the
// last such sibling at each level, on the unfiltered model.
void tst_EditorOutline::indexForCursor_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("path");

    QTest::newRow("above the first symbol") << QByteArray("// head\n@\nint a;\n") << "";
    QTest::newRow("empty document") << QByteArray("@") << "";
    QTest::newRow("on the class line") << QByteArray("class A@ {\n    void f();\n};\n") << "A";
    QTest::newRow("inside a method body")
            << QByteArray("struct A {\n    int m;\n    void f()\n    {\n        @int x = 0;\n"
                          "    }\n    int n;\n};\n")
            << "A/f";
    // Both functions start on the cursor's line, and the later one wins; h on the next line is
    // already past the cursor.
    QTest::newRow("later of two on one line")
            << QByteArray("void f() {} void g() {}@\nvoid h();\n") << "g";
    QTest::newRow("last sibling before the line")
            << QByteArray("int a;\nint b;\n@\nint c;\n") << "b";
    QTest::newRow("nested namespaces")
            << QByteArray("namespace N {\nint w;\nnamespace M {\nint x;\n@int y;\n}\n}\nint z;\n")
            << "N/M/y";
    // This row and the next differ in the cursor's column alone, so comparing lines would not be
    // enough to tell x from y.
    QTest::newRow("first of two fields on one line")
            << QByteArray("struct Point { int @x; int y; };\n") << "Point/x";
    QTest::newRow("second of two fields on one line")
            << QByteArray("struct Point { int x; int @y; };\n") << "Point/y";
    QTest::newRow("first of two declarators")
            << QByteArray("int @a, b;\n") << "a";
    QTest::newRow("second of two declarators")
            << QByteArray("int a, b@;\n") << "b";
    // x shares the line but starts after the cursor, so the search stops at the struct.
    QTest::newRow("class line before the members")
            << QByteArray("struct Point {@ int x; int y; };\n") << "Point";
    // The cursor stands before the name, yet Point is expected: the text that leads up to the
    // first symbol of a line counts as part of that symbol.
    QTest::newRow("before the name on the class line")
            << QByteArray("@struct Point { int x; int y; };\n") << "Point";
    QTest::newRow("lead of a member line")
            << QByteArray("struct A {\n    int m;\n@    int n, o;\n};\n") << "A/n";
    QTest::newRow("generated symbol")
            << QByteArray("#define DECL int x;\nint y;\nDECL\n\n@\n") << "x";
}

void tst_EditorOutline::indexForCursor()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, path);

    const CppSnippet snippet = snippetOf(code);
    const auto editor = editorOn(snippet);
    auto outline = new CppEditorOutline(editor.get());
    outline->model()->rebuild(snippet.document());
    // Attached after the rebuild, so the one signal counted below comes from the first
    // modelIndex() call. That call computes the index and announces it; the second returns the
    // kept one without a further signal.
    QSignalSpy changed(outline, &CppEditorOutline::modelIndexChanged);

    const QModelIndex index = outline->modelIndex();
    QCOMPARE(pathOf(*outline->model(), index), path);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QModelIndex>(), index);
    // Kept until the next recomputation.
    QCOMPARE(outline->modelIndex(), index);
    QCOMPARE(changed.count(), 1);
}

void tst_EditorOutline::generatedRowsHidden_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QStringList>("shown");

    // DECL yields a single generated symbol, TYPE one with a child. The rows below use them at the
    // top level, inside a written struct, and to see that hiding T takes its member along instead
    // of moving it up.
    const QByteArray macro = "#define DECL int m;\n#define TYPE struct T { int in; };\n";
    QTest::newRow("global")
            << QByteArray(macro + "DECL\nint y;\n")
            << QStringList{"<Select Symbol>", "y: int"};
    QTest::newRow("member")
            << QByteArray(macro + "struct S {\n    DECL\n    int k;\n};\n")
            << QStringList{"<Select Symbol>", "S", "  k: int"};
    QTest::newRow("with its children")
            << QByteArray(macro + "TYPE\nint z;\n")
            << QStringList{"<Select Symbol>", "z: int"};
}

void tst_EditorOutline::generatedRowsHidden()
{
    QFETCH(QByteArray, code);
    QFETCH(QStringList, shown);

    const CppSnippet snippet = snippetOf(code);
    // A snippet that failed to parse could lack the hidden rows for the wrong reason, so the test
    // stops here if there are diagnostics.
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    const auto editor = editorOn(snippet);
    auto outline = new CppEditorOutline(editor.get());
    outline->model()->rebuild(snippet.document());
    QCOMPARE(rowTexts(*comboOf(*outline)->model()), shown);
}

// Nothing happens before the timer; a missing parse is not retried; a stale
// one is retried until the parse of the current text arrives.
void tst_EditorOutline::rebuildWaitsForTimerAndParse()
{
    const CppSnippet snippet = snippetOf("int a;\nstruct S {\n    void f();@\n};\n");
    const auto editor = editorOn(snippet);
    auto outline = new CppEditorOutline(editor.get());
    QTimer *timer = timerOf(*outline, updateTimer);
    QVERIFY(timer);
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 500);
    QSignalSpy timeouts(timer, &QTimer::timeout);
    QSignalSpy changed(outline, &CppEditorOutline::modelIndexChanged);

    // First stage: init() left the global snapshot empty, so the timer fires once, finds no parse
    // and stays off, and the model still has no document.
    outline->update();
    QVERIFY(timer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, waitMs);
    QVERIFY(!timer->isActive());
    QVERIFY(!outline->model()->document());

    // Second stage: a parse exists, but for another revision. The timer is off by now, so update()
    // has to start it again; from then on it restarts itself.
    publish(snippet, *editor, 1);
    outline->update();
    // Retried every interval: another run may come before the check.
    QTRY_VERIFY_WITH_TIMEOUT(timeouts.count() >= 2, waitMs);
    QVERIFY(timer->isActive());
    QVERIFY(!outline->model()->document());
    QCOMPARE(changed.count(), 0);

    // Third stage: the parse now matches the editor's revision. There is no update() here, because
    // the running retry has to pick it up by itself.
    publish(snippet, *editor);
    QTRY_VERIFY_WITH_TIMEOUT(outline->model()->document(), waitMs);
    QCOMPARE(outline->model()->document(), snippet.document());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(pathOf(*outline->model(), outline->modelIndex()), QString("S/f"));
    QCOMPARE(comboOf(*outline)->currentText(), QString("f(): void"));
    QCOMPARE(QTextDocumentFragment::fromHtml(comboOf(*outline)->toolTip()).toPlainText(),
             QString("f(): void"));
}

// A symbol's text may look like markup ("V<b>"): the tool tip shows it as
// written.
void tst_EditorOutline::toolTipShowsNamesAsWritten()
{
    const CppSnippet snippet = snippetOf(
                "template <class T> struct V {};\nstruct b {};\nvoid f(V<b> v);@\n");
    const auto editor = editorOn(snippet);
    auto outline = new CppEditorOutline(editor.get());
    publish(snippet, *editor);
    outline->update();
    QTRY_VERIFY_WITH_TIMEOUT(outline->model()->document(), waitMs);
    const QString shown = comboOf(*outline)->currentText();
    // Makes sure the text really contains something like a tag; without it the comparison below
    // would prove nothing about escaping.
    QVERIFY2(shown.contains("V<b>"), qPrintable(shown));
    const QString toolTip = comboOf(*outline)->toolTip();
    // The tool tip has to be recognised as rich text, or its escaped characters would be displayed
    // as they are, such as "&lt;". Read as HTML, an unescaped "<b>" would vanish as a bold tag and
    // leave a text that differs from the combo box's.
    QVERIFY(Qt::mightBeRichText(toolTip));
    QCOMPARE(QTextDocumentFragment::fromHtml(toolTip).toPlainText(), shown);
}

// After an edit the index waits for a model built from the edited text.
void tst_EditorOutline::indexWaitsForCurrentParse()
{
    const CppSnippet before = snippetOf("int a;\n@\nint b;\n");
    const auto editor = editorOn(before);
    auto outline = new CppEditorOutline(editor.get());
    publish(before, *editor);
    outline->update();
    QTRY_VERIFY_WITH_TIMEOUT(outline->model()->document(), waitMs);
    QCOMPARE(pathOf(*outline->model(), outline->modelIndex()), QString("a"));

    QTimer *timer = timerOf(*outline, updateIndexTimer);
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 500);
    // The spies start after the first index has been computed, so they count what happens because
    // of the edit.
    QSignalSpy timeouts(timer, &QTimer::timeout);
    QSignalSpy changed(outline, &CppEditorOutline::modelIndexChanged);
    editor->moveCursor(QTextCursor::End);
    // The insertion raises the document's revision, which leaves the model one parse behind the
    // text. The cursor ends up behind the new line, where c will be the last symbol before it.
    editor->insertPlainText("int c;\n");
    outline->updateIndex();
    QTRY_VERIFY_WITH_TIMEOUT(timeouts.count() >= 1, waitMs);
    // The timer has fired and is running again: it found the model out of date and put the index
    // off, without a signal.
    QVERIFY(timer->isActive());
    QCOMPARE(changed.count(), 0);

    // source() is the text without the marker, the same text the editor was filled with, so adding
    // the inserted line gives the editor's present contents. Publishing then stamps the parse with
    // the revision after the edit.
    const CppSnippet after = snippetOf(before.source() + "int c;\n");
    publish(after, *editor);
    outline->update();
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, waitMs);
    QCOMPARE(pathOf(*outline->model(), outline->modelIndex()), QString("c"));
    QVERIFY(!timer->isActive());
}

void tst_EditorOutline::sorting()
{
    setStoredSorting(true);
    const CppSnippet snippet = snippetOf("int alpha;\nint gamma;\nint Beta;@\n");
    const auto editor = editorOn(snippet);
    // A temporary outline, gone at the end of the statement, shows that the stored flag is read on
    // construction.
    QVERIFY(CppEditorOutline(editor.get()).isSorted());

    setStoredSorting(false);
    auto outline = new CppEditorOutline(editor.get());
    QVERIFY(!outline->isSorted());
    QComboBox *combo = comboOf(*outline);
    QCOMPARE(combo->actions().size(), 1);
    QAction *sortAction = combo->actions().first();
    QCOMPARE(sortAction->text(), QString("Sort Alphabetically"));
    QVERIFY(!sortAction->isChecked());
    publish(snippet, *editor);
    outline->update();
    QTRY_VERIFY_WITH_TIMEOUT(outline->model()->document(), waitMs);
    QCOMPARE(rowTexts(*combo->model()),
             QStringList({"<Select Symbol>", "alpha: int", "gamma: int", "Beta: int"}));

    QSignalSpy written(m_cppToolsSettings.get(),
                       &CppTools::CppToolsSettings::editorDocumentOutlineSortingChanged);
    outline->setSorted(true);
    QVERIFY(outline->isSorted());
    QVERIFY(sortAction->isChecked());
    // Upper and lower case compare alike, so Beta lands between alpha and gamma; by character code
    // it would come first. The prompt row takes no part in the sorting and stays on top.
    QCOMPARE(rowTexts(*combo->model()),
             QStringList({"<Select Symbol>", "alpha: int", "Beta: int", "gamma: int"}));
    // The cursor is in Beta, and the selection follows that symbol from row 3 to row 2.
    QCOMPARE(combo->currentText(), QString("Beta: int"));
    outline->setSorted(true);
    QCOMPARE(written.count(), 0);

    // The action only writes the setting; the editor relays it back.
    sortAction->trigger();
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.first().first().toBool(), false);
    QVERIFY(!m_cppToolsSettings->sortedEditorDocumentOutline());
    QVERIFY(outline->isSorted());
    outline->setSorted(false);
    QCOMPARE(rowTexts(*combo->model()).at(3), QString("Beta: int"));
    QCOMPARE(written.count(), 1);

    // A rebuild sorts by the new document's texts.
    outline->setSorted(true);
    // The source order is zeta, Gamma, beta, so the expected list, with Gamma between the other
    // two, cannot come from unsorted rows or from comparing character codes.
    const CppSnippet renamed = snippetOf("int zeta;\nint Gamma;\nint beta;\n");
    outline->model()->rebuild(renamed.document());
    QCOMPARE(rowTexts(*combo->model()),
             QStringList({"<Select Symbol>", "beta: int", "Gamma: int", "zeta: int"}));
}

// Names that are prefixes of others, overloads, templates and case
// variants sort as their shown texts do, at every level.
void tst_EditorOutline::sortedByShownTexts()
{
    // By name, a comes before a0. By shown text "a0: int" comes before "a: int", since '0' has a
    // lower code than ':'. Widget1 and Widget10 have no such ending, and there the shorter one is
    // first.
    const CppSnippet snippet = snippetOf(
        "int a0;\nint a;\nvoid f(int);\nvoid f(char);\nint F;\nstruct ab {};\nstruct AB {};\n"
        "template <class T> struct W { int w0; void w(); int w; };\nint W0;\n"
        "class Widget10 {};\nclass Widget1 {};\nnamespace { int x; }\nint x_;\n");
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    const auto editor = editorOn(snippet);
    auto outline = new CppEditorOutline(editor.get());
    outline->setSorted(true);
    outline->model()->rebuild(snippet.document());
    const QAbstractItemModel &proxy = *comboOf(*outline)->model();
    // match() compares the beginning of the text by default, so whatever follows "W<T>" does not
    // matter. value(0) turns an empty result into an invalid index for the check below.
    const QModelIndex templ = proxy.match(proxy.index(0, 0), Qt::DisplayRole, "W<T>").value(0);
    QVERIFY(templ.isValid());
    for (const QModelIndex &parent : {QModelIndex(), templ}) {
        QStringList texts;
        for (int row = 0; row < proxy.rowCount(parent); ++row)
            texts.append(proxy.index(row, 0, parent).data().toString());
        // The expected order is made from the shown texts themselves. The sort is stable, so texts
        // that differ in case alone, such as those of ab and AB, keep the order the model gave
        // them, and the test asks for neither order.
        QStringList expected = texts;
        std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(texts, expected);
    }
    // Guards against a pass on missing rows: the prompt and 13 top-level symbols, with x counted
    // below its namespace, and then the three members of W.
    QCOMPARE(proxy.rowCount(), 14);
    QCOMPARE(proxy.rowCount(templ), 3);
}

void tst_EditorOutline::pick_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("activated");

    // The cursor starts on line 1.
    QTest::newRow("member") << QList<int>{2, 0} << 4 << 9 << true;
    QTest::newRow("prompt row") << QList<int>{0} << 1 << 0 << false;
}

// A pick moves the cursor to the symbol in this editor.
void tst_EditorOutline::pick()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(bool, activated);

    const CppSnippet snippet = snippetOf("@int a;\n\nstruct S {\n    void f();\n};\n");
    const auto editor = editorOn(snippet);
    auto outline = new CppEditorOutline(editor.get());
    outline->model()->rebuild(snippet.document());
    QComboBox *combo = comboOf(*outline);
    QModelIndex index;
    // Walks down one level per number: the index found so far is the parent for the next row.
    for (int row : rows)
        index = combo->model()->index(row, 0, index);
    QSignalSpy activations(editor.get(), &TextEditorWidget::activateEditor);

    // The selection comes before the signal, as in a real pick. The signal carries a top-level row
    // number, 2 for S, and cannot name a member; the cursor can reach f just because the view's
    // current index says which row was meant.
    combo->view()->setCurrentIndex(index);
    emit combo->activated(rows.first());
    int cursorLine = 0;
    int cursorColumn = 0;
    editor->convertPosition(editor->position(), &cursorLine, &cursorColumn);
    QCOMPARE(cursorLine, line);
    QCOMPARE(cursorColumn, column);
    QCOMPARE(activations.count(), activated ? 1 : 0);
}

QTEST_MAIN(tst_EditorOutline)

#include "tst_editoroutline.moc"
