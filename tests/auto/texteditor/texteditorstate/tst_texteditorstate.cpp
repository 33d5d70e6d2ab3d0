/*
 * Checks what a TextEditorWidget remembers and shows about its document: saved view state, folds,
 * cursor positions, tool bar labels, encoding errors, the highlighter info bar and the navigation
 * history. The environment, the editor factory and the highlighter settings are set up once, while
 * each test function and data row gets a new document and widget. Most tests go through bind,
 * which fills and shows them; those about encodings and highlighting open real files from a
 * temporary directory, and the history tests open an editor through EditorManager. Where a modal
 * dialog is expected, its handler is installed before the call that opens it.
 */
#include <texteditor/basetexteditor.h>
#include <texteditor/codecselector.h>
#include <texteditor/displaysettings.h>
#include <texteditor/generichighlighter/manager.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <core/icore.h>
#include <core/infobar.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/linecolumnlabel.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/modalbox.h>
#include <testlib/shownplaintext.h>
#include <testlib/texteditorfactory.h>

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTextCodec>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextEditor;
using TextEditor::Internal::Manager;

namespace {

// Six lines; lines 1 and 4 open regions that can fold.
const char foldableText[] = "a {\n  b\n  c\n}\nd {\n  e\n}";

// Gives blocks 0 to 6 fixed indents, so folding works without a highlighter. A block can fold when
// the next one is indented deeper, here blocks 0 and 4. The closing braces have indent 0 and stay
// visible: folding block 0 hides blocks 1 and 2. In a longer text the blocks after the seventh are
// left as they are.
void setFoldingIndents(QTextDocument *doc)
{
    const QList<int> indents{0, 1, 1, 0, 0, 1, 0};
    QTextBlock block = doc->firstBlock();
    for (int indent : indents) {
        TextDocumentLayout::setFoldingIndent(block, indent);
        block = block.next();
    }
}

QList<int> foldedBlocks(QTextDocument *doc)
{
    QList<int> result;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        // Collects the zero-based numbers of the blocks that carry the fold mark, not of the lines
        // hidden below them.
        if (TextDocumentLayout::isFolded(block))
            result.append(block.blockNumber());
    }
    return result;
}

QList<int> savedFolds(const QByteArray &state)
{
    QDataStream stream(state);
    qint32 skipped = 0;
    // Steps over version, vertical and horizontal scroll value, line and column, 20 bytes in all.
    // The fold list follows as a count and its numbers, which is how QDataStream reads a QList.
    for (int i = 0; i < 5; ++i)
        stream >> skipped;
    QList<int> folds;
    stream >> folds;
    return folds;
}

QByteArray stateWithFolds(quint32 count, const QList<qint32> &numbers)
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream << qint32(1) << qint32(0) << qint32(0) << qint32(3) << qint32(1) << count;
    for (qint32 n : numbers)
        stream << n;
    return state;
}

QList<Utils::LineColumnLabel *> toolBarLabels(TextEditorWidget *widget)
{
    // The line and column label comes first and the encoding label second; tests index the result
    // by that order. Callers write ::toolBarLabels, because inside the class the test slot of the
    // same name hides this function.
    return widget->toolBar()->findChildren<Utils::LineColumnLabel *>();
}

bool hasInfo(TextDocument *document, const char *id)
{
    return document->infoBar()->containsInfo(Core::Id(id));
}

} // namespace

// Test data columns are stored as QVariant, so the function type used by
// savedFoldsFollowEdits_data has to be known to the meta-type system.
Q_DECLARE_METATYPE(std::function<void(QTextDocument *)>)

class tst_TextEditorState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void saveStateBytes_data();
    void saveStateBytes();
    void restoreRoundTripsFolds();
    void savedFoldsFollowEdits_data();
    void savedFoldsFollowEdits();
    void restoreSkipsBadFoldNumbers_data();
    void restoreSkipsBadFoldNumbers();
    void restoreVersionZeroFoldsNothing();
    void gotoLineSkipsSpaceSeparators_data();
    void gotoLineSkipsSpaceSeparators();
    void columnCountsCharacters_data();
    void columnCountsCharacters();
    void toolBarLabels();
    void lineColumnLabelIsVisual();
    void expandingWidgetTakesTheStretch();
    void decodingErrorReloadsWithEncoding();
    void failedReloadShowsFileError_data();
    void failedReloadShowsFileError();
    void decodingErrorNamesShowAsText();
    void saveWithEncodingWritesConfirmedLoss();
    void syntaxInfoBar_data();
    void syntaxInfoBar();
    void highlightsAfterRegistration();
    void restoreRecordsNoHistory();
    void jumpsAndEditsEnterHistory();
    void cursorPlacedInFoldUnfoldsIt();
    void stateWithoutFoldsFoldsLeadingComment_data();
    void stateWithoutFoldsFoldsLeadingComment();
    void positionKinds_data();
    void positionKinds();
    void lineKindsFollowVisualLines();
    void gotoLineCentresOnRequest();

private:
    void bind(const QString &text);
    // Opens a Latin-1 file as UTF-8 so that it cannot be decoded.
    QString openUndecodable(const QString &name = QLatin1String("latin1.txt"));
    QString writeFile(const QString &name, const QByteArray &contents);

    TestLib::FakeEditorEnvironment m_environment;
    // The pool gets the address of this member, so cleanupTestCase has to take it out again before
    // the test object is destroyed.
    TestLib::TextEditorFactory m_textFactory{"Test.TextEditor", {"text/plain"}};
    // One directory for all tests. A file name used again is simply overwritten, as writeFile
    // truncates what is there.
    QTemporaryDir m_dir;
    TextDocumentPtr m_document;
    std::unique_ptr<TextEditorWidget> m_widget;
};

