#pragma once

#include <texteditor/textstyles.h>

#include <QList>
#include <QObject>
#include <QTextEdit>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace TextEditor { class TextEditorWidget; }

namespace CppEditor::Internal {

// In-place renaming of the local variable under the cursor: the edits of
// one use are copied into the others while the mode is active.
class CppLocalRenaming : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CppLocalRenaming)

public:
    explicit CppLocalRenaming(TextEditor::TextEditorWidget *editorWidget);

    // False when the cursor is on none of the selections last delivered.
    bool start();
    bool isActive() const;
    void stop();

    // Each answers whether the mode took the request over.
    bool handleKeyPress(QKeyEvent *e);
    bool handlePaste();
    bool handleCut();
    bool handleSelectAll();
    bool encourageApply();

public slots:
    void updateSelectionsForVariableUnderCursor(const QList<QTextEdit::ExtraSelection> &selections);
    void onContentsChangeOfEditorWidgetDocument(int position, int charsRemoved, int charsAdded);

signals:
    void finished();
    void processKeyPressNormally(QKeyEvent *e);

private:
    QTextEdit::ExtraSelection &renameSelection();
    int renameSelectionBegin();
    int renameSelectionEnd();
    bool isWithinRenameSelection(int position);
    bool findRenameSelection(int cursorPosition);
    void updateRenamingSelectionCursor(const QTextCursor &cursor);
    void updateRenamingSelectionFormat(TextEditor::TextStyle style);
    void updateEditorWidgetWithSelections();
    void changeOtherSelectionsText(const QString &text);
    void startRenameChange();
    void finishRenameChange();

    TextEditor::TextEditorWidget *m_editorWidget;
    QList<QTextEdit::ExtraSelection> m_selections;
    int m_renameSelectionIndex = -1;
    bool m_modifyingSelections = false;
    bool m_renameSelectionChanged = false;
    bool m_firstRenameChangeExpected = false;
};

} // namespace CppEditor::Internal
