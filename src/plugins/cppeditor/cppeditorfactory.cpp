#include "cppeditorfactory.h"

#include "cppeditor.h"
#include "cppeditorconstants.h"
#include "cpphoverhandler.h"

#include <texteditor/textdocument.h>
#include <texteditor/texteditoractionhandler.h>

#include <QCoreApplication>

namespace CppEditor::Internal {

// The document brings its own highlighter, indenter and completion provider.
CppEditorFactory::CppEditorFactory(QObject *parent)
    : TextEditorFactory(parent)
{
    setId(Constants::CPPEDITOR_ID);
    setDisplayName(QCoreApplication::translate("OpenWith::Editors",
                                               Constants::CPPEDITOR_DISPLAY_NAME));
    addMimeType(Constants::C_SOURCE_MIMETYPE);
    addMimeType(Constants::C_HEADER_MIMETYPE);
    addMimeType(Constants::CPP_SOURCE_MIMETYPE);
    addMimeType(Constants::CPP_HEADER_MIMETYPE);

    setDocumentBuilder([] { return new TextEditor::TextDocument(Constants::CPPEDITOR_ID); });
    setEditorBuilder([] { return new CppEditor; });

    setCommentStyle(Utils::CommentMarkers::CppComment);
    setCodeFoldingSupported(true);
    setMarksVisible(true);
    setParenthesesMatchingEnabled(true);

    setEditorActionHandlers(TextEditor::TextEditorActionHandler::AutoIndentSelection
                            | TextEditor::TextEditorActionHandler::UnCommentSelection
                            | TextEditor::TextEditorActionHandler::UnFoldAll
                            | TextEditor::TextEditorActionHandler::FollowSymbolUnderCursor);

    addHoverHandler(new CppHoverHandler);
}

} // namespace CppEditor::Internal
