#pragma once

#include <cplusplus/astvisitor.h>
#include <cplusplus/document.h>
#include <cplusplus/lookupcontext.h>
#include <texteditor/highlightingresult.h>

#include <QFuture>
#include <QFutureInterface>
#include <QList>
#include <QObject>
#include <QRunnable>
#include <QVector>

namespace CppTools {

// The kinds of semantic highlighting results; values start at 1.
enum HighlightingKind {
    TypeKind = 1,
    LocalKind,
    FieldKind,
    EnumeratorKind,
    VirtualFunctionKind,
    LabelKind,
    MacroKind,
    FunctionKind,
    ContextualKeywordKind,
    StringKind
};

// The semantic highlighting pass of one parsed document. Started once on
// the global thread pool, it reports its results in sorted batches through
// its future and its warnings once at the end; the pool deletes it.
class CheckSymbols : public QObject,
                     protected CPlusPlus::ASTVisitor,
                     public QRunnable,
                     public QFutureInterface<TextEditor::HighlightingResult>
{
    Q_OBJECT

public:
    using Result = TextEditor::HighlightingResult;
    using Future = QFuture<Result>;

    ~CheckSymbols() override;

    // Null, after a soft assertion, without document, unit or syntax tree.
    static CheckSymbols *create(CPlusPlus::Document::Ptr doc,
                                const CPlusPlus::LookupContext &context,
                                const QList<Result> &macroUses);
    static Future createAndStart(CPlusPlus::Document::Ptr doc,
                                 const CPlusPlus::LookupContext &context,
                                 const QList<Result> &macroUses);

    // From here on the pass belongs to the thread pool.
    Future start();

    void run() override;

signals:
    // Once, from the worker, at the end of the run (also when cancelled).
    void codeWarningsUpdated(CPlusPlus::Document::Ptr document,
                             const QList<CPlusPlus::Document::DiagnosticMessage> &selections);

protected:
    bool preVisit(CPlusPlus::AST *ast) override;
    void postVisit(CPlusPlus::AST *) override;

private:
    CheckSymbols(CPlusPlus::Document::Ptr doc, const CPlusPlus::LookupContext &context,
                 const QList<Result> &macroUses);

    void addUse(const Result &use);
    void flush();

    CPlusPlus::Document::Ptr m_doc;
    CPlusPlus::LookupContext m_context;
    QString m_fileName;
    QList<CPlusPlus::AST *> m_astStack;
    QVector<Result> m_usages;
    QList<CPlusPlus::Document::DiagnosticMessage> m_diagMsgs;
    unsigned m_chunkSize = 50;
    unsigned m_lineOfLastUsage = 0;
    QList<Result> m_macroUses;
};

} // namespace CppTools