void tst_TextEditorState::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath("user")));
    QVERIFY(m_environment.setUp("application/x-fake", "*.fake"));
    ExtensionSystem::PluginManager::addObject(&m_textFactory);
    QSettings *settings = ExtensionSystem::PluginManager::settings();
    // The user folder stays empty and the fallback is the folder under the resource path, so the
    // definitions do not depend on what is installed on the machine.
    settings->setValue("TextHighlighterSettings/UserDefinitionFilesPath", m_dir.filePath("user"));
    settings->setValue("TextHighlighterSettings/FallbackDefinitionFilesPath",
                       Core::ICore::resourcePath() + "/generic-highlighter");
    settings->setValue("TextHighlighterSettings/UseFallbackLocation", true);
}

void tst_TextEditorState::cleanupTestCase()
{
    // Editors still open, such as the one from restoreRecordsNoHistory, go first, then the
    // factory, and last the environment they run in.
    Core::EditorManager::closeAllEditors(false);
    ExtensionSystem::PluginManager::removeObject(&m_textFactory);
    m_environment.tearDown();
}

void tst_TextEditorState::init()
{
    m_document.reset(new TextDocument);
    m_widget.reset(new TextEditorWidget);
}

void tst_TextEditorState::cleanup()
{
    // The widget goes before the test gives up its own reference to the document that the widget
    // shows.
    m_widget.reset();
    m_document.reset();
}

void tst_TextEditorState::bind(const QString &text)
{
    // The text has to be set before the indents, which belong to the blocks: setPlainText replaces
    // all blocks and their data with them.
    m_document->setPlainText(text);
    setFoldingIndents(m_document->document());
    m_widget->setTextDocument(m_document);
    m_widget->resize(400, 300);
    m_widget->show();
    // Tests on scrolling and wrapping need real geometry, so the widget has a fixed size and the
    // helper waits until its window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

QString tst_TextEditorState::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A file that cannot be opened and a short write both give an empty path, which callers check
    // before they go on.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

// Pins the byte format, so that states stored earlier stay readable. Every number takes four
// bytes, high byte first; the line counts from 1 and the column from 0. Two folds give a count of
// 2 followed by blocks 0 and 4, 32 bytes in all against 24 without folds.
void tst_TextEditorState::saveStateBytes_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("folds");
    QTest::addColumn<QByteArray>("hex");

    // version, vertical, horizontal, line, column, fold count, folds
    QTest::newRow("no-folds") << 3 << 1 << QList<int>{}
        << QByteArray("00000001" "00000000" "00000000" "00000003" "00000001" "00000000");
    QTest::newRow("two-folds") << 7 << 0 << QList<int>{0, 4}
        << QByteArray("00000001" "00000000" "00000000" "00000007" "00000000" "00000002"
                      "00000000" "00000004");
}

void tst_TextEditorState::saveStateBytes()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QList<int>, folds);
    QFETCH(QByteArray, hex);

    bind(foldableText);
    QTextDocument *doc = m_widget->document();
    for (int n : folds)
        TextDocumentLayout::doFoldOrUnfold(doc->findBlockByNumber(n), false);
    QTextCursor cursor(doc->findBlockByNumber(line - 1));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    m_widget->setTextCursor(cursor);
    QCOMPARE(m_widget->saveState().toHex(), hex);
}

void tst_TextEditorState::restoreRoundTripsFolds()
{
    bind(foldableText);
    QTextDocument *doc = m_widget->document();
    TextDocumentLayout::doFoldOrUnfold(doc->findBlockByNumber(4), false);
    m_widget->gotoLine(2, 1);
    const QByteArray state = m_widget->saveState();

    TextDocumentPtr other(new TextDocument);
    other->setPlainText(foldableText);
    // The indents must be there before the state is restored, since they decide which lines a fold
    // hides.
    setFoldingIndents(other->document());
    TextEditorWidget restored;
    restored.setTextDocument(other);
    QVERIFY(restored.restoreState(state));
    QCOMPARE(foldedBlocks(restored.document()), QList<int>{4});
    QVERIFY(!restored.document()->findBlockByNumber(5).isVisible());
    QCOMPARE(restored.textCursor().blockNumber(), 1);
    QCOMPARE(restored.textCursor().positionInBlock(), 1);
    // Saving again must give the same bytes, so the scroll values and the fold list survive as
    // well as the cursor.
    QCOMPARE(restored.saveState(), state);
}

using Edit = std::function<void(QTextDocument *)>;

