#pragma once

#include <cpptools/cppeditordocumenthandle.h>

#include <QString>

namespace CppEditor {
namespace Internal {

class CppEditorDocument;

// Registers an open C++ editor document with the code model for as long as
// it lives, under the path the document had when it was made.
class CppEditorDocumentHandleImpl : public CppTools::CppEditorDocumentHandle
{
public:
    explicit CppEditorDocumentHandleImpl(CppEditorDocument *cppEditorDocument);
    ~CppEditorDocumentHandleImpl() override;

    QString filePath() const override;
    QByteArray contents() const override;
    unsigned revision() const override;
    QByteArray contents(unsigned *revision) const override;
    CppTools::BaseEditorDocumentProcessor *processor() const override;
    void resetProcessor() override;

private:
    CppEditorDocument * const m_cppEditorDocument;
    // The document may already carry a new path when this handle goes.
    const QString m_registrationFilePath;
};

} // namespace Internal
} // namespace CppEditor
