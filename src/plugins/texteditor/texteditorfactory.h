#pragma once

#include <core/editormanager/ieditorfactory.h>
#include <utils/uncommentselection.h>

#include <functional>

namespace TextEditor {

class AutoCompleter;
class BaseHoverHandler;
class BaseTextEditor;
class CompletionAssistProvider;
class Indenter;
class SyntaxHighlighter;
class TextDocument;
class TextEditorWidget;

namespace Internal { class TextEditorFactoryPrivate; }

// The editor factory that language plugins configure with builder functions
// instead of subclassing; every editor it makes is assembled in one fixed
// order and can be duplicated.
class TextEditorFactory : public Core::IEditorFactory
{
    Q_OBJECT

public:
    explicit TextEditorFactory(QObject *parent = nullptr);
    ~TextEditorFactory() override;

    // Each builder returns a new object that the caller owns.
    using DocumentBuilder = std::function<TextDocument *()>;
    using EditorWidgetBuilder = std::function<TextEditorWidget *()>;
    using EditorBuilder = std::function<BaseTextEditor *()>;
    using AutoCompleterBuilder = std::function<AutoCompleter *()>;
    using IndenterBuilder = std::function<Indenter *()>;
    using SyntaxHighlighterBuilder = std::function<SyntaxHighlighter *()>;

    // Required before the first editor is made.
    void setDocumentBuilder(const DocumentBuilder &builder);
    void setEditorWidgetBuilder(const EditorWidgetBuilder &builder);
    void setEditorBuilder(const EditorBuilder &builder);
    void setAutoCompleterBuilder(const AutoCompleterBuilder &builder);
    void setIndenterBuilder(const IndenterBuilder &builder);
    void setSyntaxHighlighterBuilder(const SyntaxHighlighterBuilder &builder);

    void setCommentStyle(Utils::CommentMarkers::Style style);
    void setCodeFoldingSupported(bool supported);
    void setParenthesesMatchingEnabled(bool enabled);
    void setMarksVisible(bool visible);
    void setUseGenericHighlighter(bool enabled);
    // The factory owns the handlers; every editor uses the first.
    void addHoverHandler(BaseHoverHandler *handler);
    // The editor commands of this factory's editors, with the optional ones
    // given as TextEditorActionHandler flags.
    void setEditorActionHandlers(uint optionalActions);

    Core::IEditor *createEditor() override;

private:
    friend class Internal::TextEditorFactoryPrivate;
    Internal::TextEditorFactoryPrivate *d;
};

} // namespace TextEditor
