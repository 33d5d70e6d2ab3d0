/*
 * Holds the text of a file in an editor, with its settings, highlighter, indenter and marks.
 * open() and reload() lead to openImpl(), which decodes the file in pieces that ChunkLoader
 * inserts into the QTextDocument; save() cleans the text, takes it through fileText() and writes
 * it. Block revisions compared with the layout's lastSaveRevision tell changed lines from
 * unchanged ones, so a load or save has to renew both. Marks are listed in their block and in
 * marksCache, and a reload detaches them before the text goes and hands them back afterwards. The
 * event loop can run during a load, so the loading flag puts off reloads requested meanwhile.
 */
#include "textdocument.h"

#include "basetexteditor.h"
#include "codeassist/assistinterface.h"
#include "extraencodingsettings.h"
#include "fontsettings.h"
#include "generichighlighter/highlighter.h"
#include "indenter.h"
#include "storagesettings.h"
#include "syntaxhighlighter.h"
#include "tabsettings.h"
#include "textdocumentlayout.h"
#include "texteditorwidget.h"
#include "textmark.h"
#include "typingsettings.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/progressmanager/progressmanager.h>

#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFutureInterface>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <utility>

namespace TextEditor {

// The state behind one TextDocument. The text document and the indenter belong to it, while the
// completion provider is a plain pointer that is not deleted here.
class TextDocumentPrivate
{
public:
    // There is an indenter from the start, since autoIndent() and autoReindent() use it without a
    // null check. For the same reason setIndenter() has to be given a real one.
    TextDocumentPrivate() : indenter(new Indenter) {}

    QTextCursor indentOrUnindent(const QTextCursor &textCursor, bool doIndent,
                                 bool blockSelection, int column, int *offset);