void tst_TextEditorState::savedFoldsFollowEdits_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QList<int>>("folded");

    const auto cursorAt = [](QTextDocument *doc, int line, int column = 0) {
        QTextCursor cursor(doc->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        return cursor;
    };
    // The selection runs to the start of the next block and so includes the line break; otherwise
    // an empty line would remain. The last line has no next block and cannot be removed this way.
    const auto removeLine = [cursorAt](QTextDocument *doc, int line) {
        QTextCursor cursor = cursorAt(doc, line);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    };
    const auto unfold = [](QTextDocument *doc, int line) {
        TextDocumentLayout::doFoldOrUnfold(doc->findBlockByNumber(line), true);
    };

    // Lines 0 and 4 are folded before the edit.
    QTest::newRow("nothing") << Edit([](QTextDocument *) {}) << QList<int>{0, 4};
    QTest::newRow("lines pasted above") << Edit([cursorAt](QTextDocument *doc) {
        cursorAt(doc, 3).insertText("x\ny\n");
    }) << QList<int>{0, 6};
    QTest::newRow("line split above") << Edit([cursorAt](QTextDocument *doc) {
        cursorAt(doc, 3, 1).insertText("\n");
    }) << QList<int>{0, 5};
    QTest::newRow("hidden line removed") << Edit([removeLine](QTextDocument *doc) {
        removeLine(doc, 1);
    }) << QList<int>{0, 3};
    QTest::newRow("line above removed") << Edit([removeLine](QTextDocument *doc) {
        removeLine(doc, 3);
    }) << QList<int>{0, 3};
    // The fold moves from 4 to 3 and back to 4, so undo must neither lose nor double it.
    QTest::newRow("removal undone") << Edit([removeLine](QTextDocument *doc) {
        removeLine(doc, 3);
        doc->undo();
    }) << QList<int>{0, 4};
    QTest::newRow("unfolded") << Edit([unfold](QTextDocument *doc) { unfold(doc, 0); })
                              << QList<int>{4};
    QTest::newRow("all unfolded") << Edit([unfold](QTextDocument *doc) {
        unfold(doc, 4);
        unfold(doc, 0);
    }) << QList<int>{};
    // New text means new blocks. The indents are set again, so folding is possible, yet no earlier
    // fold may come back.
    QTest::newRow("text replaced") << Edit([](QTextDocument *doc) {
        doc->setPlainText(foldableText);
        setFoldingIndents(doc);
    }) << QList<int>{};
}

// The saved state names the folded blocks however the text moved them.
void tst_TextEditorState::savedFoldsFollowEdits()
{
    QFETCH(Edit, edit);
    QFETCH(QList<int>, folded);

    bind(foldableText);
    QTextDocument *doc = m_widget->document();
    TextDocumentLayout::doFoldOrUnfold(doc->findBlockByNumber(0), false);
    TextDocumentLayout::doFoldOrUnfold(doc->findBlockByNumber(4), false);
    edit(doc);
    // The marks in the document are checked before the saved list, so a failure tells whether the
    // edit or the saving went wrong.
    QCOMPARE(foldedBlocks(doc), folded);
    const QByteArray state = m_widget->saveState();
    QCOMPARE(savedFolds(state), folded);

    TextDocumentPtr other(new TextDocument);
    other->setPlainText(doc->toPlainText());
    // After an edit the fixed indent list no longer fits, so the indents are copied block by
    // block. Both documents hold the same text, which keeps the two iterators in step.
    for (QTextBlock from = doc->firstBlock(), to = other->document()->firstBlock();
         from.isValid(); from = from.next(), to = to.next()) {
        TextDocumentLayout::setFoldingIndent(to, TextDocumentLayout::foldingIndent(from));
    }
    TextEditorWidget restored;
    restored.setTextDocument(other);
    QVERIFY(restored.restoreState(state));
    QCOMPARE(foldedBlocks(restored.document()), folded);
}

void tst_TextEditorState::restoreSkipsBadFoldNumbers_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QList<int>>("folded");

    // A count that would reserve memory for 2^31 numbers, with none following.
    QTest::newRow("count-2^31") << stateWithFolds(0x80000000u, {}) << QList<int>{};
    // The count promises far more than the data holds. The one number present is still used, and
    // reading ends with the data.
    QTest::newRow("count-2^31-with-data") << stateWithFolds(0x80000000u, {4}) << QList<int>{4};
    QTest::newRow("negative-not-block-0") << stateWithFolds(1, {-1}) << QList<int>{};
    // The text has blocks 0 to 6, so 99 is skipped, and the valid 4 after it still folds.
    QTest::newRow("out-of-range") << stateWithFolds(2, {99, 4}) << QList<int>{4};
    // Two bytes are half a number and must not be read as block 0. The length is passed because
    // the literal consists of zero bytes.
    QTest::newRow("truncated-number") << stateWithFolds(1, {}).append("\0\0", 2) << QList<int>{};
}

void tst_TextEditorState::restoreSkipsBadFoldNumbers()
{
    QFETCH(QByteArray, state);
    QFETCH(QList<int>, folded);

    bind(foldableText);
    // Bad fold numbers do not make the whole state fail: restoreState reports success and the
    // cursor is restored too.
    QVERIFY(m_widget->restoreState(state));
    QCOMPARE(foldedBlocks(m_widget->document()), folded);
    QCOMPARE(m_widget->textCursor().blockNumber(), 2);
    QCOMPARE(m_widget->textCursor().positionInBlock(), 1);
}

void tst_TextEditorState::restoreVersionZeroFoldsNothing()
{
    bind(foldableText);
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    // An old state without the fold list; what follows is not a list.
    stream << qint32(0) << qint32(0) << qint32(0) << qint32(5) << qint32(0) << quint32(1)
           << qint32(0);
    QVERIFY(m_widget->restoreState(state));
    // Read as a list, the trailing 1 and 0 would fold block 0, so the empty result shows that they
    // were ignored.
    QCOMPARE(foldedBlocks(m_widget->document()), QList<int>{});
    QCOMPARE(m_widget->textCursor().blockNumber(), 4);
}

