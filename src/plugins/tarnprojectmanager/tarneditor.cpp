/*
 * Ties Tarn files to the text editor: a factory supplies the document, widget and helpers, and the
 * widget adds an outline combo, usage marks, links and a usage search. The widget gets the
 * project's engine through the outline model and skips engine work while there is none. A cursor
 * becomes a 1-based line and character column, then the engine's count; answers come back through
 * the column helpers, and those that mark the open text are clamped to it. finalizeInitialization
 * must run before outline or combo is used, as the constructor creates neither.
 */
#include "tarneditor.h"

#include "tarneditoroutline.h"
#include "tarnhighlighter.h"
#include "tarnindenter.h"
#include "tarnprojectmanagerconstants.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/find/searchresultwindow.h>
#include <tarntools/engine.h>
#include <texteditor/fontsettings.h>
#include <texteditor/texteditoractionhandler.h>
#include <utils/filereader.h>
#include <utils/itemviews.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTextBlock>

#include <algorithm>

namespace TarnProjectManager {

namespace {

const char EDITOR_ID[] = "Tarn.Editor";

// The engine counts the columns of line 1 from 0 and those of the other
// lines from 1; the editor counts from 1 (queries) or 0 (places).
int engineColumn(int line, int column)
{
    return line == 1 ? column - 1 : column;
}

int columnOfDecl(int line, int col)
{
    return line == 1 ? col : col - 1;
}

// A usage's column field is the engine's column plus one.
int columnOfUsage(int line, int field)
{
    return columnOfDecl(line, field - 1);
}

// The engine counts characters, a block UTF-16 units, two for a character
// outside the basic plane. The number of characters before `position`.
int characterColumn(const QString &text, int position)
{
    int count = 0;
    const int end = qMin(position, text.size());
    for (int i = 0; i < end; ++i) {
        // A low surrogate counts only without a high one before it, so a pair is one character and
        // a stray half is one too. For a letter, a pair and a letter, position 3 gives 2.
        if (!text.at(i).isLowSurrogate() || i == 0 || !text.at(i - 1).isHighSurrogate())
            ++count;
    }
    return count + qMax(0, position - end);
}

// The UTF-16 index in text of the character `column` counts; one unit a
// character past the end.
int unitPosition(const QString &text, int column)
{
    // The inverse of characterColumn: for a letter, a pair and a letter, column 2 gives index 3.
    int i = 0;
    for (; column > 0 && i < text.size(); --column) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            ++i;
    }
    return i + qMax(0, column);
}

// The document position of a place the engine reported (0-based column in
// characters), kept inside the current text: the parse may be older than
// the edits.
int clampedPosition(const QTextDocument *document, int line, int column)
{
    const QTextBlock block = document->findBlockByNumber(
        qBound(0, line - 1, document->blockCount() - 1));
    return block.position() + qBound(0, unitPosition(block.text(), column), block.length() - 1);
}

// Line 1-based and column 1-based in characters of the start of the word
// at the cursor.
QTextCursor wordStart(const QTextCursor &cursor, int *line, int *column)
{
    QTextCursor start = cursor;
    start.movePosition(QTextCursor::StartOfWord);
    *line = start.blockNumber() + 1;
    *column = characterColumn(start.block().text(), start.positionInBlock()) + 1;
    return start;
}

QList<int> declsAt(tarn::EditorOutline *outline, int line, int column)
{
    return outline->engine()->findDeclByPos(outline->fileName(), line,
                                            engineColumn(line, column));
}

} // namespace

EditorFactory::EditorFactory(QObject *parent)
    : TextEditorFactory(parent)
{
    setId(EDITOR_ID);
    addMimeType("text/x-tarn-project");
    addMimeType("text/x-tarn-file");
    setDocumentBuilder([] { return new EditorDocument(EDITOR_ID); });
    setIndenterBuilder([] { return new Indenter; });
    setEditorWidgetBuilder([] { return new EditorWidget; });
    setEditorBuilder([] {
        auto editor = new Editor;
        editor->addContext("TARN");
        return editor;
    });
    setSyntaxHighlighterBuilder([] { return new Highlighter; });
    setCommentStyle(Utils::CommentMarkers::HashComment);
    setParenthesesMatchingEnabled(true);
    setCodeFoldingSupported(true);
    setMarksVisible(true);
    setEditorActionHandlers(TextEditor::TextEditorActionHandler::AutoIndentSelection
                            | TextEditor::TextEditorActionHandler::UnCommentSelection
                            | TextEditor::TextEditorActionHandler::UnFoldAll
                            | TextEditor::TextEditorActionHandler::FollowSymbolUnderCursor);
}