    QString defaultPath;
    QString suggestedFileName;
    TypingSettings typingSettings;
    StorageSettings storageSettings;
    TabSettings tabSettings;
    ExtraEncodingSettings extraEncodingSettings;
    FontSettings fontSettings;
    // Set when font settings arrive for a document with text, cleared by applyFontSettings();
    // until then the old highlighting stays.
    bool fontSettingsNeedsApply = false;
    QTextDocument document;
    SyntaxHighlighter *highlighter = nullptr;
    CompletionAssistProvider *completionAssistProvider = nullptr;
    QScopedPointer<Indenter> indenter;
    bool fileIsReadOnly = false;
    // The document revision at the last load, save or automatic save. The initial -1 equals no
    // real revision.
    int autoSaveRevision = -1;
    // The document's own list of its marks. It keeps them through a reload, when the blocks that
    // held them go away.
    TextMarks marksCache;
    // Set while the document shows the size message instead of its text.
    QString tooLargeMessage;
    // Good for one save: the next save that is not automatic and gets as far as the encoding check
    // resets it.
    bool lossySaveAccepted = false;
    // Restored from an automatic-save copy over a file that does not decode.
    bool fileHasDecodingError = false;
    // The text gathered by the last load, usable only while the document is still at
    // readTextRevision.
    QString readText;
    int readTextRevision = -1;
    // Set while a load inserts its pieces and lets the event loop run.
    bool loading = false;
    // Set by a reload() that came during a load; open() or the outer reload() then reads the file
    // again.
    bool reloadAgain = false;
};

// Handles three cases: whole selected lines get a new indentation, a selected part of one line is
// deleted, and a bare cursor or a column selection has the whitespace before its column changed.
// The edits form one undo step.
QTextCursor TextDocumentPrivate::indentOrUnindent(const QTextCursor &textCursor, bool doIndent,
                                                  bool blockSelection, int columnIn, int *offset)
{
    QTextCursor cursor = textCursor;
    cursor.beginEditBlock();

    const int pos = cursor.position();
    const int column = blockSelection
            ? columnIn
            : tabSettings.columnAt(cursor.block().text(), cursor.positionInBlock());
    const int anchor = cursor.anchor();
    const int start = qMin(anchor, pos);
    int end = qMax(anchor, pos);

    const QTextBlock startBlock = document.findBlock(start);
    // The end is exclusive, and taking 1 off keeps out a line that the selection merely touches:
    // if the second line starts at 10, a selection from 0 to 10 treats the first line only. For a
    // bare cursor at 10 this yields the second line as its own end, which the next check corrects.
    QTextBlock endBlock = document.findBlock(blockSelection ? end : qMax(end - 1, 0)).next();
    // A selection within one line still treats that line.
    if (startBlock == endBlock)
        endBlock = endBlock.next();
    // A block's length includes its separator, so this is the position behind the last visible
    // character.
    const int startLineEnd = startBlock.position() + startBlock.length() - 1;
    const bool oneLinePartial = startBlock.next() == endBlock
            && (start > startBlock.position() || end < startLineEnd);

    if (cursor.hasSelection() && !blockSelection && !oneLinePartial) {
        for (QTextBlock block = startBlock; block != endBlock; block = block.next()) {
            const QString text = block.text();
            int indentPosition = tabSettings.alignedIndentPosition(text);
            // An unindent with nothing to take at the aligned position uses the whole leading
            // whitespace instead.
            if (!doIndent && !indentPosition)
                indentPosition = TabSettings::firstNonSpaceIndex(text);
            const int targetColumn = tabSettings.stepIndentColumn(
                        tabSettings.columnAt(text, indentPosition), doIndent);
            // The new indentation goes in behind the old, and then the old is removed from the
            // line start. If the old is 4 characters and the new 8, they are inserted at 4, the
            // first 4 characters go, and 8 remain.
            cursor.setPosition(block.position() + indentPosition);
            cursor.insertText(tabSettings.indentationText(0, targetColumn, block));
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + indentPosition, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
        // The caller's cursor was not used for editing, but Qt moved it along with the text, so
        // its selection still covers the same lines.
        return textCursor;
    }

    if (cursor.hasSelection() && !blockSelection) {
        // Tab over part of a line replaces the selection, as typing would.
        cursor.removeSelectedText();
        cursor.endEditBlock();
        return cursor;
    }

    for (QTextBlock block = startBlock; block != endBlock; block = block.next()) {
        QString text = block.text();
        const int blockColumn = tabSettings.columnAt(text, text.size());
        // A line that ends before the column is filled up to it, so a column selection over lines
        // of different length acts at the same column in them all.
        if (blockColumn < column) {
            cursor.setPosition(block.position() + text.size());
            cursor.insertText(tabSettings.indentationText(blockColumn, column, block));
            text = block.text();
        }
        const int indentPosition = tabSettings.positionForColumn(text, column, nullptr, true);
        // Only the whitespace directly before the column is replaced. If column 6 has two spaces
        // before it and the next step is 8, the start column is 4: the two spaces go and columns 4
        // to 8 are filled anew.
        const int spaces = TabSettings::whitespaceBefore(text, indentPosition);
        const int startColumn = tabSettings.columnAt(text, indentPosition - spaces);
        const int targetColumn = tabSettings.stepIndentColumn(
                    tabSettings.columnAt(text, indentPosition), doIndent);
        cursor.setPosition(block.position() + indentPosition);
        cursor.setPosition(block.position() + indentPosition - spaces, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.insertText(tabSettings.indentationText(startColumn, targetColumn, block));
    }

    if (blockSelection) {
        // Taken behind the last line's edit, so that the rebuilt selection reaches to where the
        // column ended up.
        end = cursor.position();
        // Tells a caller with a column selection how far the column moved in the last line: from 4
        // to 8 gives 4. The pointer may be null, and without a column selection nothing is
        // written.
        if (offset)
            *offset = tabSettings.columnAt(cursor.block().text(), cursor.positionInBlock()) - column;
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }

    cursor.endEditBlock();
    return cursor;
}

TextDocument::TextDocument(Core::Id id)
    : d(new TextDocumentPrivate)
{
    // The rest of the class casts the layout to TextDocumentLayout and gives up if that fails, so
    // this must be in place before text or marks arrive. The QTextDocument owns it.
    d->document.setDocumentLayout(new TextDocumentLayout(&d->document));
    QTextOption opt = d->document.defaultTextOption();
    opt.setTextDirection(Qt::LeftToRight);
    opt.setFlags(opt.flags() | QTextOption::IncludeTrailingSpaces
                 | QTextOption::AddSpaceForLineAndParagraphSeparators);
    d->document.setDefaultTextOption(opt);

    // Besides passing the news on, this connection is what renews the block revisions when the
    // document becomes unmodified.
    connect(&d->document, &QTextDocument::modificationChanged,
            this, &TextDocument::modificationChanged);
    connect(&d->document, &QTextDocument::contentsChanged,
            this, &TextDocument::contentsChanged);
    connect(&d->document, &QTextDocument::contentsChange,
            this, &TextDocument::contentsChangedWithPosition);

    if (id.isValid())
        setId(id);
}

TextDocument::~TextDocument()
{
    // The marks leave their blocks while this document is whole: the blocks
    // go last, after the marks list, and would tell this document otherwise.
    if (auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout()))
        documentLayout->documentClosing();
    delete d;
}

static QList<TextDocument *> openedTextDocuments()
{
    QList<TextDocument *> result;
    const QList<Core::IDocument *> documents = Core::DocumentModel::openedDocuments();
    for (Core::IDocument *document : documents) {
        // Open documents of other kinds, which have no text to offer, are left out.
        if (auto textDocument = qobject_cast<TextDocument *>(document))
            result.append(textDocument);
    }
    return result;
}

QMap<QString, QString> TextDocument::openedTextDocumentContents()
{
    // Keyed by path, so documents without one share the empty key and only the last of them stays
    // in the map.
    QMap<QString, QString> workingCopy;
    for (TextDocument *document : openedTextDocuments())
        workingCopy[document->filePath().toString()] = document->plainText();
    return workingCopy;
}

QMap<QString, const QTextCodec *> TextDocument::openedTextDocumentEncodings()
{
    // The keys are formed as in openedTextDocumentContents(), so the two maps can be used side by
    // side.
    QMap<QString, const QTextCodec *> workingCopy;
    for (TextDocument *document : openedTextDocuments())
        workingCopy[document->filePath().toString()] = document->codec();
    return workingCopy;
}

QString TextDocument::plainText() const
{
    // Qt turns no-break spaces into ordinary ones here. What goes into a file comes from
    // fileText(), which keeps them.
    return d->document.toPlainText();
}

// Block ends, line separators and frame marks, which the plain text shows as
// line ends.
static bool shownAsLineEnd(ushort u)
{
    return u == QChar::ParagraphSeparator || u == QChar::LineSeparator
            || u == 0xfdd0 || u == 0xfdd1; // beginning and end of frame
}

// Gives file text the form plainText() would show after its insertion, without asking the
// document.
QString TextDocument::asPlainText(const QString &text)
{
    const auto changes = [](QChar c) {
        const ushort u = c.unicode();
        return u == '\r' || u == QChar::Nbsp || shownAsLineEnd(u);
    };
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    // Text with nothing to change is returned as it is, sharing its data; otherwise copying starts
    // at the first character to replace.
    const QChar *first = std::find_if(begin, end, changes);
    if (first == end)
        return text;

    // The result cannot be longer than the input, as a character gives at most one: "a\r\nb" fills
    // 3 of 4 places and the rest is cut off at the end.
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = std::copy(begin, first, result.data());
    for (const QChar *in = first; in != end; ++in) {
        const ushort u = in->unicode();
        if (u == '\r') {
            // One line end, as an insertion makes one block of it.
            if (in + 1 != end && *(in + 1) == QLatin1Char('\n'))
                ++in;
            *out++ = QLatin1Char('\n');
        } else if (shownAsLineEnd(u)) {
            *out++ = QLatin1Char('\n');
        } else {
            *out++ = u == QChar::Nbsp ? QChar(QLatin1Char(' ')) : *in;
        }
    }
    result.truncate(int(out - result.constData()));
    return result;
}

QString TextDocument::fileText(const QTextDocument *document)
{
    // The raw text still has Qt's own separators but also the no-break spaces, which a save has to
    // write back as they were.
    QString text = document->toRawText();
    for (QChar &c : text) {
        if (shownAsLineEnd(c.unicode()))
            c = QLatin1Char('\n');
    }
    return text;
}

bool TextDocument::keepsReadText() const
{
    // With false, openImpl() gathers no second copy of the text and takeReadText() returns an
    // empty string.
    return false;
}

QString TextDocument::takeReadText()
{
    QString text;
    // The text is handed over, not copied, so a second call returns an empty string.
    text.swap(d->readText);
    // An edit since the load makes the text stale. The character count includes the final block's
    // separator: "ab\ncd" has 5 characters and counts 6, so a text of another length is refused as
    // well.
    const bool current = d->readTextRevision == d->document.revision()
            && text.size() == d->document.characterCount() - 1;
    d->readTextRevision = -1;
    return current ? text : QString();
}

QString TextDocument::textAt(int pos, int length) const
{
    return TextEditor::textAt(QTextCursor(&d->document), pos, length);
}

QChar TextDocument::characterAt(int pos) const
{
    return d->document.characterAt(pos);
}

void TextDocument::setTypingSettings(const TypingSettings &typingSettings)
{
    d->typingSettings = typingSettings;
}

void TextDocument::setStorageSettings(const StorageSettings &storageSettings)
{
    d->storageSettings = storageSettings;
}

void TextDocument::setExtraEncodingSettings(const ExtraEncodingSettings &extraEncodingSettings)
{
    d->extraEncodingSettings = extraEncodingSettings;
}

const TypingSettings &TextDocument::typingSettings() const
{
    return d->typingSettings;
}

const StorageSettings &TextDocument::storageSettings() const
{
    return d->storageSettings;
}

const TabSettings &TextDocument::tabSettings() const
{
    return d->tabSettings;
}

const ExtraEncodingSettings &TextDocument::extraEncodingSettings() const
{
    return d->extraEncodingSettings;
}

const FontSettings &TextDocument::fontSettings() const
{
    return d->fontSettings;
}

void TextDocument::setTabSettings(const TabSettings &tabSettings)
{
    // Equal settings stop here, so listeners to tabSettingsChanged() can set them again without
    // going round in circles.
    if (tabSettings == d->tabSettings)
        return;
    d->tabSettings = tabSettings;
    // Of the highlighters only this class takes tab settings; the others are left alone.
    if (auto highlighter = qobject_cast<Highlighter *>(d->highlighter))
        highlighter->setTabSettings(d->tabSettings);
    emit tabSettingsChanged();
}

void TextDocument::setFontSettings(const FontSettings &fontSettings)
{
    if (fontSettings == d->fontSettings)
        return;
    d->fontSettings = fontSettings;
    // The costly rehighlighting waits for triggerPendingUpdates(), so several changes in a row
    // lead to one pass.
    d->fontSettingsNeedsApply = true;
    // With nothing highlighted yet they cost nothing now, and an open then
    // highlights its text in them once instead of again at the first show.
    if (d->document.isEmpty())
        applyFontSettings();
    emit fontSettingsChanged();
}

void TextDocument::applyFontSettings()
{
    // Cleared even without a highlighter, as there is nothing to highlight then.
    d->fontSettingsNeedsApply = false;
    if (d->highlighter) {
        // The highlighter needs the new formats before it goes over the text again.
        d->highlighter->setFontSettings(d->fontSettings);
        d->highlighter->rehighlight();
    }
}

void TextDocument::triggerPendingUpdates()
{
    if (d->fontSettingsNeedsApply)
        applyFontSettings();
}

void TextDocument::setIndenter(Indenter *indenter)
{
    // The old indenter's formatter data would outlive the code that reads it.
    for (QTextBlock block = d->document.begin(); block.isValid(); block = block.next()) {
        if (TextBlockUserData *userData = TextDocumentLayout::testUserData(block))
            userData->setCodeFormatterData(nullptr);
    }
    // The document takes ownership and the old indenter is deleted. Passing the current one keeps
    // it, though its formatter data has been dropped by then.
    if (indenter != d->indenter.data())
        d->indenter.reset(indenter);
}

Indenter *TextDocument::indenter() const
{
    return d->indenter.data();
}

void TextDocument::autoIndent(const QTextCursor &cursor, QChar typedChar)
{
    // The indenter edits the document itself, with the document's tab settings and not those of an
    // editor.
    d->indenter->indent(&d->document, cursor, typedChar, d->tabSettings);
}

void TextDocument::autoReindent(const QTextCursor &cursor)
{
    d->indenter->reindent(&d->document, cursor, d->tabSettings);
}

QTextCursor TextDocument::indent(const QTextCursor &cursor, bool blockSelection, int column,
                                 int *offset)
{
    // Both directions share one function; only the flag differs.
    return d->indentOrUnindent(cursor, true, blockSelection, column, offset);
}

QTextCursor TextDocument::unindent(const QTextCursor &cursor, bool blockSelection, int column,
                                   int *offset)
{
    return d->indentOrUnindent(cursor, false, blockSelection, column, offset);
}

void TextDocument::setDefaultPath(const QString &defaultPath)
{
    d->defaultPath = defaultPath;
}

void TextDocument::setSuggestedFileName(const QString &suggestedFileName)
{
    d->suggestedFileName = suggestedFileName;
}

QString TextDocument::defaultPath() const
{
    return d->defaultPath;
}

QString TextDocument::suggestedFileName() const
{
    return d->suggestedFileName;
}

QTextDocument *TextDocument::document() const
{
    return &d->document;
}

void TextDocument::setSyntaxHighlighter(SyntaxHighlighter *highlighter)
{
    // Setting the same highlighter again must not delete it below.
    if (d->highlighter == highlighter)
        return;
    delete d->highlighter;
    d->highlighter = highlighter;
    if (!highlighter)
        return;
    // The parent takes ownership. Attaching the document comes last, since that starts the
    // highlighting; a null highlighter just leaves the text without one.
    d->highlighter->setParent(this);
    d->highlighter->setDocument(&d->document);
}

SyntaxHighlighter *TextDocument::syntaxHighlighter() const
{
    return d->highlighter;
}

CompletionAssistProvider *TextDocument::completionAssistProvider() const
{
    return d->completionAssistProvider;
}

void TextDocument::setCompletionAssistProvider(CompletionAssistProvider *provider)
{
    // Ownership stays with the caller, who has to keep the provider alive while it is set here.
    d->completionAssistProvider = provider;
}

bool TextDocument::setPlainText(const QString &text)
{
    // The size counts UTF-16 units. Beyond the limit the document shows a message and save()
    // refuses to write until another text or file is loaded.
    if (text.size() > Core::EditorManager::maxTextFileSize()) {
        d->tooLargeMessage = TextEditorWidget::msgTextTooLarge(quint64(text.size()));
        d->document.setPlainText(d->tooLargeMessage);
        resetRevisions();
        d->document.setModified(false);
        return false;
    }
    d->tooLargeMessage.clear();
    d->document.setPlainText(text);
    // Comes before setModified(): if that leads to updateRevisions(), the revisions already agree
    // and no line gets marked as changed.
    resetRevisions();
    d->document.setModified(false);
    return true;
}

void TextDocument::acceptLossyNextSave(bool accepted)
{
    d->lossySaveAccepted = accepted;
}

bool TextDocument::setContents(const QByteArray &contents)
{
    // The bytes are taken as UTF-8 whatever codec the document has; invalid ones become
    // replacement characters.
    return setPlainText(QString::fromUtf8(contents));
}

bool TextDocument::save(QString *errorString, const QString &saveFileName, bool autoSave)
{
    // Writing the size message would destroy the file it stands for.
    if (!d->tooLargeMessage.isEmpty()) {
        // The error text is optional, so a null pointer is allowed in both refusals.
        if (errorString)
            *errorString = d->tooLargeMessage;
        return false;
    }

    // Replacement characters stand for the bytes that could not be decoded:
    // writing them would lose those bytes on lines nobody changed. The editor
    // is read-only then, but refactorings and replacements change the text.
    if (!autoSave && (hasDecodingError() || d->fileHasDecodingError) && !d->lossySaveAccepted) {
        if (errorString) {
            const QString fName = saveFileName.isEmpty() ? filePath().toString() : saveFileName;
            *errorString = tr("The file \"%1\" was not written: it could not be decoded with "
                              "the encoding \"%2\", and saving it would lose what could not "
                              "be decoded.")
                               .arg(QDir::toNativeSeparators(fName),
                                    codec() ? QString::fromLatin1(codec()->name()) : QString());
        }
        return false;
    }

    QTextCursor cursor(&d->document);

    const int undos = d->document.availableUndoSteps();
    BaseTextEditor *editor = BaseTextEditor::currentTextEditor();
    TextEditorWidget *editorWidget = nullptr;
    int savedPosition = 0;
    int savedAnchor = 0;
    int savedVScrollBarValue = 0;
    int savedHScrollBarValue = 0;
    if (editor && editor->textDocument() == this && editor->editorWidget()) {
        editorWidget = editor->editorWidget();
        const QTextCursor editorCursor = editorWidget->textCursor();
        savedPosition = editorCursor.position();
        savedAnchor = editorCursor.anchor();
        savedVScrollBarValue = editorWidget->verticalScrollBar()->value();
        savedHScrollBarValue = editorWidget->horizontalScrollBar()->value();
        cursor.setPosition(savedPosition);
    }

    // Automatic copies take the text as it stands, because cleaning would change it while the user
    // types.
    if (!autoSave) {
        cursor.beginEditBlock();
        // Without a selection, cleanWhitespace() runs from the cursor's block to the last one, so
        // the cursor has to be at the start.
        cursor.movePosition(QTextCursor::Start);
        if (d->storageSettings.cleanWhitespace) {
            cleanWhitespace(cursor, d->storageSettings.cleanIndentation,
                            d->storageSettings.inEntireDocument);
        }
        // Done after the cleaning, which may empty the last line: "a" followed by a line of spaces
        // then already ends with a line end, and no second one is added.
        if (d->storageSettings.addFinalNewLine)
            ensureFinalNewLine(cursor);
        // The cleaning and the final line end form a single undo step.
        cursor.endEditBlock();
    }

    const QString fName = saveFileName.isEmpty() ? filePath().toString() : saveFileName;

    // Worked on as a copy, so the byte order mark chosen for this file does not alter the
    // document's own format.
    Utils::TextFileFormat saveFormat = format();
    if (saveFormat.codec && saveFormat.codec->name() == "UTF-8" && supportsUtf8Bom()) {
        switch (d->extraEncodingSettings.utf8BomBehavior) {
        case ExtraEncodingSettings::AddIfUtf8:
            saveFormat.hasUtf8Bom = true;
            break;
        case ExtraEncodingSettings::AlwaysDelete:
            saveFormat.hasUtf8Bom = false;
            break;
        // The mark stays as the document's format has it.
        case ExtraEncodingSettings::KeepIfPresent:
            break;
        }
    }

    // Taken after the cleaning, so the file gets the cleaned text.
    const QString text = fileText(&d->document);
    bool ok = false;
    // The test of autoSave comes first, so an automatic save in between does not use up the user's
    // acceptance.
    const bool lossyAccepted = !autoSave && std::exchange(d->lossySaveAccepted, false);
    // Text the codec cannot encode is refused unless the user accepted the loss.
    if (autoSave || lossyAccepted || saveFormat.canEncode(text, fName, errorString)) {
        // An auto-save copy is the IDE's own file beside the document.
        ok = write(fName, saveFormat, text, errorString,
                   autoSave ? Utils::SymLinks::Refuse : Utils::SymLinks::Follow);
    }

    if (autoSave && undos < d->document.availableUndoSteps()) {
        d->document.undo();
        if (editorWidget) {
            QTextCursor restored = editorWidget->textCursor();
            restored.setPosition(savedAnchor);
            restored.setPosition(savedPosition, QTextCursor::KeepAnchor);
            editorWidget->verticalScrollBar()->setValue(savedVScrollBarValue);
            editorWidget->horizontalScrollBar()->setValue(savedHScrollBarValue);
            editorWidget->setTextCursor(restored);
        }
    }

    // After a failed write the document stays modified and its auto-save revision is unchanged, so
    // it is still due for another attempt.
    if (!ok)
        return false;
    // Recorded for both kinds of save: until the next edit an automatic save has nothing new to
    // write. Only a real save goes on to clear the modified state and take the file name.
    d->autoSaveRevision = d->document.revision();
    if (autoSave)
        return true;

    // The file now holds this document's text, so no undecoded bytes are left in it to protect.
    d->fileHasDecodingError = false;
    // Clearing the flag runs updateRevisions() through modificationChanged().
    d->document.setModified(false);
    // Saving under another name moves the document to that file, which is why this follows the
    // successful write.
    setFilePath(Utils::FileName::fromUserInput(QFileInfo(fName).absoluteFilePath()));
    emit changed();
    return true;
}

void TextDocument::setFilePath(const Utils::FileName &newName)
{
    // The name is compared as given and stored as an absolute path, so a relative name gets past
    // this check even if it means the same file.
    if (newName == filePath())
        return;
    BaseTextDocument::setFilePath(
                Utils::FileName::fromUserInput(newName.toFileInfo().absoluteFilePath()));
}

bool TextDocument::isFileReadOnly() const
{
    // A document without a file has nothing that could be write-protected, whatever the flag says.
    if (filePath().isEmpty())
        return false;
    return d->fileIsReadOnly;
}

bool TextDocument::shouldAutoSave() const
{
    // Compares for difference, so an undo counts as a change too if it gives the document another
    // revision.
    return d->autoSaveRevision != d->document.revision();
}

bool TextDocument::isModified() const
{
    return d->document.isModified();
}

bool TextDocument::isSaveAsAllowed() const
{
    return true;
}

void TextDocument::checkPermissions()
{
    const bool previousReadOnly = d->fileIsReadOnly;
    const QString fileName = filePath().toString();
    // QFileInfo calls a missing file not writable, so a path whose file was deleted counts as
    // read-only.
    d->fileIsReadOnly = !fileName.isEmpty() && !QFileInfo(fileName).isWritable();
    // Announced only when the state flips, so repeated checks of the same file stay quiet.
    if (previousReadOnly != d->fileIsReadOnly)
        emit changed();
}

Core::IDocument::OpenResult TextDocument::open(QString *errorString, const QString &fileName,
                                               const QString &realFileName)
{
    // The two names differ when an automatic-save copy is restored: the text comes from the real
    // file name, while the document takes on the other one.
    emit aboutToOpen(fileName, realFileName);
    const OpenResult success = openImpl(errorString, fileName, realFileName, /*reload=*/false);
    // The file changed while it was being opened; an automatic-save copy
    // that was opened instead stays what the document shows.
    if (std::exchange(d->reloadAgain, false) && success == OpenResult::Opened
            && fileName == realFileName) {
        reload(errorString);
    }
    if (success == OpenResult::Opened) {
        // The type goes by the document's own name, not the copy's, and is set before the signal
        // so that receivers can rely on it.
        Utils::MimeDatabase mdb;
        setMimeType(mdb.mimeTypeForFile(fileName).name());
        emit openFinishedSuccessfully();
    }
    return success;
}

// Puts the pieces of a file into the document while it is decoded, behind a
// progress display when there are several; the event loop runs between them
// so that the rest of the user interface keeps painting. Nothing changes
// before the first piece, so a file that cannot be read leaves it alone.
class ChunkLoader
{
public:
    // The expected number of pieces steers the progress display only; more or fewer may arrive.
    ChunkLoader(QTextDocument *document, bool reload, int expectedChunks)
        : m_document(document), m_reload(reload), m_expectedChunks(expectedChunks)
    {}

    void insert(const QString &chunk);
    void finish();
    void discard();

private:
    void start();

    QTextDocument *m_document;
    // Holds one edit block open from start() to finish(), so the pieces reach layout and listeners
    // as one change.
    QTextCursor m_cursor;
    QFutureInterface<void> m_progress;
    bool m_reload;
    bool m_started = false;
    // True between the start and the end of the progress report, so that finish() ends a running
    // one only.
    bool m_hasProgress = false;
    int m_expectedChunks;
    int m_inserted = 0;
};

void ChunkLoader::start()
{
    m_started = true;
    // An open starts without undo history; a reload can be undone.
    m_document->setUndoRedoEnabled(m_reload);
    if (!m_reload)
        m_document->clear();
    m_cursor = QTextCursor(m_document);
    m_cursor.beginEditBlock();
    // The old text goes inside the same edit block that brings the new one, so one undo restores
    // it. An open has cleared the document already.
    if (m_reload) {
        m_cursor.select(QTextCursor::Document);
        m_cursor.removeSelectedText();
    }
    // A file of a single piece gets no progress display, and insert() then does not run the event
    // loop either.
    if (m_expectedChunks > 1) {
        m_hasProgress = true;
        m_progress.setProgressRange(0, m_expectedChunks);
        Core::ProgressManager::addTask(m_progress.future(), TextDocument::tr("Opening File"),
                                       "TextEditor.Task.OpenFile");
        m_progress.reportStarted();
    }
}

void ChunkLoader::insert(const QString &chunk)
{
    if (!m_started)
        start();
    m_cursor.insertText(chunk);
    ++m_inserted;
    if (!m_hasProgress)
        return;
    // Limited because a file can yield more pieces than its size promised, for instance if it grew
    // meanwhile.
    m_progress.setProgressValue(qMin(m_inserted, m_expectedChunks));
    // Keys and mouse wait, so nobody types into a half-loaded text. Other events do run and may
    // ask for a reload, which reload() puts off by the loading flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ChunkLoader::finish()
{
    if (!m_started)
        start(); // an empty file still empties the document
    // From here the layout and the listeners see the whole text at once.
    m_cursor.endEditBlock();
    if (m_hasProgress) {
        m_progress.setProgressValue(m_expectedChunks);
        m_progress.reportFinished();
        m_hasProgress = false;
    }
    // Needed after an open, which switched the undo history off; after a reload it is on already.
    m_document->setUndoRedoEnabled(true);
}

// Takes back what a read that failed half-way put in.
void ChunkLoader::discard()
{
    // A read that failed before its first piece has changed nothing, so there is nothing to take
    // back.
    if (!m_started)
        return;
    // With 0 expected pieces, the start() that openImpl() causes by calling finish() after a
    // failed open brings up no second progress display.
    m_expectedChunks = 0;
    // The edit block has to be closed before undo() can take the removal and the insertions back
    // in one step.
    finish();
    if (m_reload)
        m_document->undo();
    else
        m_document->clear();
    // Lets finish() start over, which leaves an empty document after a failed open.
    m_started = false;
}

// The document base decodes 64 KiB of input per piece.
static int expectedChunkCount(const QString &fileName)
{
    const qint64 chunkSize = 65536;
    // Rounds up: 65536 bytes make 1 piece and 65537 make 2. An empty file would give 0 and is
    // raised to 1.
    return int(qBound<qint64>(1, (QFileInfo(fileName).size() + chunkSize - 1) / chunkSize,
                              std::numeric_limits<int>::max()));
}

// Does the work of open() and reload(): it reads the file, stamps the revisions, and settles the
// modified state and the path. A failed reload returns early with the old text, while a failed
// open goes on and ends with an empty document.
Core::IDocument::OpenResult TextDocument::openImpl(QString *errorString, const QString &fileName,
                                                   const QString &realFileName, bool reload)
{
    if (fileName.isEmpty())
        return OpenResult::ReadFailed;

    // Asks about the file that a save would write, not the copy the text may come from.
    d->fileIsReadOnly = !QFileInfo(fileName).isWritable();

    // Kept as it is read, so that a subclass need not gather the whole text
    // from the document again.
    const bool keepText = keepsReadText();
    d->readText = QString();
    d->readTextRevision = -1;
    if (keepText) {
        // Room is reserved from the size in bytes to avoid growing the string piece by piece. The
        // bound keeps the number within int; it does not limit the text.
        d->readText.reserve(int(qBound<qint64>(0, QFileInfo(realFileName).size(),
                                               std::numeric_limits<int>::max() / 2)));
    }
    ChunkLoader loader(&d->document, reload, expectedChunkCount(realFileName));
    // Remembers the old value, so that a load within another one does not clear the flag too
    // early.
    const bool wasLoading = std::exchange(d->loading, true);
    const auto insert = [this, &loader, keepText](const QString &text) {
        // The document gets the piece before the copy does. The event loop may run inside this
        // call, but the gathered text is used only if the revision still agrees.
        loader.insert(text);
        if (keepText)
            d->readText += asPlainText(text);
    };
    // A CR LF split by the end of a piece is one line end, as in one piece.
    bool crPending = false;
    const ReadResult readResult = read(
                realFileName,
                [&insert, &crPending](const QString &chunk) {
                    QString text = chunk;
                    if (crPending)
                        text.prepend(QLatin1Char('\r'));
                    // Held back until the next piece is known: "a\r" and "\nb" are inserted as "a"
                    // and "\r\nb", which gives one line end and not two.
                    crPending = text.endsWith(QLatin1Char('\r'));
                    if (crPending)
                        text.chop(1);
                    insert(text);
                },
                errorString);
    // A decoding error is not among the failures: the text is shown with replacement characters,
    // and save() guards against their being written.
    const bool readFailed = readResult == Utils::TextFileFormat::ReadIOError
            || readResult == Utils::TextFileFormat::ReadMemoryAllocationError;
    // A carriage return at the very end of the file has no piece after it and would be lost
    // without this.
    if (crPending && !readFailed)
        insert(QString(QLatin1Char('\r')));
    d->loading = wasLoading;
    if (readFailed) {
        d->readText = QString();
        loader.discard();
        // A reload that read nothing keeps what the user has.
        if (reload)
            return OpenResult::ReadFailed;
    }
    loader.finish();
    // Read after finish(), because the edits have to be complete for the revision to stand for
    // this text.
    if (keepText && !readFailed)
        d->readTextRevision = d->document.revision();
    d->tooLargeMessage.clear();

    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    ORB_ASSERT(documentLayout, return OpenResult::CannotHandle);
    // Set before setModified() below, whose signal may run updateRevisions(). With the two
    // revisions equal that returns at once, and the freshly loaded lines are not marked as
    // changed.
    documentLayout->lastSaveRevision = d->autoSaveRevision = d->document.revision();
    // Inserting without undo leaves the first block at its revision from
    // before the load, which would count it as changed; the others are new.
    d->document.firstBlock().setRevision(documentLayout->lastSaveRevision);
    // Text restored from a copy is not what the file holds, so it counts as modified.
    d->document.setModified(fileName != realFileName);
    setFilePath(Utils::FileName::fromUserInput(fileName));
    // The copy's replacement characters decode cleanly; the bytes they stand
    // for are still in the file that a save would write over.
    d->fileHasDecodingError = false;
    // If the copy itself did not decode, save() refuses already and the second read is spared.
    if (!readFailed && fileName != realFileName && !hasDecodingError()) {
        // A separate format, so that reading the original file merely to test it leaves the
        // document's format alone.
        Utils::TextFileFormat fileFormat;
        QString probeError;
        d->fileHasDecodingError =
                Utils::TextFileFormat::readFileInChunks(
                        fileName, codec(), [](const QString &) {}, &fileFormat, &probeError,
                        nullptr, Core::EditorManager::maxTextFileSize())
                == Utils::TextFileFormat::ReadEncodingError;
    }

    return readFailed ? OpenResult::ReadFailed : OpenResult::Opened;
}

bool TextDocument::reload(QString *errorString, const QTextCodec *codec)
{
    ORB_ASSERT(codec, return false);
    // The codec comes first, as the read uses it. It stays set even if the reload fails.
    setCodec(codec);
    return reload(errorString);
}

bool TextDocument::reload(QString *errorString)
{
    // A reload asked for while a load lets the event loop run would mix its
    // text into that load's: it is done after it, from the file as it is then.
    if (d->loading) {
        d->reloadAgain = true;
        // True here means that the request was taken on; the outcome shows in the later reload.
        return true;
    }
    bool success = false;
    // Another request can arrive during each pass, as the event loop may run there. The result is
    // that of the last pass.
    do {
        d->reloadAgain = false;
        success = reloadFromFile(errorString);
    } while (d->reloadAgain);
    return success;
}

bool TextDocument::reloadFromFile(QString *errorString)
{
    // Sent before anything changes. It is paired with reloadFinished(), which follows on failure
    // as well.
    emit aboutToReload();
    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    TextMarks marks;
    // Detached before the text is replaced; otherwise the destroyed blocks would take their marks
    // out of the cache and tell them they were removed.
    if (documentLayout)
        marks = documentLayout->documentClosing(); // the marks stay in marksCache

    const QString fileName = filePath().toString();
    const bool success = openImpl(errorString, fileName, fileName, /*reload=*/true)
            == OpenResult::Opened;

    // The marks are handed back after a failed reload too, since the old text is then still there.
    if (documentLayout)
        documentLayout->documentReloaded(marks, this);
    emit reloadFinished(success);
    return success;
}

bool TextDocument::reload(QString *errorString, ReloadFlag flag, ChangeType type)
{
    if (flag == IgnoreChange)
        return true;
    // The content is the same in this case, so the text and its undo history are left alone.
    if (type == PermissionsChanged) {
        checkPermissions();
        return true;
    }
    return reload(errorString);
}

void TextDocument::cleanWhitespace(const QTextCursor &cursor)
{
    // Asked before the cleaning, which can empty a selection made of trailing spaces only.
    bool hasSelection = cursor.hasSelection();
    QTextCursor copyCursor = cursor;
    // Visual navigation would make cursor moves skip hidden blocks, such as those in a fold.
    copyCursor.setVisualNavigation(false);
    copyCursor.beginEditBlock();
    // Asked for by the user, so unchanged lines and indentation are cleaned whatever the storage
    // settings say.
    cleanWhitespace(copyCursor, true, true);
    if (!hasSelection)
        ensureFinalNewLine(copyCursor);
    copyCursor.endEditBlock();
}

void TextDocument::cleanWhitespace(QTextCursor &cursor, bool cleanIndentation,
                                   bool inEntireDocument)
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    ORB_ASSERT(documentLayout, return);

    QTextBlock block = d->document.findBlock(cursor.selectionStart());
    QTextBlock end;
    // As in indenting, a selection that ends at a line start leaves that line out. Without a
    // selection the end stays invalid and the loop runs to the last block.
    if (cursor.hasSelection())
        end = d->document.findBlock(cursor.selectionEnd() - 1).next();

    while (block.isValid() && block != end) {
        // Unless the entire document is wanted, only lines changed since loading are cleaned,
        // including those already saved once, whose revisions are negative.
        if (inEntireDocument || block.revision() != documentLayout->lastSaveRevision) {
            // Read before the trailing whitespace goes. In a line with other characters the
            // leading part stays the same, so the index found in this text still fits.
            const QString blockText = block.text();
            TabSettings::stripTrailingWhitespace(cursor, block);
            if (cleanIndentation && !d->tabSettings.hasCleanIndentation(block)) {
                cursor.setPosition(block.position());
                const int firstNonSpace = TabSettings::firstNonSpaceIndex(blockText);
                // A line of whitespace only has no indentation worth keeping and becomes empty.
                if (firstNonSpace == blockText.length()) {
                    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                    cursor.removeSelectedText();
                } else {
                    // The column is kept while the characters change: with tabs to every eighth
                    // column, a tab and two spaces reach column 10, and the new indentation is
                    // built for 10.
                    const int column = d->tabSettings.columnAt(blockText, firstNonSpace);
                    // Positions, not cursor moves: a move lays out the whole line.
                    cursor.setPosition(block.position() + firstNonSpace, QTextCursor::KeepAnchor);
                    // Replaces the selected old indentation in one call.
                    cursor.insertText(d->tabSettings.indentationText(0, column, block));
                }
            }
        }
        block = block.next();
    }
}

void TextDocument::ensureFinalNewLine(QTextCursor &cursor)
{
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    // Selects the last character. The move fails only in an empty document, which gets no line
    // end.
    const bool emptyFile = !cursor.movePosition(QTextCursor::PreviousCharacter,
                                                QTextCursor::KeepAnchor);
    // Selected text shows a block end as a paragraph separator, not as "\n".
    if (!emptyFile && cursor.selectedText().at(0) != QChar::ParagraphSeparator) {
        // Drops the selection first, or the insertion would replace the last character instead of
        // following it.
        cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
        cursor.insertText(QLatin1String("\n"));
    }
}

void TextDocument::modificationChanged(bool modified)
{
    // The revision bar needs the saved state of every block.
    if (!modified)
        updateRevisions();
    // Sent in both directions, after the revisions are up to date, so receivers find the new
    // state.
    emit changed();
}

void TextDocument::updateRevisions()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    ORB_ASSERT(documentLayout, return);
    const int oldLastSaveRevision = documentLayout->lastSaveRevision;
    documentLayout->lastSaveRevision = d->document.revision();

    // Without an edit since the last stamp the blocks are right already; going on would gain
    // nothing.
    if (oldLastSaveRevision == documentLayout->lastSaveRevision)
        return;
    for (QTextBlock block = d->document.begin(); block.isValid(); block = block.next()) {
        // Qt gives an edited block the document's revision. Suppose the last save was at 10 and
        // this one is at 14: a block still at 10 becomes 14, unchanged, and one edited at 12
        // becomes -15, changed but saved. At the next save, at 20, these turn into 20 and -21, so
        // a changed line stays recognisable.
        if (block.revision() == oldLastSaveRevision)
            block.setRevision(documentLayout->lastSaveRevision);
        else
            block.setRevision(-documentLayout->lastSaveRevision - 1);
    }
}

void TextDocument::resetRevisions()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    ORB_ASSERT(documentLayout, return);
    // Makes the present text the starting point: all blocks get the current revision, so no line
    // counts as changed.
    documentLayout->lastSaveRevision = d->document.revision();
    for (QTextBlock block = d->document.begin(); block.isValid(); block = block.next())
        block.setRevision(documentLayout->lastSaveRevision);
}

