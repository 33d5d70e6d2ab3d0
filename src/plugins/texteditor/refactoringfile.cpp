/*
 * Queues edits to one text and carries them out in apply(), on the editor's document if there is
 * one, else on a document filled from disk at first use. All reading goes through
 * mutableDocument() or cursor(), which prefer the editor. apply() first runs its checks and may
 * open an editor, then applyEdits() changes the text, and writeBack() saves it if it came from
 * disk. The codec in m_textFileFormat marks such a text; without it nothing is written.
 */
#include "refactoringfile.h"

#include "refactoringchanges.h"
#include "textdocument.h"
#include "texteditorwidget.h"

#include <core/dialogs/readonlyfilesdialog.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/messagemanager.h>

#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextDocument>
#include <QtDebug>

namespace TextEditor {

RefactoringFile::RefactoringFile(const QString &fileName, const RefactoringChangesDataPtr &data)
    : m_fileName(fileName)
    , m_data(data)
{
    // With several editors on the file the first one counts. If its widget is no TextEditorWidget,
    // m_editor stays null and the text is read from disk as for a file that is not open.
    const QList<Core::IEditor *> editors = Core::DocumentModel::editorsForFilePath(fileName);
    if (!editors.isEmpty())
        m_editor = qobject_cast<TextEditorWidget *>(editors.first()->widget());
}

// A document passed in keeps mutableDocument() from reading fileName, so no codec is set.
RefactoringFile::RefactoringFile(QTextDocument *document, const QString &fileName)
    : m_fileName(fileName)
    , m_document(document)
{
}

static QString fileNameOf(const TextEditorWidget *editor)
{
    const TextDocument *document = editor ? editor->textDocument() : nullptr;
    return document ? document->filePath().toString() : QString();
}

RefactoringFile::RefactoringFile(TextEditorWidget *editor)
    : m_fileName(fileNameOf(editor))
    , m_editor(editor)
{
}

RefactoringFile::~RefactoringFile() = default;

bool RefactoringFile::isValid() const
{
    // The name is tested first, as document() may read the file. It is never null, so a file that
    // could not be read still counts as valid here.
    return !m_fileName.isEmpty() && document();
}

const QTextDocument *RefactoringFile::document() const
{
    return mutableDocument();
}

QTextDocument *RefactoringFile::mutableDocument() const
{
    // The editor is asked on each call: once apply() has opened one, its document takes the place
    // of a text read from disk before.
    if (m_editor)
        return m_editor->document();
    if (m_document)
        return m_document.get();

    QString fileContents;
    if (!m_fileName.isEmpty()) {
        QString error;
        const Utils::TextFileFormat::ReadResult result = Utils::TextFileFormat::readFile(
            m_fileName, Core::EditorManager::defaultTextCodec(), &fileContents,
            &m_textFileFormat, &error, nullptr, maxReadSize());
        m_readError.clear();
        if (result != Utils::TextFileFormat::ReadSuccess) {
            qWarning("%s", qPrintable(QLatin1String("Could not read ") + m_fileName
                                      + QLatin1String(". Error: ") + error));
            m_readError = error;
            // Without a codec, apply() never writes the text back.
            m_textFileFormat.codec = nullptr;
            fileContents.clear();
        }
    }
    // Kept apart from the document, which the edits will change: changedOnDisk() compares the file
    // with this text.
    m_diskText = fileContents;
    // Always a document, so that callers need no null test.
    m_document.reset(new QTextDocument(fileContents));
    return m_document.get();
}

QTextCursor RefactoringFile::cursor() const
{
    // textCursor() returns a copy, so textOf() and lineAndColumn() can move it without moving the
    // cursor the user sees.
    if (m_editor)
        return m_editor->textCursor();
    if (!m_fileName.isEmpty())
        return QTextCursor(mutableDocument());
    return QTextCursor();
}

QString RefactoringFile::fileName() const
{
    return m_fileName;
}

TextEditorWidget *RefactoringFile::editor() const
{
    return m_editor;
}

int RefactoringFile::position(int line, int column) const
{
    ORB_ASSERT(line != 0, return -1);
    ORB_ASSERT(column != 0, return -1);
    if (const QTextDocument *doc = document())
        return doc->findBlockByNumber(line - 1).position() + column - 1;
    return -1;
}

void RefactoringFile::lineAndColumn(int offset, int *line, int *column) const
{
    // When a check fails, the outputs keep whatever the caller had put in them.
    ORB_ASSERT(line, return);
    ORB_ASSERT(column, return);
    ORB_ASSERT(offset >= 0, return);
    QTextCursor c(cursor());
    c.setPosition(offset);
    *line = c.blockNumber() + 1;
    *column = c.positionInBlock() + 1;
}

QChar RefactoringFile::charAt(int position) const
{
    if (const QTextDocument *doc = document())
        return doc->characterAt(position);
    return QChar();
}

QString RefactoringFile::textOf(int start, int end) const
{
    QTextCursor c = cursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    // Qt separates the lines of selected text by U+2029, not by a newline; callers that look for
    // line ends have to expect that.
    return c.selectedText();
}

QString RefactoringFile::textOf(const Range &range) const
{
    return textOf(range.start, range.end);
}

void RefactoringFile::setChangeSet(const Utils::ChangeSet &changeSet)
{
    if (m_fileName.isEmpty())
        return;
    // Replaces an earlier change set, while the indent and reindent ranges add up.
    m_changes = changeSet;
}

void RefactoringFile::appendIndentRange(const Range &range)
{
    if (m_fileName.isEmpty())
        return;
    // The offsets count in the text before the change set is applied; applyEdits() makes them
    // follow it.
    m_indentRanges.append(range);
}

void RefactoringFile::appendReindentRange(const Range &range)
{
    if (m_fileName.isEmpty())
        return;
    m_reindentRanges.append(range);
}

void RefactoringFile::setOpenEditor(bool activate, int position)
{
    m_openEditor = true;
    m_activateEditor = activate;
    m_editorCursorPosition = position;
}

static void reportFailure(const QString &fileName, const QString &error)
{
    // The message goes in as an argument because a percent sign in the file name would otherwise
    // be read as a format.
    qWarning("%s", qPrintable(QLatin1String("Could not apply changes to ") + fileName
                              + QLatin1String(". Error: ") + error));
    // Both values go into a single arg() call: with chained calls a "%2" in the file name would be
    // replaced by the error.
    Core::MessageManager::write(QCoreApplication::translate(
                                    "RefactoringFile::apply",
                                    "Could not apply changes to %1. Error: %2")
                                    .arg(QDir::toNativeSeparators(fileName), error));
}

// The checks come before the first edit, so when one of them returns false the text is unchanged
// and the edits stay queued. After a failed write the queue is empty, but the document holds the
// edits.
bool RefactoringFile::apply()
{
    const bool hasEdits = !m_changes.isEmpty() || !m_indentRanges.isEmpty()
                          || !m_reindentRanges.isEmpty();
    // The edits were made against the text read from disk: over what someone
    // saved meanwhile they would garble or lose it.
    if (m_data && hasEdits && !m_editor && m_document && m_textFileFormat.codec
        && changedOnDisk()) {
        reportFailure(m_fileName, QCoreApplication::translate(
                                      "RefactoringFile::apply",
                                      "The file was changed on disk after it was read."));
        return false;
    }

    // A file without name is never written: nothing to make writable.
    if (!m_fileName.isEmpty() && !QFileInfo(m_fileName).isWritable()) {
        Core::ReadOnlyFilesDialog roDialog(m_fileName, Core::ICore::mainWindow());
        roDialog.setShowFailWarning(true, QCoreApplication::translate(
                                              "RefactoringFile::apply",
                                              "Refactoring cannot be applied."));
        if (roDialog.exec() == Core::ReadOnlyFilesDialog::RO_Cancel)
            return false;
    }

    if (m_openEditor && !m_fileName.isEmpty()) {
        // Line and column are taken before the edits, so the position counts in the old text.
        // Without a position the line stays -1 and openEditor() leaves the column as it is.
        int line = -1;
        int column = -1;
        if (m_editorCursorPosition != -1)
            lineAndColumn(m_editorCursorPosition, &line, &column);
        // Null if the file opens in something other than a text editor; the edits then go to the
        // text from disk.
        m_editor = RefactoringChanges::openEditor(m_fileName, m_activateEditor, line, column);
        // The request holds for one apply() only; the next one opens nothing unless
        // setOpenEditor() is called again.
        m_openEditor = false;
        m_activateEditor = false;
        m_editorCursorPosition = -1;
    }

    // The edits would go to an empty document and nowhere else: a caller
    // that moves text into this file must not take it away elsewhere.
    if (m_data && hasEdits && !m_editor && !m_fileName.isEmpty() && mutableDocument()
        && !m_textFileFormat.codec) {
        // The call of mutableDocument() in the condition triggers the first read if there was
        // none, and only that read sets the codec and m_readError.
        reportFailure(m_fileName, m_readError);
        return false;
    }
    // Its editor is read-only, and the document cannot be saved.
    const TextDocument *editorDocument = m_editor ? m_editor->textDocument() : nullptr;
    if (m_data && hasEdits && editorDocument && editorDocument->hasDecodingError()) {
        reportFailure(m_fileName, QCoreApplication::translate(
                                      "RefactoringFile::apply",
                                      "The file could not be decoded with the encoding \"%1\".")
                                      .arg(editorDocument->codec()
                                               ? QString::fromLatin1(editorDocument->codec()->name())
                                               : QString()));
        return false;
    }

    // Stays true when there is nothing to apply and when the edits go to an editor, whose document
    // is not saved here.
    bool written = true;
    if (m_data && hasEdits && mutableDocument()) {
        applyEdits();
        // Only a file read from disk has a codec to write it back with.
        if (!m_editor && m_textFileFormat.codec) {
            ORB_ASSERT(!m_fileName.isEmpty(), return false);
            written = writeBack();
        }
        fileChanged();
    }

    m_appliedOnce = true;
    return written;
}

qint64 RefactoringFile::maxReadSize() const
{
    return Core::EditorManager::maxTextFileSize();
}

void RefactoringFile::fileChanged()
{
    // Needs m_data, which apply() has tested before it calls this.
    if (!m_fileName.isEmpty())
        m_data->fileChanged(m_fileName);
}

// The selection from the first cursor to the second, as it is now.
static QTextCursor selectionCursor(const RefactoringChanges::Selection &selection)
{
    // Built right before each use, because the change set and the indenting of earlier selections
    // move the two cursors.
    QTextCursor cursor(selection.first.document());
    cursor.setPosition(selection.first.position());
    cursor.setPosition(selection.second.position(), QTextCursor::KeepAnchor);
    return cursor;
}

void RefactoringFile::applyEdits()
{
    QTextCursor c = cursor();
    // Repeated applies of one file undo as one step.
    if (m_appliedOnce)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();

    // Made before the changes, so that they follow the edits.
    QTextDocument *doc = mutableDocument();
    const QList<RefactoringChanges::Selection> indentSelections
        = RefactoringChanges::rangesToSelections(doc, m_indentRanges);
    // From here the cursors hold the places; emptying the list keeps a later apply() from
    // indenting them again.
    m_indentRanges.clear();
    const QList<RefactoringChanges::Selection> reindentSelections
        = RefactoringChanges::rangesToSelections(doc, m_reindentRanges);
    m_reindentRanges.clear();

    m_changes.apply(&c);
    m_changes.clear();

    const TextDocument *textDocument = m_editor ? m_editor->textDocument() : nullptr;
    // Indenting comes after the change set so that the language sees the new text, and inside the
    // edit block so that one undo takes back both.
    for (const RefactoringChanges::Selection &selection : indentSelections)
        m_data->indentSelection(selectionCursor(selection), m_fileName, textDocument);
    for (const RefactoringChanges::Selection &selection : reindentSelections)
        m_data->reindentSelection(selectionCursor(selection), m_fileName, textDocument);

    // Has to be reached on every path, or the document stays in an open edit block; an early
    // return above would need its own call.
    c.endEditBlock();
}

bool RefactoringFile::changedOnDisk() const
{
    // A file gone or replaced by a folder is overwritten by nobody: the
    // write creates it again or fails and says so.
    const QFileInfo info(m_fileName);
    if (!info.isFile())
        return false;
    QString text;
    // Read into locals: m_textFileFormat and m_diskText must go on describing the text that the
    // edits were made against.
    Utils::TextFileFormat format;
    QString error;
    const Utils::TextFileFormat::ReadResult result = Utils::TextFileFormat::readFile(
        m_fileName, m_textFileFormat.codec, &text, &format, &error, nullptr, maxReadSize());
    // A failed read counts as a change, since nothing can be compared. So does a different codec,
    // byte order mark or line ending with equal text, because writing in the remembered format
    // would undo it.
    return result != Utils::TextFileFormat::ReadSuccess || text != m_diskText
           || format.codec != m_textFileFormat.codec
           || format.hasUtf8Bom != m_textFileFormat.hasUtf8Bom
           || format.lineTerminationMode != m_textFileFormat.lineTerminationMode;
}

bool RefactoringFile::writeBack()
{
    QString error;
    const QString text = TextDocument::fileText(mutableDocument());
    // The encoding test comes first, so a text that the codec cannot hold fails before writeFile()
    // touches the file.
    if (m_textFileFormat.canEncode(text, m_fileName, &error)
            && m_textFileFormat.writeFile(m_fileName, text, &error)) {
        // Becomes the new base for changedOnDisk(); otherwise the next apply() would take this
        // write for someone else's.
        m_diskText = text;
        return true;
    }
    reportFailure(m_fileName, error);
    return false;
}

} // namespace TextEditor
