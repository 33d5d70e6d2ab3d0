/*
 * Describes the C++ editor to the text editor framework: its id, its MIME types, and the builders
 * that make the document, widget, editor and auto-completer. The builders are lambdas, so nothing
 * is built until the framework calls them.
 */
#include "cppeditorfactory.h"

#include "cppautocompleter.h"
#include "cppeditor.h"
#include "cppeditorconstants.h"
#include "cppeditordocument.h"
#include "cppeditorwidget.h"
#include "cpphoverhandler.h"

#include <texteditor/texteditoractionhandler.h>

#include <QCoreApplication>

namespace CppEditor::Internal {

// The document brings its own highlighter, indenter and completion provider.
CppEditorFactory::CppEditorFactory(QObject *parent)
    : TextEditorFactory(parent)
{
    // CppEditorPlugin uses the same id as the context of its editor commands, so the two must stay
    // equal for the shortcuts to work in this editor.
    setId(Constants::CPPEDITOR_ID);
    setDisplayName(QCoreApplication::translate("OpenWith::Editors",
                                               Constants::CPPEDITOR_DISPLAY_NAME));
    addMimeType(Constants::C_SOURCE_MIMETYPE);
    addMimeType(Constants::C_HEADER_MIMETYPE);
    addMimeType(Constants::CPP_SOURCE_MIMETYPE);
    addMimeType(Constants::CPP_HEADER_MIMETYPE);

    setDocumentBuilder([] { return new CppEditorDocument; });
    setEditorWidgetBuilder([] { return new CppEditorWidget; });
    setEditorBuilder([] { return new CppEditor; });
    setAutoCompleterBuilder([] { return new CppAutoCompleter; });

    setCommentStyle(Utils::CommentMarkers::CppComment);
    setCodeFoldingSupported(true);
    setMarksVisible(true);
    setParenthesesMatchingEnabled(true);

    // Switches on the generic text editor actions that this editor supports; the plugin's menus
    // refer to some of them by id.
    setEditorActionHandlers(TextEditor::TextEditorActionHandler::AutoIndentSelection
                            | TextEditor::TextEditorActionHandler::UnCommentSelection
                            | TextEditor::TextEditorActionHandler::UnFoldAll
                            | TextEditor::TextEditorActionHandler::FollowSymbolUnderCursor);

    addHoverHandler(new CppHoverHandler);
}

} // namespace CppEditor::Internal