TextMarks TextDocument::marks() const
{
    return d->marksCache;
}

bool TextDocument::addMark(TextMark *mark)
{
    // A mark belongs to one document at a time and has to be removed before it can be added
    // elsewhere.
    if (mark->baseTextDocument())
        return false;
    ORB_ASSERT(mark->lineNumber() >= 1, return false);
    // Marks count lines from 1, blocks from 0.
    const int blockNumber = mark->lineNumber() - 1;
    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    ORB_ASSERT(documentLayout, return false);
    const QTextBlock block = d->document.findBlockByNumber(blockNumber);
    // A line beyond the end is refused before anything has been changed.
    if (!block.isValid())
        return false;

    TextBlockUserData *userData = TextDocumentLayout::userData(block);
    // The block's list and the cache have to hold the same marks; removeMark() takes them out of
    // both.
    userData->addMark(mark);
    d->marksCache.append(mark);
    mark->updateLineNumber(blockNumber + 1);
    ORB_CHECK(mark->lineNumber() == blockNumber + 1); // a derived mark must store its line
    mark->updateBlock(block);
    mark->setBaseTextDocument(this);

    // An invisible mark is registered like the others but asks for no drawing.
    if (!mark->isVisible())
        return true;
    // A wider mark needs a relayout for the mark area; otherwise a repaint does.
    const double newMaxWidthFactor = qMax(mark->widthFactor(),
                                          documentLayout->maxMarkWidthFactor);
    // The first mark needs the area to appear, and a factor of 1.5 after 1.0 needs it wider; a
    // second mark of 1.0 fits as it is.
    const bool fullUpdate = !documentLayout->hasMarks
            || newMaxWidthFactor > documentLayout->maxMarkWidthFactor;
    documentLayout->hasMarks = true;
    documentLayout->maxMarkWidthFactor = newMaxWidthFactor;
    if (fullUpdate)
        documentLayout->requestUpdate();
    else
        emit documentLayout->updateExtraArea();
    return true;
}

