#pragma once

#include "baseeditordocumentprocessor.h"
#include "builtineditordocumentparser.h"
#include "cppsemanticinfoupdater.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>

#include <QFuture>
#include <QScopedPointer>
#include <QTextEdit>

namespace CppTools {

class CheckSymbols;
class SemanticHighlighter;

// The processor of the built-in code model.
class BuiltinEditorDocumentProcessor : public BaseEditorDocumentProcessor
{
    Q_OBJECT

public:
    BuiltinEditorDocumentProcessor(TextEditor::TextDocument *document,
                                   bool enableSemanticHighlighter = true);
    ~BuiltinEditorDocumentProcessor() override;

    void run() override;
    void semanticRehighlight() override;
    void recalculateSemanticInfoDetached(bool force) override;
    SemanticInfo recalculateSemanticInfo() override;
    CPlusPlus::Snapshot snapshot() override;
    QSharedPointer<BaseEditorDocumentParser> parser() override;
    bool isParserRunning() const override;

    // The highlighting pass over a document, or null (after a soft
    // assertion) when there is nothing to check.
    static CheckSymbols *createHighlighter(const CPlusPlus::Document::Ptr &document,
                                           const CPlusPlus::Snapshot &snapshot,
                                           QTextDocument *textDocument);

private slots:
    // Results of the workers, queued; each is dropped when it is for another
    // file or another revision than the one on screen.
    void onParserFinished(CPlusPlus::Document::Ptr document, CPlusPlus::Snapshot snapshot);
    void onSemanticInfoUpdated(const CppTools::SemanticInfo semanticInfo);
    void onCodeWarningsUpdated(CPlusPlus::Document::Ptr document,
                               const QList<CPlusPlus::Document::DiagnosticMessage> &codeWarnings);

private:
    // With the search for "__has_include" on the parser's header paths.
    SemanticInfo::Source createSemanticInfoSource(
            bool force, CPlusPlus::Snapshot::IncludeResolver *resolver) const;

    QSharedPointer<BuiltinEditorDocumentParser> m_parser;
    QFuture<void> m_parserFuture;

    CPlusPlus::Snapshot m_documentSnapshot;
    QList<QTextEdit::ExtraSelection> m_codeWarnings;
    bool m_semanticWarningsAdded = false;
    // The highlighting pass started last: a pass it cancelled still reports
    // what it found before it stopped, which is dropped.
    unsigned m_highlightingPass = 0;

    SemanticInfoUpdater m_semanticInfoUpdater;
    QScopedPointer<SemanticHighlighter> m_semanticHighlighter;
};

} // namespace CppTools
