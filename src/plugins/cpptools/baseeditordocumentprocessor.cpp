#include "baseeditordocumentprocessor.h"

#include <utils/orbassert.h>

namespace CppTools {

BaseEditorDocumentProcessor::BaseEditorDocumentProcessor(TextEditor::TextDocument *document)
    : m_textDocument(document)
{
    ORB_CHECK(document);
}

BaseEditorDocumentProcessor::~BaseEditorDocumentProcessor() = default;

} // namespace CppTools