void TextDocument::removeMarkFromMarksCache(TextMark *mark)
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    ORB_ASSERT(documentLayout, return);
    // The block's list is left alone, because the destructor of the block data calls this while it
    // goes through that list.
    d->marksCache.removeAll(mark);

    // With the last mark gone the area goes back to its initial state, which needs a new layout.
    if (d->marksCache.isEmpty()) {
        documentLayout->hasMarks = false;
        documentLayout->maxMarkWidthFactor = 1.0;
        documentLayout->requestUpdate();
        return;
    }

    if (!mark->isVisible())
        return;

    // Such a mark did not set the width: removing one of 1.2 while the widest is 1.5 changes
    // nothing but the picture.
    if (documentLayout->maxMarkWidthFactor == 1.0 || mark->widthFactor() == 1.0
            || mark->widthFactor() < documentLayout->maxMarkWidthFactor) {
        emit documentLayout->updateExtraArea();
        return;
    }

    // The widest mark may have gone: find the widest of the rest.
    double maxWidthFactor = 1.0;
    for (const TextMark *m : qAsConst(d->marksCache)) {
        if (!m->isVisible())
            continue;
        maxWidthFactor = qMax(m->widthFactor(), maxWidthFactor);
        if (maxWidthFactor == documentLayout->maxMarkWidthFactor)
            break; // the current factor is still needed
    }
    // If a mark of 2.0 went and the widest left is 1.5, the area shrinks and needs a layout. If
    // another of 2.0 remains, a repaint is enough.
    if (maxWidthFactor != documentLayout->maxMarkWidthFactor) {
        documentLayout->maxMarkWidthFactor = maxWidthFactor;
        documentLayout->requestUpdate();
    } else {
        emit documentLayout->updateExtraArea();
    }
}

