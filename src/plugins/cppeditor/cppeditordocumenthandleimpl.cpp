/*
 * Answers the code model's questions about one open editor document by passing them on to its
 * CppEditorDocument. The path is the exception: it comes from a copy taken at construction. That
 * copy is also the key for registering and unregistering, so a handle made before a path change
 * keeps answering and unregistering under the old path.
 */
#include "cppeditordocumenthandleimpl.h"

#include "cppeditordocument.h"

#include <cpptools/cppmodelmanager.h>

namespace CppEditor {
namespace Internal {

CppEditorDocumentHandleImpl::CppEditorDocumentHandleImpl(CppEditorDocument *cppEditorDocument)
    : m_cppEditorDocument(cppEditorDocument)
    , m_registrationFilePath(cppEditorDocument->filePath().toString())
{
    // Comes last, when both members are set, because the model manager may use the handle as soon
    // as it has it.
    CppTools::CppModelManager::instance()->registerCppEditorDocument(this);
}

CppEditorDocumentHandleImpl::~CppEditorDocumentHandleImpl()
{
    CppTools::CppModelManager::instance()->unregisterCppEditorDocument(m_registrationFilePath);
}

// Workers ask too: the stored path is never written, the document's is.
QString CppEditorDocumentHandleImpl::filePath() const
{
    return m_registrationFilePath;
}

QByteArray CppEditorDocumentHandleImpl::contents() const
{
    return m_cppEditorDocument->contentsText();
}

QByteArray CppEditorDocumentHandleImpl::contents(unsigned *revision) const
{
    return m_cppEditorDocument->contentsText(revision);
}

unsigned CppEditorDocumentHandleImpl::revision() const
{
    return m_cppEditorDocument->contentsRevision();
}

CppTools::BaseEditorDocumentProcessor *CppEditorDocumentHandleImpl::processor() const
{
    return m_cppEditorDocument->processor();
}

void CppEditorDocumentHandleImpl::resetProcessor()
{
    m_cppEditorDocument->resetProcessor();
}

} // namespace Internal
} // namespace CppEditor
