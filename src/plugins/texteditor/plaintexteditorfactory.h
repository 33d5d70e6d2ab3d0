#pragma once

#include "texteditorfactory.h"
#include "texteditorwidget.h"

namespace TextEditor {

// The editor of text files that no language claims.
class PlainTextEditorFactory : public TextEditorFactory
{
    Q_OBJECT

public:
    explicit PlainTextEditorFactory(QObject *parent = nullptr);
    ~PlainTextEditorFactory() override;

    static PlainTextEditorFactory *instance();
};

// Marks its document as plain text once the editor exists.
class PlainTextEditorWidget : public TextEditorWidget
{
public:
    explicit PlainTextEditorWidget(QWidget *parent = nullptr);

    void finalizeInitialization() override;
};

} // namespace TextEditor