EditorDocument::EditorDocument(Core::Id id)
    : TextDocument(id)
{
}

Core::IDocument::OpenResult EditorDocument::open(QString *errorString, const QString &fileName,
                                                 const QString &realFileName)
{
    const QFileInfo info(fileName);
    QString dir = info.absoluteDir().dirName();
    if (dir.isEmpty())
        dir = QStringLiteral("/");
    // For /src/app/TARN the name is app/TARN. It comes from fileName, not realFileName, and is set
    // before the load, whatever its result.
    setPreferredDisplayName(QStringLiteral("%1/%2").arg(dir, info.fileName()));
    return TextDocument::open(errorString, fileName, realFileName);
}

bool EditorDocument::save(QString *errorString, const QString &fileName, bool autoSave)
{
    return TextDocument::save(errorString, fileName, autoSave);
}

EditorWidget::EditorWidget(QWidget *parent)
    : TextEditorWidget(parent)
{
}

EditorWidget::~EditorWidget()
{
    // Null until finalizeInitialization has run, and deleting null does nothing. The combo goes
    // before its model, a child of this widget that the base class destroys.
    delete m_combo;
}

void EditorWidget::finalizeInitialization()
{
    m_combo = new Utils::TreeViewComboBox;
    m_combo->setMinimumContentsLength(22);
    QSizePolicy policy = m_combo->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    m_combo->setSizePolicy(policy);
    m_combo->setMaxVisibleItems(40);
    m_combo->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Connected before m_outline exists, so onCursor tests it for null; onDocReady relies on the
    // outline being created before a path change is signalled.
    connect(textDocument(), &Core::IDocument::filePathChanged, this, &EditorWidget::onDocReady);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &EditorWidget::onCursor);
    connect(m_combo, QOverload<int>::of(&QComboBox::activated),
            this, &EditorWidget::gotoSymbolInEditor);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &EditorWidget::updateToolTip);

    m_outline = new tarn::EditorOutline(this);
    m_combo->setModel(m_outline);
    insertExtraToolBarWidget(TextEditorWidget::Left, m_combo);
}

void EditorWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // exec() runs an event loop in which this widget and its child menu may be destroyed; the
    // QPointer then turns null and the delete does nothing.
    QPointer<QMenu> menu(new QMenu(this));
    // Without the plugin's menu the standard actions still show.
    if (Core::ActionContainer *container = Core::ActionManager::actionContainer("Tarn.ContextMenu")) {
        if (QMenu *contextMenu = container->menu()) {
            for (QAction *action : contextMenu->actions())
                menu->addAction(action);
        }
    }
    appendStandardContextMenuActions(menu);
    menu->exec(event->globalPos());
    delete menu.data();
}

void EditorWidget::onDocReady(const Utils::FileName &oldName, const Utils::FileName &newName)
{
    Q_UNUSED(oldName)
    m_outline->setFileName(newName.toString());
}

void EditorWidget::onCursor()
{
    if (!m_outline || !m_outline->engine())
        return;
    int line = 0;
    int column = 0;
    wordStart(textCursor(), &line, &column);

    // Without a declaration there the fixed top row is chosen, which the model has even when it
    // lists nothing.
    QModelIndex index = m_outline->indexOfPosition(line, column);
    if (!index.isValid())
        index = m_outline->index(0, 0);
    // Keeps currentIndexChanged from reaching updateToolTip, hence the direct call. The former
    // state is restored, not plain false, in case the signals were already blocked.
    const bool blocked = m_combo->blockSignals(true);
    m_combo->setCurrentIndex(index);
    updateToolTip();
    m_combo->blockSignals(blocked);

    tarn::Engine *engine = m_outline->engine();
    const QList<int> decls = declsAt(m_outline, line, column);
    QList<QTextEdit::ExtraSelection> selections;
    if (!decls.isEmpty()) {
        const QTextCharFormat format = textDocument()->fontSettings().toTextCharFormat(
            TextEditor::C_OCCURRENCES);
        QTextDocument *doc = document();
        for (const tarn::Engine::Loc &loc :
             engine->getUsagesInFile(decls.first(), m_outline->fileName())) {
            const int column = columnOfUsage(loc.row, loc.col);
            const int start = clampedPosition(doc, loc.row, column);
            // Both ends are converted on their own, since a character may take two units. On a
            // line shortened since the parse they may meet, leaving an empty selection.
            const int end = std::max(start, clampedPosition(doc, loc.row, column + loc.len));
            QTextEdit::ExtraSelection selection;
            selection.format = format;
            selection.cursor = QTextCursor(doc);
            // With the anchor at the end and the cursor at the start, position() gives the start,
            // by which the sort orders.
            selection.cursor.setPosition(end);
            selection.cursor.setPosition(start, QTextCursor::KeepAnchor);
            selections.append(selection);
        }
        std::sort(selections.begin(), selections.end(),
                  [](const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b) {
                      return a.cursor.position() < b.cursor.position();
                  });
    }
    // An empty list is set too, to clear the marks of the previous word.
    setExtraSelections(TextEditorWidget::CodeSemanticsSelection, selections);
}

