#pragma once

#include "refactoringchangesdata.h"
#include "refactoringfile.h"

#include <utils/changeset.h>

#include <QList>
#include <QPair>
#include <QTextCursor>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {

class TextEditorWidget;

// Hands out the files of one refactoring; a language passes its own data to
// do the indenting and to hear of changed files.
class RefactoringChanges
{
public:
    using Range = Utils::ChangeSet::Range;
    // A range as cursors that follow the edits around it.
    using Selection = QPair<QTextCursor, QTextCursor>;

    RefactoringChanges();
    explicit RefactoringChanges(const RefactoringChangesDataPtr &data);
    virtual ~RefactoringChanges();

    // A new file object on every call, sharing this object's data.
    RefactoringFilePtr file(const QString &fileName) const;

    // The column is 1-based when a line is given; null when the editor opened
    // is no text editor.
    static TextEditorWidget *openEditor(const QString &fileName, bool activate, int line,
                                        int column);
    static QList<Selection> rangesToSelections(QTextDocument *document,
                                               const QList<Range> &ranges);

protected:
    RefactoringChangesDataPtr m_data;
};

} // namespace TextEditor
