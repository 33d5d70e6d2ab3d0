#pragma once

#include <QSharedPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace TextEditor {

class TextDocument;

// What a language adds to refactoring changes: indentation with its own
// indenter and word of the files that were changed. The base does neither.
class RefactoringChangesData
{
public:
    RefactoringChangesData() = default;
    virtual ~RefactoringChangesData();

    // The selection spans the lines to indent; textDocument is the document
    // of the file's editor, null when the file is not open.
    virtual void indentSelection(const QTextCursor &selection, const QString &fileName,
                                 const TextDocument *textDocument) const;
    virtual void reindentSelection(const QTextCursor &selection, const QString &fileName,
                                   const TextDocument *textDocument) const;
    // Told after apply() changed the file.
    virtual void fileChanged(const QString &fileName);

private:
    Q_DISABLE_COPY(RefactoringChangesData)
};

// Shared by a RefactoringChanges object and every file it hands out.
using RefactoringChangesDataPtr = QSharedPointer<RefactoringChangesData>;

} // namespace TextEditor
