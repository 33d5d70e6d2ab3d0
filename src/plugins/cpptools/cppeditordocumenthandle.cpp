/*
 * Keeps the text and revision of an editor document behind one mutex, for readers on other
 * threads.
 */
#include "cppeditordocumenthandle.h"

namespace CppTools {

CppEditorDocumentHandle::~CppEditorDocumentHandle() = default;

QByteArray CppEditorDocumentHandle::contents() const
{
    std::lock_guard<std::mutex> locker(m_contentsMutex);
    // The copy is made before the lock goes, and a later setContents() does not change it.
    return m_contents;
}

unsigned CppEditorDocumentHandle::revision() const
{
    std::lock_guard<std::mutex> locker(m_contentsMutex);
    return m_revision;
}

QByteArray CppEditorDocumentHandle::contents(unsigned *revision) const
{
    std::lock_guard<std::mutex> locker(m_contentsMutex);
    *revision = m_revision;
    return m_contents;
}

void CppEditorDocumentHandle::setContents(const QByteArray &contents, unsigned revision)
{
    std::lock_guard<std::mutex> locker(m_contentsMutex);
    // Text and revision change under one lock, so no reader of both sees a mixed pair.
    m_contents = contents;
    m_revision = revision;
}

} // namespace CppTools