void tst_TextEditorState::gotoLineSkipsSpaceSeparators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expectedBlock");
    QTest::addColumn<int>("expectedColumn");

    // Column 0 asks for the first character that is no space separator. Two spaces, a no-break
    // space and an em space are skipped, which gives 4.
    QTest::newRow("spaces-and-nbsp") << QString("x\n  \u00a0\u2003y") << 2 << 0 << 1 << 4;
    // A tab is not a space separator, so the cursor stops in front of it after one space.
    QTest::newRow("tab-stops") << QString("x\n \ty") << 2 << 0 << 1 << 1;
    // A line beyond the end leads to the last one, where the two leading spaces are skipped as
    // usual.
    QTest::newRow("beyond-last-line") << QString("x\n  y") << 40 << 0 << 1 << 2;
    // A column other than 0 is taken as it is, even inside the leading spaces.
    QTest::newRow("explicit-column") << QString("x\n  y") << 2 << 1 << 1 << 1;
}

void tst_TextEditorState::gotoLineSkipsSpaceSeparators()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, expectedBlock);
    QFETCH(int, expectedColumn);

    bind(text);
    m_widget->gotoLine(line, column);
    QCOMPARE(m_widget->textCursor().blockNumber(), expectedBlock);
    QCOMPARE(m_widget->textCursor().positionInBlock(), expectedColumn);
}

void tst_TextEditorState::columnCountsCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expectedBlock");
    QTest::addColumn<int>("expectedColumn");

    // gotoLine's column counts cursor steps: one over a surrogate pair or a
    // letter with its combining mark. The saved state counts UTF-16 units and
    // still comes back to the same place.
    QTest::newRow("after-surrogate-pair") << QString::fromUtf8("\xf0\x9f\x98\x80xy\nz") << 2
                                          << 0 << 3;
    // The letter and its mark are one step but two UTF-16 units, and x adds one more: two steps
    // end at position 3.
    QTest::newRow("after-combining-mark") << QString::fromUtf8("e\xcc\x81xy\nz") << 2 << 0 << 3;
    QTest::newRow("over-surrogate-pair") << QString::fromUtf8("x\xf0\x9f\x98\x80y\nz") << 2
                                         << 0 << 3;
    QTest::newRow("over-combining-mark") << QString::fromUtf8("xe\xcc\x81y\nz") << 2 << 0 << 3;
    // Steps run on over the line break: a, b, the break and c make four, which ends in block 1
    // after its first character.
    QTest::newRow("past-line-end") << QString("ab\ncd\nef") << 4 << 1 << 1;
    // With more steps than characters the cursor stays at the end of the document.
    QTest::newRow("past-document-end") << QString("ab\ncd") << 40 << 1 << 2;
}

void tst_TextEditorState::columnCountsCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, expectedBlock);
    QFETCH(int, expectedColumn);

    bind(text);
    m_widget->gotoLine(1, column);
    QCOMPARE(m_widget->textCursor().blockNumber(), expectedBlock);
    QCOMPARE(m_widget->textCursor().positionInBlock(), expectedColumn);

    // A state saved there puts the cursor back there.
    const QByteArray state = m_widget->saveState();
    // Moves the cursor away first; otherwise a restore that did nothing would pass.
    m_widget->gotoLine(1, 0);
    QVERIFY(m_widget->restoreState(state));
    QCOMPARE(m_widget->textCursor().blockNumber(), expectedBlock);
    QCOMPARE(m_widget->textCursor().positionInBlock(), expectedColumn);
}

void tst_TextEditorState::toolBarLabels()
{
    bind("ab\ncd");
    const QList<Utils::LineColumnLabel *> labels = ::toolBarLabels(m_widget.get());
    QCOMPARE(labels.size(), 2);
    // The label counts columns from 1, while gotoLine counts them from 0: gotoLine(2, 1) below
    // shows as Col: 2.
    QCOMPARE(labels.at(0)->text(), QString("Line: 1, Col: 1"));
    QCOMPARE(labels.at(0)->maxText(), QString("Line: 9999, Col: 999"));
    QCOMPARE(labels.at(1)->text(), QString("UTF-8"));

    m_widget->gotoLine(2, 1);
    QCOMPARE(labels.at(0)->text(), QString("Line: 2, Col: 2"));
}

void tst_TextEditorState::lineColumnLabelIsVisual()
{
    bind("\tab");
    TabSettings tabs = m_document->tabSettings();
    tabs.tabSize = 4;
    m_document->setTabSettings(tabs);
    m_widget->gotoLine(1, 2);
    // The tab fills columns 1 to 4 and the letter a column 5, so the cursor behind them stands in
    // column 6.
    QCOMPARE(::toolBarLabels(m_widget.get()).at(0)->text(), QString("Line: 1, Col: 6"));
    // The saved state counts the tab as one character.
    QCOMPARE(m_widget->saveState().mid(16, 4).toHex(), QByteArray("00000002"));
}

