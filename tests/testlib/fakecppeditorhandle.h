#pragma once

#include <cpptools/cppeditordocumenthandle.h>

#include <QByteArray>
#include <QString>

namespace TestLib {

// An open C++ editor as the code model sees it, without a processor; the
// test types its text as the editor keeps it current.
class FakeCppEditorHandle : public CppTools::CppEditorDocumentHandle
{
public:
    explicit FakeCppEditorHandle(const QString &filePath) : m_filePath(filePath) {}

    QString filePath() const override { return m_filePath; }
    CppTools::BaseEditorDocumentProcessor *processor() const override { return nullptr; }
    void resetProcessor() override {}

    void type(const QByteArray &text, unsigned revision) { setContents(text, revision); }

private:
    QString m_filePath;
};

} // namespace TestLib
