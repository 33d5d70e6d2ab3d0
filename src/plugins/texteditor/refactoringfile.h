#pragma once

#include "refactoringchangesdata.h"

#include <utils/changeset.h>
#include <utils/textfileformat.h>

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QTextCursor>

#include <memory>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {

class RefactoringChanges;
class TextEditorWidget;

// The edits of one refactoring to one file: applied to the document of its
// editor when the file is open, else to the file on disk in its own format.
class RefactoringFile
{
public:
    using Range = Utils::ChangeSet::Range;

    // Takes ownership of the document; a file without data applies nothing.
    RefactoringFile(QTextDocument *document, const QString &fileName);
    explicit RefactoringFile(TextEditorWidget *editor);
    virtual ~RefactoringFile();

    bool isValid() const;

    // Never null: a file that is not open is read on first use, an
    // unreadable one gives an empty document.
    const QTextDocument *document() const;
    QTextDocument *mutableDocument() const;
    // Null for a file without name and editor.
    QTextCursor cursor() const;

    QString fileName() const;
    TextEditorWidget *editor() const;

    // Line and column are 1-based.
    int position(int line, int column) const;
    void lineAndColumn(int offset, int *line, int *column) const;

    QChar charAt(int position) const;
    QString textOf(int start, int end) const;
    QString textOf(const Range &range) const;

    // Ignored by a file without name.
    void setChangeSet(const Utils::ChangeSet &changeSet);
    void appendIndentRange(const Range &range);
    void appendReindentRange(const Range &range);

    // Makes apply() open the file in an editor, with the cursor at the
    // position unless it is -1.
    void setOpenEditor(bool activate = false, int position = -1);

    // Repeated calls join one undo step in an editor. False when the user
    // cancelled making the file writable, the file could not be read or
    // written, or it was read from disk and changed there since: then it is
    // left as is.
    bool apply();

protected:
    RefactoringFile(const QString &fileName, const RefactoringChangesDataPtr &data);

    // Tells the data that the file was changed.
    virtual void fileChanged();
    // How many bytes of the file on disk are read at most, by default no more
    // than an editor opens as text. A larger file reads as one that cannot be
    // read.
    virtual qint64 maxReadSize() const;

    QString m_fileName;
    RefactoringChangesDataPtr m_data;
    mutable Utils::TextFileFormat m_textFileFormat;
    // The text as last read from or written to disk.
    mutable QString m_diskText;
    // Why the file could not be read; empty when it was.
    mutable QString m_readError;
    mutable std::unique_ptr<QTextDocument> m_document;
    // An editor closed meanwhile counts as none.
    QPointer<TextEditorWidget> m_editor;
    Utils::ChangeSet m_changes;
    QList<Range> m_indentRanges;
    QList<Range> m_reindentRanges;
    bool m_openEditor = false;
    bool m_activateEditor = false;
    int m_editorCursorPosition = -1;
    bool m_appliedOnce = false;

private:
    Q_DISABLE_COPY(RefactoringFile)

    void applyEdits();
    bool changedOnDisk() const;
    bool writeBack();

    friend class RefactoringChanges;
};

using RefactoringFilePtr = QSharedPointer<RefactoringFile>;

} // namespace TextEditor