void tst_TextEditorState::expandingWidgetTakesTheStretch()
{
    bind("x");
    QToolBar *toolBar = m_widget->toolBar();
    // A plain QWidget has the Preferred size policy, so inserting it leaves the stretch widget in
    // place, now as the second item.
    auto fixed = new QWidget;
    m_widget->insertExtraToolBarWidget(TextEditorWidget::Left, fixed);
    QCOMPARE(toolBar->widgetForAction(toolBar->actions().first()), fixed);
    // A QPointer turns null when the widget is deleted, which is how the test notices that the
    // stretch is gone.
    QPointer<QWidget> stretch = toolBar->widgetForAction(toolBar->actions().at(1));
    QCOMPARE(stretch->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    auto expanding = new QWidget;
    expanding->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_widget->insertExtraToolBarWidget(TextEditorWidget::Right, expanding);
    // QTRY_VERIFY keeps the event loop running, so a deletion put off with deleteLater() counts as
    // well.
    QTRY_VERIFY(stretch.isNull());
    // Right of the new widget: only the two labels.
    const QList<QAction *> actions = toolBar->actions();
    QCOMPARE(toolBar->widgetForAction(actions.at(actions.size() - 3)), expanding);
}

QString tst_TextEditorState::openUndecodable(const QString &name)
{
    // In UTF-8 the byte e9 opens a sequence of three bytes, and a line break cannot continue it,
    // so decoding fails.
    const QString path = writeFile(name, "caf\xe9\n");
    m_document->setCodec(QTextCodec::codecForName("UTF-8"));
    // The widget is attached before the file is opened, so it is there when the decoding error is
    // reported. The open itself still counts as Opened; an empty path stands for a failure.
    m_widget->setTextDocument(m_document);
    QString error;
    if (m_document->open(&error, path, path) != Core::IDocument::OpenResult::Opened)
        return QString();
    return path;
}

namespace {

// Picks the encoding in the open encoding dialog and clicks the button.
void chooseEncoding(QDialog *dialog, const QString &codecName, const QString &button)
{
    auto list = dialog->findChild<QListWidget *>();
    for (int row = 0; list && row < list->count(); ++row) {
        // An entry may list more after the codec name. Matching the name with a space behind it,
        // or the whole text, keeps ISO-8859-1 from picking ISO-8859-15.
        if (list->item(row)->text().startsWith(codecName + ' ')
                || list->item(row)->text() == codecName) {
            list->setCurrentRow(row);
            break;
        }
    }
    // The button is looked up by its text, and a disabled one does not count.
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        if (b->text() == button && b->isEnabled()) {
            b->click();
            return;
        }
    }
    // Without a matching button the dialog is closed all the same, as the call that opened it
    // would otherwise not return.
    dialog->reject();
}

} // namespace

void tst_TextEditorState::decodingErrorReloadsWithEncoding()
{
    QVERIFY(!openUndecodable().isEmpty());
    QVERIFY(m_document->hasDecodingError());
    QVERIFY(m_widget->isReadOnly());
    // The list is a copy, so its callback can still be run after the reload below has worked on
    // the info bar.
    const QList<Core::InfoBarEntry> entries = m_document->infoBar()->entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().id(), Core::Id("TextEditor.SelectEncoding"));
    QCOMPARE(entries.first().infoText(),
             QString("<b>Error:</b> Could not decode \"latin1.txt\" with \"UTF-8\"-encoding. "
                     "Editing not possible."));
    QCOMPARE(entries.first().buttonText(), QString("Select Encoding"));
    // Read again with the codec that fails, the bar stays the one bar.
    QString error;
    QVERIFY(m_document->reload(&error, QTextCodec::codecForName("UTF-8")));
    QVERIFY(m_document->hasDecodingError());
    QCOMPARE(m_document->infoBar()->entries().size(), 1);

    // The callback below opens a modal dialog and returns when that is closed, so the handler has
    // to be waiting beforehand.
    TestLib::onNextModalDialog([](QDialog *dialog) {
        chooseEncoding(dialog, "ISO-8859-1", "Reload with Encoding");
    });
    entries.first().buttonCallback()();
    QCOMPARE(m_document->plainText(), QString::fromUtf8("caf\u00e9\n"));
    QVERIFY(!m_widget->isReadOnly());
    QVERIFY(!hasInfo(m_document.data(), "TextEditor.SelectEncoding"));
    QCOMPARE(::toolBarLabels(m_widget.get()).at(1)->text(), QString("ISO-8859-1"));
}

// A file name that looks like markup; the slash of "</b>" makes it a file in
// the folder "a<b>x<".
static const char markupName[] = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>.txt";

void tst_TextEditorState::failedReloadShowsFileError_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "latin1.txt";
    QTest::newRow("markup") << markupName;
}

void tst_TextEditorState::failedReloadShowsFileError()
{
    QFETCH(QString, name);
    // The markup name contains a slash, so its first part is a folder that must exist; for the
    // plain name the path is just the directory itself.
    QVERIFY(QDir(m_dir.path()).mkpath(QFileInfo(name).path()));
    const QString path = openUndecodable(name);
    QVERIFY(!path.isEmpty());
    // With the file gone, the dialog can still be used, but reading the file again fails.
    QVERIFY(QFile::remove(path));
    QSharedPointer<TestLib::ModalBoxSeen> box;
    TestLib::onNextModalDialog([&box](QDialog *dialog) {
        // Watching for the error box starts while the dialog is still up.
        box = TestLib::pressOnNextModalBox({"OK"});
        chooseEncoding(dialog, "ISO-8859-1", "Reload with Encoding");
    });
    m_widget->selectEncoding();
    QVERIFY(box);
    QVERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("File Error"));
    // The box text is turned into what a reader would see in its text format. The path must appear
    // literally, and the img part of the name must not become an image.
    const TestLib::ShownPlainText shown = TestLib::shownPlainText(box->text, box->textFormat);
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(path)), qPrintable(shown.text));
    QCOMPARE(shown.images, 0);
    // A failed reload leaves the earlier codec in place, not the one picked in the dialog.
    QCOMPARE(m_document->codec()->name(), QByteArray("UTF-8"));
}

