/*
 * Creates the file objects of one refactoring around a shared data pointer, opens editors at a
 * place in the text and turns offset ranges into pairs of cursors. RefactoringFile::apply() uses
 * both static helpers: openEditor() before it edits, rangesToSelections() just before the text
 * changes.
 */
#include "refactoringchanges.h"

#include "texteditorwidget.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

#include <QTextDocument>

#include <algorithm>

namespace TextEditor {

RefactoringChanges::RefactoringChanges()
    : m_data(new RefactoringChangesData)
{
}

RefactoringChanges::RefactoringChanges(const RefactoringChangesDataPtr &data)
    : m_data(data)
{
}

RefactoringChanges::~RefactoringChanges() = default;

RefactoringFilePtr RefactoringChanges::file(const QString &fileName) const
{
    return RefactoringFilePtr(new RefactoringFile(fileName, m_data));
}

TextEditorWidget *RefactoringChanges::openEditor(const QString &fileName, bool activate,
                                                 int line, int column)
{
    Core::EditorManager::OpenEditorFlags flags = Core::EditorManager::SkipNavigationHistory;
    if (!activate)
        flags |= Core::EditorManager::KeepCurrentEditor;
    // The editor manager counts columns from 0.
    if (line != -1)
        --column;
    Core::IEditor *editor = Core::EditorManager::openEditorAt(fileName, line, column, Core::Id(),
                                                              flags);
    return editor ? qobject_cast<TextEditorWidget *>(editor->widget()) : nullptr;
}

QList<RefactoringChanges::Selection> RefactoringChanges::rangesToSelections(
    QTextDocument *document, const QList<Range> &ranges)
{
    QList<Selection> selections;
    for (const Range &range : ranges) {
        QTextCursor start(document);
        start.setPosition(range.start);
        // Text inserted at the start falls inside the range.
        start.setKeepPositionOnInsert(true);
        // The end cursor keeps Qt's default and moves behind text inserted at it. Three characters
        // inserted at 5 turn the range 5 to 10 into 5 to 13.
        QTextCursor end(document);
        // characterCount() includes the final paragraph separator: "abc" counts 4, so an end of 10
        // becomes 3. QTextCursor would ignore a position past the end and stay at 0.
        end.setPosition(std::min(range.end, document->characterCount() - 1));
        selections.append({start, end});
    }
    return selections;
}

} // namespace TextEditor