// Takes the mark out of the block of `line`, where the document last put it.
static void removeMarkFromBlock(QTextDocument *document, TextMark *mark, int line)
{
    const QTextBlock block = document->findBlockByNumber(line - 1);
    // A mark missing from its block is only logged, so callers still go on to clear the cache and
    // the mark's document.
    TextBlockUserData *data = TextDocumentLayout::testUserData(block);
    if (!data || !data->removeMark(mark))
        qDebug() << "Could not find mark" << mark << "on line" << line;
}

void TextDocument::removeMark(TextMark *mark)
{
    // Relies on the mark's line number naming the block that holds it. Use moveMark() with the old
    // line if the number has changed already.
    removeMarkFromBlock(&d->document, mark, mark->lineNumber());
    removeMarkFromMarksCache(mark);
    // Makes the mark free to be added to this or another document.
    mark->setBaseTextDocument(nullptr);
}

void TextDocument::updateMark(TextMark *mark)
{
    Q_UNUSED(mark)
    auto documentLayout = qobject_cast<TextDocumentLayout *>(d->document.documentLayout());
    ORB_ASSERT(documentLayout, return);
    // The area's width and all marks are covered by one update, so the mark itself does not matter
    // here.
    documentLayout->requestUpdate();
}

void TextDocument::moveMark(TextMark *mark, int previousLine)
{
    // The mark carries its new line by now, so the old block can be found only through the line
    // passed in.
    removeMarkFromBlock(&d->document, mark, previousLine);
    removeMarkFromMarksCache(mark);
    // Has to come before addMark(), which refuses a mark that still has a document. If the new
    // line has no block, the mark ends up in no document.
    mark->setBaseTextDocument(nullptr);
    addMark(mark);
}

} // namespace TextEditor