// The encoding dialog asks about characters the codec loses; the save the
// user confirms there writes, and only that one.
void tst_TextEditorState::saveWithEncodingWritesConfirmedLoss()
{
    // The text is "café €" in UTF-8. Latin-1 has the accented letter but not the euro sign, so
    // exactly one character is lost.
    const QString path = writeFile("lossy.txt", "caf\xc3\xa9 \xe2\x82\xac\n");
    QVERIFY(!path.isEmpty());
    m_document->setCodec(QTextCodec::codecForName("UTF-8"));
    m_widget->setTextDocument(m_document);
    QString error;
    QCOMPARE(m_document->open(&error, path, path), Core::IDocument::OpenResult::Opened);
    TestLib::onNextModalDialog([](QDialog *dialog) {
        // The question about lost characters comes up while the button click is still being
        // handled, so its answer is prepared before the click.
        TestLib::pressOnNextModalBox({"Save"});
        chooseEncoding(dialog, "ISO-8859-1", "Save with Encoding");
    });
    m_widget->selectEncoding();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The accented letter becomes the single byte e9 and the euro sign a question mark.
    QCOMPARE(file.readAll(), QByteArray("caf\xe9 ?\n"));
    file.close();
    QCOMPARE(m_document->codec()->name(), QByteArray("ISO-8859-1"));
    QCOMPARE(::toolBarLabels(m_widget.get()).at(1)->text(), QString("ISO-8859-1"));

    // The next ordinary save of another unencodable character is refused again.
    m_document->document()->setPlainText(QString::fromUtf8("\xe2\x82\xac\n"));
    // The earlier consent does not carry over: the save fails, and the file keeps its former
    // contents.
    QVERIFY(!m_document->save(&error, path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("caf\xe9 ?\n"));
}

// The info bar shows rich text, the encoding dialog plain text: a file name
// that looks like markup shows as it is in both.
void tst_TextEditorState::decodingErrorNamesShowAsText()
{
    const QString name = markupName;
    // Only the part behind the last slash is shown, so the expected name begins with "b>&amp;" and
    // its entities must come out as written.
    const QString fileName = QFileInfo(name).fileName();
    QVERIFY(QDir(m_dir.path()).mkpath(QFileInfo(name).path()));
    const QString path = openUndecodable(name);
    QVERIFY(!path.isEmpty());

    QWidget host;
    auto layout = new QVBoxLayout(&host);
    // The info bar holds just the entries. A display with a layout is needed to turn them into the
    // label whose text is checked.
    Core::InfoBarDisplay display;
    display.setTarget(layout, 0);
    display.setInfoBar(m_document->infoBar());
    const QList<QLabel *> labels = host.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    TestLib::ShownPlainText shown = TestLib::shownPlainText(labels.first());
    QCOMPARE(shown.text, QString("Error: Could not decode \"%1\" with \"UTF-8\"-encoding. "
                                 "Editing not possible.").arg(fileName));
    QCOMPARE(shown.images, 0);

    // The dialog is built but not run, which is enough to read its label and needs no modal
    // handler.
    Internal::CodecSelector dialog(nullptr, m_document.data());
    shown = TestLib::shownPlainText(dialog.findChild<QLabel *>());
    QCOMPARE(shown.text, QString("Select encoding for \"%1\".\n"
                                 "The following encodings are likely to fit:").arg(fileName));
    QCOMPARE(shown.images, 0);
}

void tst_TextEditorState::syntaxInfoBar_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("suppressed");
    QTest::addColumn<bool>("shown");

    QTest::newRow("unknown-type") << "data.zzq" << false << true;
    QTest::newRow("ignored-pattern") << "LICENSE.zzq" << false << false;
    QTest::newRow("hidden-for-good") << "other.zzq" << true << false;
}

void tst_TextEditorState::syntaxInfoBar()
{
    QFETCH(QString, fileName);
    QFETCH(bool, suppressed);
    QFETCH(bool, shown);

    const QString path = writeFile(fileName, "some text\n");
    QVERIFY(!path.isEmpty());
    if (suppressed)
        Core::InfoBar::globallySuppressInfo("TextEditor.InfoSyntaxDefinition");
    // A failing check returns from the function early. The guard still lifts the suppression,
    // which would otherwise hide the bar from highlightsAfterRegistration.
    const auto unsuppress = qScopeGuard([] { Core::InfoBar::clearGloballySuppressed(); });
    m_widget->setTextDocument(m_document);
    // Set up before the file is opened, so the search for a definition takes place with the file
    // name known on opening.
    m_widget->setupGenericHighlighter();
    QString error;
    QCOMPARE(m_document->open(&error, path, path), Core::IDocument::OpenResult::Opened);
    QCOMPARE(hasInfo(m_document.data(), "TextEditor.InfoSyntaxDefinition"), shown);
}

