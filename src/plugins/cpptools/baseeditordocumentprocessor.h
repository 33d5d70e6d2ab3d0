#pragma once

#include "baseeditordocumentparser.h"
#include "cppsemanticinfo.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <texteditor/codeassist/quickfixoperation.h>
#include <texteditor/texteditorwidget.h>

#include <QFutureInterface>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QTextEdit>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {
class AssistInterface;
class TextDocument;
} // namespace TextEditor

namespace CppTools {

// The per-editor engine of the code model: reparses one open C++ document
// in the background and hands the editor what it shows. Every result
// carries the revision it was computed for.
class BaseEditorDocumentProcessor : public QObject
{
    Q_OBJECT

public:
    explicit BaseEditorDocumentProcessor(TextEditor::TextDocument *document);
    ~BaseEditorDocumentProcessor() override;

    TextEditor::TextDocument *textDocument() const { return m_textDocument; }
    QString filePath() const;
    unsigned revision() const;

    // GUI thread: reparse the document's current text.
    virtual void run() = 0;
    virtual void semanticRehighlight() = 0;
    virtual void recalculateSemanticInfoDetached(bool force) = 0;
    virtual SemanticInfo recalculateSemanticInfo() = 0;
    virtual CPlusPlus::Snapshot snapshot() = 0;
    virtual QSharedPointer<BaseEditorDocumentParser> parser() = 0;
    virtual bool isParserRunning() const = 0;
    virtual TextEditor::QuickFixOperations extraRefactoringOperations(
            const TextEditor::AssistInterface &assistInterface);

    // The processor of the editor open on that file, or null.
    static BaseEditorDocumentProcessor *get(const QString &filePath);

    static void runParser(QFutureInterface<void> &future,
                          QSharedPointer<BaseEditorDocumentParser> parser,
                          BaseEditorDocumentParser::InMemoryInfo info);

    static QList<QTextEdit::ExtraSelection> toTextEditorSelections(
            const QList<CPlusPlus::Document::DiagnosticMessage> &diagnostics,
            QTextDocument *textDocument);
    static QList<TextEditor::BlockRange> toTextEditorBlocks(
            const QList<CPlusPlus::Document::Block> &skippedBlocks);

signals:
    void codeWarningsUpdated(unsigned revision,
                             const QList<QTextEdit::ExtraSelection> selections);
    void ifdefedOutBlocksUpdated(unsigned revision,
                                 const QList<TextEditor::BlockRange> ifdefedOutBlocks);
    void cppDocumentUpdated(const CPlusPlus::Document::Ptr document);
    void semanticInfoUpdated(const CppTools::SemanticInfo semanticInfo);

private:
    TextEditor::TextDocument *m_textDocument;
};

} // namespace CppTools