void EditorWidget::gotoSymbolInEditor()
{
    int line = 0;
    int column = 0;
    // The fixed top row gives false and a declaration without a line gives 0; neither moves the
    // cursor.
    if (!m_outline->positionOfIndex(m_combo->view()->currentIndex(), line, column) || line <= 0)
        return;
    Core::EditorManager::cutForwardNavigationHistory();
    Core::EditorManager::addCurrentPositionToNavigationHistory();
    gotoLine(line, column);
    emit sigGotoSymbol(quint32(line), quint16(column));
    emit activateEditor();
}

void EditorWidget::updateToolTip()
{
    m_combo->setToolTip(m_combo->currentText());
}

// Asks for a declaration first and tries a path literal only when the engine reports none. begin
// and end span the text at the cursor, the other fields name the target; an empty Link means
// nothing to follow.
TextEditor::TextEditorWidget::Link EditorWidget::linkAt(const QTextCursor &cursor,
                                                        bool resolveTarget, bool inNextSplit)
{
    Q_UNUSED(resolveTarget)
    Q_UNUSED(inNextSplit)
    if (!m_outline || !m_outline->engine())
        return Link();
    tarn::Engine *engine = m_outline->engine();
    int line = 0;
    int column = 0;
    const QTextCursor start = wordStart(cursor, &line, &column);
    const QList<int> decls = declsAt(m_outline, line, column);
    if (!decls.isEmpty()) {
        const int decl = decls.first();
        const QString file = engine->getPath(engine->getOwningModule(decl), "#file");
        int row = engine->getInteger(decl, "#row");
        int col = columnOfDecl(row, engine->getInteger(decl, "#col"));
        const QString name = QString::fromUtf8(engine->getString(decl, "#name"));
        if (file.isEmpty())
            return Link();
        // Lines count from 1, so row 0 names none and the link leads to the start of the file.
        if (row == 0) {
            row = 1;
            col = 0;
        } else if (file == m_outline->fileName()) {
            // The target is in the open text, which may have changed since the parse: clamping and
            // converting back gives a place that exists now. For another file the engine's numbers
            // stand.
            const int pos = clampedPosition(document(), row, col);
            const QTextBlock block = document()->findBlock(pos);
            row = block.blockNumber() + 1;
            col = characterColumn(block.text(), pos - block.position());
        }
        Link link;
        link.begin = start.position();
        link.end = std::min(link.begin + int(name.size()),
                            start.block().position() + start.block().length() - 1);
        if (file != m_outline->fileName() || row != line || col + 1 != column) {
            link.fileName = file;
            link.line = row;
            link.column = col;
            return link;
        }
        if (engine->getInteger(decl, "#kind") != 3)
            return Link();
        link.fileName = engine->getPath(decl, "#file");
        if (link.fileName.isEmpty())
            return Link();
        link.line = 1;
        link.column = 0;
        return link;
    }

    int pathStart = 0;
    int length = 0;
    if (!Internal::findPathUnderCursor(cursor.block().text(), cursor.positionInBlock(),
                                       &pathStart, &length)) {
        return Link();
    }
    const int pathLine = cursor.blockNumber() + 1;
    // pathStart is in UTF-16 units: the engine needs it in characters, the link's range as it is.
    const int pathColumn = characterColumn(cursor.block().text(), pathStart) + 1;
    const QString path = engine->findPathByPos(m_outline->fileName(), pathLine,
                                               engineColumn(pathLine, pathColumn));
    if (path.isEmpty() || QFileInfo(path).isDir())
        return Link();
    Link link;
    link.begin = cursor.block().position() + pathStart;
    link.end = link.begin + length;
    link.fileName = path;
    link.line = 1;
    link.column = 0;
    return link;
}