// The first half needs a manager without registered definitions, or the info bar would not appear.
// Since the manager is shared by the whole run, no test before this one may register them.
void tst_TextEditorState::highlightsAfterRegistration()
{
    const QString path = writeFile("main.cpp", "int main() { return 0; }\n");
    QVERIFY(!path.isEmpty());
    m_widget->setTextDocument(m_document);
    m_widget->setupGenericHighlighter();
    QString error;
    QCOMPARE(m_document->open(&error, path, path), Core::IDocument::OpenResult::Opened);
    QVERIFY(hasInfo(m_document.data(), "TextEditor.InfoSyntaxDefinition"));
    const int marginWithoutFolding = m_widget->computeExtraAreaWidth();

    // The spy is in place before registration starts, so the signal cannot be missed; the wait
    // then allows up to 30 seconds.
    QSignalSpy registered(Manager::instance(), &Manager::highlightingFilesRegistered);
    Manager::instance()->registerHighlightingFiles();
    QVERIFY(registered.wait(30000));
    QVERIFY(!hasInfo(m_document.data(), "TextEditor.InfoSyntaxDefinition"));
    // The definition brings folding and its comment syntax.
    QVERIFY(m_widget->computeExtraAreaWidth() > marginWithoutFolding);
    // Without a selection this comments the current line, using the marker that came with the
    // definition.
    m_widget->unCommentSelection();
    QVERIFY2(m_document->plainText().startsWith("//"), qPrintable(m_document->plainText()));
    // Takes the comment marker out again, so the formats awaited below are those of the code
    // itself.
    m_widget->document()->undo();
    // Highlighting runs on the next event-loop turns.
    const QTextBlock first = m_widget->document()->firstBlock();
    QTRY_VERIFY(!TextDocumentLayout::formats(first).isEmpty());
}

void tst_TextEditorState::restoreRecordsNoHistory()
{
    QByteArray lines;
    for (int i = 1; i <= 60; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    const QString path = writeFile("history.txt", lines);
    QVERIFY(!path.isEmpty());
    // The history works on editors known to EditorManager, so this test opens a file there and
    // leaves m_widget unused.
    Core::EditorManager::openEditor(path);
    BaseTextEditor *editor = BaseTextEditor::currentTextEditor();
    QVERIFY(editor);
    TextEditorWidget *widget = editor->editorWidget();
    widget->gotoLine(30, 0);
    const QByteArray at30 = widget->saveState();

    widget->gotoLine(20, 0);
    // The next plain move records the jump target.
    widget->moveCursor(QTextCursor::Down);
    widget->gotoLine(10, 0);
    QVERIFY(widget->restoreState(at30));
    QCOMPARE(editor->currentLine(), 30);

    // Line 10 was left by the restore and is not in the history.
    Core::EditorManager::goBackInNavigationHistory();
    QCOMPARE(editor->currentLine(), 20);
}

// A jump target, a jump that moved nothing and an edit are each recorded by
// the next plain cursor move, at the place they left the cursor.
void tst_TextEditorState::jumpsAndEditsEnterHistory()
{
    QByteArray lines;
    for (int i = 1; i <= 60; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    const QString path = writeFile("jumps.txt", lines);
    QVERIFY(!path.isEmpty());
    Core::EditorManager::openEditor(path);
    BaseTextEditor *editor = BaseTextEditor::currentTextEditor();
    QVERIFY(editor);
    TextEditorWidget *widget = editor->editorWidget();
    // Goes back one step and returns the place as line:column, both counted from 1.
    const auto goBack = [editor] {
        Core::EditorManager::goBackInNavigationHistory();
        return QString("%1:%2").arg(editor->currentLine()).arg(editor->currentColumn());
    };

    widget->gotoLine(30, 0);
    widget->moveCursor(QTextCursor::Down);
    widget->gotoLine(0, 0);
    widget->moveCursor(QTextCursor::Down);
    widget->gotoLine(40, 0);
    QTest::keyClicks(widget, "x");
    widget->moveCursor(QTextCursor::Down);
    const QByteArray at50 = [widget] {
        widget->gotoLine(50, 0);
        return widget->saveState();
    }();
    widget->gotoLine(10, 0);
    QVERIFY(widget->restoreState(at50));
    widget->moveCursor(QTextCursor::Down);

    // The entries come back newest first: the restored 50:1, the edit at 40:2, the jump without
    // effect at 31:1 and the first jump at 30:1.
    QCOMPARE(goBack(), QString("50:1"));
    QCOMPARE(goBack(), QString("40:2"));
    QCOMPARE(goBack(), QString("31:1"));
    QCOMPARE(goBack(), QString("30:1"));
    Core::EditorManager::closeAllEditors(false);
}

void tst_TextEditorState::cursorPlacedInFoldUnfoldsIt()
{
    bind(foldableText);
    QTextDocument *doc = m_widget->document();
    TextDocumentLayout::doFoldOrUnfold(doc->firstBlock(), false);
    QVERIFY(!doc->findBlockByNumber(1).isVisible());
    QTextCursor cursor(doc->findBlockByNumber(1));
    // Setting a cursor in a hidden block must open the fold around it, since the cursor would
    // otherwise stand in text nobody can see.
    m_widget->setTextCursor(cursor);
    QVERIFY(doc->findBlockByNumber(1).isVisible());
    QCOMPARE(foldedBlocks(doc), QList<int>{});
}

void tst_TextEditorState::stateWithoutFoldsFoldsLeadingComment_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("autoFold");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QList<int>>("folded");

    QByteArray versionZero;
    QDataStream stream(&versionZero, QIODevice::WriteOnly);
    stream << qint32(0) << qint32(0) << qint32(0) << qint32(4) << qint32(0);

    // An empty state is reported as not restored, yet the leading comment is folded if the display
    // setting asks for it.
    QTest::newRow("empty") << QByteArray() << true << false << QList<int>{0};
    QTest::newRow("empty-auto-fold-off") << QByteArray() << false << false << QList<int>{};
    QTest::newRow("version-0") << versionZero << true << true << QList<int>{0};
    // An empty list in version 1 says that nothing was folded, and that choice wins over the
    // automatic fold.
    QTest::newRow("version-1") << stateWithFolds(0, {}) << true << true << QList<int>{};
}

void tst_TextEditorState::stateWithoutFoldsFoldsLeadingComment()
{
    QFETCH(QByteArray, state);
    QFETCH(bool, autoFold);
    QFETCH(bool, restored);
    QFETCH(QList<int>, folded);

    m_document->setPlainText("/*\n * a\n */\nint x;");
    QTextBlock block = m_document->document()->firstBlock();
    // The closing line of the comment has indent 1, so it is hidden with the fold, unlike the
    // closing braces in foldableText.
    for (int indent : {0, 1, 1, 0}) {
        TextDocumentLayout::setFoldingIndent(block, indent);
        block = block.next();
    }
    m_widget->setTextDocument(m_document);
    DisplaySettings display = m_widget->displaySettings();
    // The option has to be set before restoreState, which acts on it.
    display.m_autoFoldFirstComment = autoFold;
    m_widget->setDisplaySettings(display);
    QCOMPARE(m_widget->restoreState(state), restored);
    QCOMPARE(foldedBlocks(m_widget->document()), folded);
}

void tst_TextEditorState::positionKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("expected");

    // In "ab cd\nef", the cursor stands at 4 with its anchor where given.
    QTest::newRow("current") << int(TextEditorWidget::CurrentPosition) << -1 << 4 << 4;
    QTest::newRow("current-at") << int(TextEditorWidget::CurrentPosition) << 7 << 4 << 7;
    // An offset of -1 stands for the cursor. From 4 the first line ends at 5, in front of its line
    // break.
    QTest::newRow("end-of-line") << int(TextEditorWidget::EndOfLinePosition) << -1 << 4 << 5;
    // A given offset replaces the cursor: 6 is the start of "ef", whose line ends at 8, the end of
    // the document.
    QTest::newRow("end-of-line-at") << int(TextEditorWidget::EndOfLinePosition) << 6 << 4 << 8;
    QTest::newRow("start-of-line") << int(TextEditorWidget::StartOfLinePosition) << 7 << 4 << 6;
    QTest::newRow("anchor") << int(TextEditorWidget::AnchorPosition) << -1 << 1 << 1;
    // With the anchor at 4, where the cursor is, there is no selection, and the result is -1
    // rather than 4.
    QTest::newRow("no-anchor") << int(TextEditorWidget::AnchorPosition) << -1 << 4 << -1;
    QTest::newRow("end-of-document") << int(TextEditorWidget::EndOfDocPosition) << -1 << 4 << 8;
    // A kind outside the known ones gives -1 as well.
    QTest::newRow("other-kind") << 0 << -1 << 4 << -1;
}

