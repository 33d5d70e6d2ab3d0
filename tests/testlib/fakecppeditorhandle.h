#pragma once

#include <cpptools/baseeditordocumentprocessor.h>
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

// A processor that only counts the reparses it is asked for; everything
// else answers empty.
class CountingEditorDocumentProcessor : public CppTools::BaseEditorDocumentProcessor
{
public:
    explicit CountingEditorDocumentProcessor(TextEditor::TextDocument *document = nullptr)
        : BaseEditorDocumentProcessor(document)
    {}

    void run() override { ++runs; }
    void semanticRehighlight() override {}
    void recalculateSemanticInfoDetached(bool) override {}
    CppTools::SemanticInfo recalculateSemanticInfo() override { return CppTools::SemanticInfo(); }
    CPlusPlus::Snapshot snapshot() override { return CPlusPlus::Snapshot(); }
    QSharedPointer<CppTools::BaseEditorDocumentParser> parser() override { return {}; }
    bool isParserRunning() const override { return false; }

    int runs = 0;
};

} // namespace TestLib