void EditorWidget::onFindUsages()
{
    if (!m_outline || !m_outline->engine())
        return;
    tarn::Engine *engine = m_outline->engine();
    int line = 0;
    int column = 0;
    QTextCursor word = wordStart(textCursor(), &line, &column);
    const QList<int> decls = declsAt(m_outline, line, column);
    if (decls.isEmpty())
        return;
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    const QString term = word.selectedText();

    Internal::UsageCollection usages;
    int length = 0;
    for (int decl : decls) {
        for (const tarn::Engine::FileLocs &group : engine->getUsages(decl)) {
            for (const tarn::Engine::Loc &loc : group.locs) {
                // Declarations may share a place; the set keeps it once, in order. The raw column
                // field is stored and converted when the hits are added.
                usages[group.file].insert({loc.row, loc.col});
                if (length == 0)
                    length = loc.len;
            }
        }
    }

    Core::SearchResult *search = Core::SearchResultWindow::instance()->startNewSearch(
        tr("TARN Usages:"), QString(), term, Core::SearchResultWindow::FindOnly,
        Core::SearchResultWindow::PreserveCaseHidden);
    for (const auto &file : usages) {
        // Unsaved edits do not show, as the text comes from disk. For an unreadable file the hits
        // are still added, with empty text and columns left in characters.
        const QByteArrayList lines = Internal::linesOnDisk(file.first);
        for (const auto &place : file.second) {
            const QString text = Internal::usageLineText(lines, place.first);
            const int column = columnOfUsage(place.first, place.second);
            const int start = unitPosition(text, column);
            // A three-character name with one character outside the basic plane spans four units,
            // so the length is the difference of two converted positions.
            search->addResult(file.first, place.first, text, start,
                              unitPosition(text, column + length) - start);
        }
    }
    search->finishSearch(false);
    connect(search, &Core::SearchResult::activated, this, &EditorWidget::onOpenEditor);
    Core::SearchResultWindow::instance()->popup(Core::IOutputPane::ModeSwitch
                                                | Core::IOutputPane::WithFocus);
    search->popup();
}

// The pane marks the hit in UTF-16 units of its line; the editor moves by
// characters.
void EditorWidget::onOpenEditor(const Core::SearchResultItem &item)
{
    Core::EditorManager::openEditorAt(item.pathParts.value(0), item.lineNumber,
                                      characterColumn(item.lineText, item.searchTermStart));
}

namespace Internal {

namespace {

// Characters above 255 become 0, which matches no delimiter tested here, so they pass as ordinary
// text.
uchar latin1(QChar c)
{
    return c.unicode() > 255 ? 0 : uchar(c.unicode());
}

// Walks left from pos to a quote or to one of the openings //, ./ and ../ and returns its index,
// or -1. The states hold what was read so far, right to left. In "a = ../x" with pos 7 it reads x,
// / and two dots, stops at the blank at 3 and returns 4.
int findPathStart(const QString &text, int pos)
{
    if (pos >= text.size())
        return -1;
    enum { Start, AfterSlash, DotSlash, DoubleSlash, DotDotSlash } state = Start;
    for (int i = pos; i >= 0; --i) {
        const uchar c = latin1(text.at(i));
        switch (state) {
        case Start:
            if (c == '/')
                state = AfterSlash;
            else if (c == '\'')
                return i;
            break;
        case AfterSlash:
            state = c == '/' ? DoubleSlash : c == '.' ? DotSlash : Start;
            break;
        case DotSlash:
            if (c == '.')
                state = DotDotSlash;
            else
                return c == '\'' ? i : i + 1;
            break;
        case DoubleSlash:
        case DotDotSlash:
            // A quote before the opening belongs to the literal; another character does not, so
            // the start is one further right.
            return c == '\'' ? i : i + 1;
        }
    }
    // The walk has passed the first character of the line: a complete opening starts at 0, a lone
    // slash or plain text is none.
    return state == Start || state == AfterSlash ? -1 : 0;
}

} // namespace

bool findPathUnderCursor(const QString &text, int pos, int *start, int *length)
{
    const int s = findPathStart(text, pos);
    if (s < 0)
        return false;
    int end = s + 1;
    // A quoted literal may hold blanks; its range takes in the opening quote but not the closing
    // one. An unquoted one ends at white space. Without an end mark either runs to the end of the
    // line.
    if (latin1(text.at(s)) == '\'') {
        while (end < text.size() && latin1(text.at(end)) != '\'')
            ++end;
    } else {
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
    }
    *start = s;
    *length = end - s;
    return true;
}

QByteArrayList linesOnDisk(const QString &filePath)
{
    Utils::FileReader reader;
    // A failed read gives an empty list and no message, so callers see missing lines, not an
    // error.
    if (!reader.fetch(filePath, QIODevice::NotOpen, Constants::MAX_PROJECT_FILE_SIZE, nullptr))
        return {};
    return reader.data().split('\n');
}

QString usageLineText(const QByteArrayList &lines, int line)
{
    if (line < 1 || line > lines.size())
        return QString();
    const QByteArray &bytes = lines.at(line - 1);
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace Internal
} // namespace TarnProjectManager