void tst_TextEditorState::positionKinds()
{
    QFETCH(int, kind);
    QFETCH(int, at);
    QFETCH(int, anchor);
    QFETCH(int, expected);

    bind("ab cd\nef");
    QTextCursor cursor = m_widget->textCursor();
    // The first call moves cursor and anchor together, the second just the cursor, which leaves
    // the anchor where the row wants it.
    cursor.setPosition(anchor);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    m_widget->setTextCursor(cursor);
    QCOMPARE(m_widget->position(TextEditorWidget::TextPositionOperation(kind), at), expected);
}

// A wrapped line: the line kinds stop where the line is shown to end.
void tst_TextEditorState::lineKindsFollowVisualLines()
{
    // 500 characters are too many for a view 400 pixels wide, so the last block wraps once
    // wrapping is on.
    bind(QString("x\n") + QString("word ").repeated(100));
    DisplaySettings display = m_widget->displaySettings();
    display.m_textWrapping = true;
    m_widget->setDisplaySettings(display);
    const QTextBlock block = m_widget->document()->lastBlock();
    // Guards the test itself: on a single visual line the checks below could not tell a visual
    // line from a block.
    QVERIFY(block.layout()->lineCount() > 1);
    // The length of a block includes its separator, hence the 1 taken off.
    const int blockEnd = block.position() + block.length() - 1;
    const int firstLineEnd = m_widget->position(TextEditorWidget::EndOfLinePosition,
                                                block.position());
    QVERIFY(firstLineEnd > block.position());
    // The end of the whole block here would mean that the wrapped line was treated as one.
    QVERIFY(firstLineEnd < blockEnd);
    const int lastLineStart = m_widget->position(TextEditorWidget::StartOfLinePosition, blockEnd);
    QVERIFY(lastLineStart > block.position());
}

// Centred, the line stands in the middle of the view; otherwise the view
// scrolls just far enough to show it, at its bottom.
void tst_TextEditorState::gotoLineCentresOnRequest()
{
    QString text;
    for (int i = 1; i <= 200; ++i)
        text += QString("line %1\n").arg(i);
    bind(text);
    // Finds the block drawn at the top left corner of the view, counted from 0.
    const auto firstShown = [this] {
        return m_widget->cursorForPosition(QPoint(1, 1)).blockNumber();
    };
    m_widget->gotoLine(100, 0, false);
    const int shownAtBottom = firstShown();
    m_widget->gotoLine(1, 0, false);
    m_widget->gotoLine(100, 0, true);
    const int shownInMiddle = firstShown();
    QVERIFY2(shownAtBottom < shownInMiddle && shownInMiddle < 99,
             qPrintable(QString("%1 %2").arg(shownAtBottom).arg(shownInMiddle)));
}

QTEST_MAIN(tst_TextEditorState)

#include "tst_texteditorstate.moc"
