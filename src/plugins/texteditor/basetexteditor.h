#pragma once

#include "textdocument.h"
#include "texteditorwidget.h"

#include <core/editormanager/ieditor.h>

#include <QTextCursor>

namespace TextEditor {

namespace Internal { class BaseTextEditorPrivate; }

// The editor of every text document: owns its TextEditorWidget and offers
// text operations on the widget's cursor to code that does not know it.
class BaseTextEditor : public Core::IEditor
{
    Q_OBJECT

public:
    BaseTextEditor();
    ~BaseTextEditor() override;

    // The editor manager's current editor when it is a text editor.
    static BaseTextEditor *currentTextEditor();

    TextEditorWidget *editorWidget() const;
    TextDocument *textDocument() const;
    QTextCursor textCursor() const;

    void addContext(Core::Id id);

    // IEditor
    TextDocument *document() override;
    QString contextHelpId() const override;
    void setContextHelpId(const QString &id) override;
    Core::IEditor *duplicate() override;
    QByteArray saveState() const override;
    bool restoreState(const QByteArray &state) override;
    int currentLine() const override;
    int currentColumn() const override;
    void gotoLine(int line, int column = 0, bool centerLine = true) override;
    QWidget *toolBar() override;

    int columnCount() const;
    int rowCount() const;

    // Hook, called by the factory once the editor is complete.
    virtual void finalizeInitialization();
    virtual int position(TextEditorWidget::TextPositionOperation posOp
                         = TextEditorWidget::CurrentPosition, int at = -1) const;
    // Line 1-based, column 0-based.
    virtual bool convertPosition(int pos, int *line, int *column) const;
    virtual QString selectedText() const;
    // The edits act on the characters after the cursor and stop at the document's end.
    virtual void remove(int length);
    virtual void insert(const QString &text);
    virtual void replace(int length, const QString &text);
    virtual void setCursorPosition(int pos);
    virtual void select(int toPos);

private:
    friend class Internal::TextEditorFactoryPrivate;
    Internal::BaseTextEditorPrivate *d;
};

} // namespace TextEditor
