/*
 * Leads one open editor through parsing, semantic info and highlighting. run() parses on a pool
 * thread; the parser's finished() signal brings the result to onParserFinished(), which starts the
 * semantic info update, and the updated info starts the highlighter. Its warnings come back last
 * and go out in one list with the parser's. Text may be edited at any point, so parse results and
 * warnings are dropped when their editor revision is not the current one. The document snapshot
 * and the warning list are passed from step to step without a lock, so the slots have to run on
 * the processor's own thread.
 */
#include "builtineditordocumentprocessor.h"

#include "checksymbols.h"
#include "cppcodemodelsettings.h"
#include "cppmodelmanager.h"
#include "cpptoolsplugin.h"
#include "semantichighlighter.h"

#include <cplusplus/lookupcontext.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/translationunit.h>
#include <texteditor/textdocument.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QLoggingCategory>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>

using namespace CPlusPlus;

namespace CppTools {

namespace {

Q_LOGGING_CATEGORY(log, "orb.cpptools.builtineditordocumentprocessor", QtWarningMsg)

// Line from 1, column from 1, or line 0 outside the document.
TextEditor::HighlightingResult macroResult(QTextDocument *textDocument, unsigned utf16Offset,
                                           int length)
{
    const QTextBlock block = textDocument->findBlock(int(utf16Offset));
    if (!block.isValid())
        return TextEditor::HighlightingResult();
    return TextEditor::HighlightingResult(block.blockNumber() + 1,
                                          int(utf16Offset) - block.position() + 1,
                                          length, MacroKind);
}

bool isKeywordOrAtKeyword(const Token &token)
{
    // This relies on the order of the token enumeration: a keyword kind placed outside these two
    // ends would not be recognized.
    return token.kind >= T_ALIGNAS && token.kind <= T_AT_TRY;
}

QList<TextEditor::HighlightingResult> macroResults(const Document::Ptr &document,
                                                   QTextDocument *textDocument)
{
    QList<TextEditor::HighlightingResult> results;
    for (const Macro &macro : document->definedMacros()) {
        results.append(macroResult(textDocument, macro.utf16Offset(),
                                   QString::fromUtf8(macro.name()).length()));
    }

    SimpleLexer lexer;
    // The language features decide which names are keywords, so the lexer has to use those of the
    // document.
    lexer.setLanguageFeatures(document->languageFeatures());
    for (const Document::MacroUse &use : document->macroUses()) {
        // Macro names are stored as UTF-8 bytes, while editor lengths count UTF-16 units: "ä" is
        // two bytes but one unit.
        const QString name = QString::fromUtf8(use.macro().name());
        const Tokens tokens = lexer(name);
        if (tokens.isEmpty())
            continue;
        const Token &first = tokens.first();
        // Uses of a function-like macro named like a Qt keyword, or of a macro named like a
        // language keyword, get no macro result. Definitions above are not filtered this way.
        if (use.macro().isFunctionLike() && first.isQtKeyword())
            continue;
        if (isKeywordOrAtKeyword(first))
            continue;
        results.append(macroResult(textDocument, use.utf16Begin(), name.length()));
    }
    return results;
}

} // namespace

BuiltinEditorDocumentProcessor::BuiltinEditorDocumentProcessor(
        TextEditor::TextDocument *document, bool enableSemanticHighlighter)
    : BaseEditorDocumentProcessor(document)
    , m_parser(new BuiltinEditorDocumentParser(filePath()))
{
    if (enableSemanticHighlighter && document)
        m_semanticHighlighter.reset(new SemanticHighlighter(document));

    BaseEditorDocumentParser::Configuration config = m_parser->configuration();
    const QSharedPointer<CppCodeModelSettings> settings
            = Internal::CppToolsPlugin::codeModelSettings();
    config.usePrecompiledHeaders = settings && settings->usePrecompiledHeaders();
    m_parser->setConfiguration(config);

    if (m_semanticHighlighter) {
        m_semanticHighlighter->setHighlightingRunner(
                [this]() -> QFuture<TextEditor::HighlightingResult> {
            const SemanticInfo semanticInfo = m_semanticInfoUpdater.semanticInfo();
            CheckSymbols *checkSymbols = createHighlighter(
                        semanticInfo.doc, semanticInfo.snapshot, textDocument()->document());
            // createHighlighter() gives null if the semantic info has no document or the document
            // has no syntax tree. An empty future then stands for a pass that did not run.
            ORB_ASSERT(checkSymbols, return QFuture<TextEditor::HighlightingResult>());
            // Warnings of an older pass can still be waiting for delivery when a new one starts.
            // If pass 2 reports after pass 3 has begun, 2 differs from the member's 3 and its
            // warnings are ignored.
            const unsigned pass = ++m_highlightingPass;
            connect(checkSymbols, &CheckSymbols::codeWarningsUpdated, this,
                    [this, pass](Document::Ptr document,
                                 const QList<Document::DiagnosticMessage> &codeWarnings) {
                if (pass == m_highlightingPass)
                    onCodeWarningsUpdated(document, codeWarnings);
            });
            // Started after the connection is made, since warnings emitted before it would be
            // lost.
            return checkSymbols->start();
        });
    }

    // The signal comes from the updating thread, so the automatic connection queues it and the
    // slot runs on this object's thread. The text may have changed by then, which is why the slot
    // compares revisions.
    connect(m_parser.data(), &BuiltinEditorDocumentParser::finished,
            this, &BuiltinEditorDocumentProcessor::onParserFinished);
    connect(&m_semanticInfoUpdater, &SemanticInfoUpdater::updated,
            this, &BuiltinEditorDocumentProcessor::onSemanticInfoUpdated);
}

BuiltinEditorDocumentProcessor::~BuiltinEditorDocumentProcessor()
{
    // A parse that has not begun is skipped after the cancel; one under way runs to its end, and
    // the destructor blocks for that long.
    m_parserFuture.cancel();
    m_parserFuture.waitForFinished();
    // The highlighter's runner captures this and uses other members, so it goes while they still
    // exist.
    m_semanticHighlighter.reset();
}

void BuiltinEditorDocumentProcessor::run()
{
    // The working copy is taken here, on the GUI thread: the parse never
    // reads the editor's QTextDocument.
    const BaseEditorDocumentParser::InMemoryInfo info
            = BaseEditorDocumentParser::InMemoryInfo::fromModelManager();

    QFutureInterface<void> futureInterface;
    // Reported before the task is queued, so isParserRunning() is true at once, also while the
    // task waits for a thread.
    futureInterface.reportStarted();
    m_parserFuture = futureInterface.future();
    // The task shares ownership of the parser and does not touch the processor. A later run()
    // replaces the stored future without cancelling the earlier task, which may therefore outlive
    // this object.
    const QSharedPointer<BaseEditorDocumentParser> parser = m_parser;
    std::function<void()> task = [futureInterface, parser, info]() mutable {
        Utils::Internal::passThroughPool();
        runParser(futureInterface, parser, info);
        // Without this the destructor's waitForFinished() would not return.
        futureInterface.reportFinished();
    };
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(std::move(task), 0);
}

QSharedPointer<BaseEditorDocumentParser> BuiltinEditorDocumentProcessor::parser()
{
    return m_parser;
}

CPlusPlus::Snapshot BuiltinEditorDocumentProcessor::snapshot()
{
    return m_parser->snapshot();
}

void BuiltinEditorDocumentProcessor::recalculateSemanticInfoDetached(bool force)
{
    CPlusPlus::Snapshot::IncludeResolver resolver;
    const SemanticInfo::Source source = createSemanticInfoSource(force, &resolver);
    m_semanticInfoUpdater.updateDetached(source, resolver);
}

void BuiltinEditorDocumentProcessor::semanticRehighlight()
{
    if (!m_semanticHighlighter || !m_semanticInfoUpdater.semanticInfo().doc)
        return;
    if (const Document::Ptr document = m_documentSnapshot.document(filePath())) {
        // Starts again from the parser's diagnostics alone. Appending to the old list would show
        // the semantic warnings of the previous pass twice, and without clearing the flag the new
        // ones would be refused.
        m_codeWarnings = toTextEditorSelections(document->diagnosticMessages(),
                                                textDocument()->document());
        m_semanticWarningsAdded = false;
    }
    m_semanticHighlighter->updateFormatMap();
    m_semanticHighlighter->run();
}

SemanticInfo BuiltinEditorDocumentProcessor::recalculateSemanticInfo()
{
    CPlusPlus::Snapshot::IncludeResolver resolver;
    const SemanticInfo::Source source = createSemanticInfoSource(false, &resolver);
    return m_semanticInfoUpdater.update(source, resolver);
}

bool BuiltinEditorDocumentProcessor::isParserRunning() const
{
    return m_parserFuture.isRunning();
}

CheckSymbols *BuiltinEditorDocumentProcessor::createHighlighter(
        const Document::Ptr &document, const Snapshot &snapshot, QTextDocument *textDocument)
{
    ORB_ASSERT(document, return nullptr);
    ORB_ASSERT(document->translationUnit(), return nullptr);
    // The parser may have dropped the syntax tree of its documents, so the highlighting runner
    // passes the document of the semantic info, not the parser's.
    ORB_ASSERT(document->translationUnit()->ast(), return nullptr);
    ORB_ASSERT(textDocument, return nullptr);

    const LookupContext context(document, snapshot);
    return CheckSymbols::create(document, context, macroResults(document, textDocument));
}

void BuiltinEditorDocumentProcessor::onParserFinished(Document::Ptr document, Snapshot snapshot)
{
    // If the text is already at revision 8 when a document parsed from 7 arrives, its positions no
    // longer fit and the result is dropped.
    if (!document || document->fileName() != filePath() || document->editorRevision() != revision())
        return;

    qCDebug(log) << "document parsed" << document->fileName() << document->editorRevision();

    emit ifdefedOutBlocksUpdated(revision(), toTextEditorBlocks(document->skippedBlocks()));

    // Kept but not sent from here: onCodeWarningsUpdated() adds the semantic warnings and emits
    // both as one list.
    m_codeWarnings = toTextEditorSelections(document->diagnosticMessages(),
                                            textDocument()->document());
    m_semanticWarningsAdded = false;

    emit cppDocumentUpdated(document);

    // Has to be set before the next call, because createSemanticInfoSource() takes its snapshot
    // from this member.
    m_documentSnapshot = snapshot;
    CPlusPlus::Snapshot::IncludeResolver resolver;
    const SemanticInfo::Source source = createSemanticInfoSource(false, &resolver);
    ORB_CHECK(source.snapshot.contains(document->fileName()));
    m_semanticInfoUpdater.updateDetached(source, resolver);
}

void BuiltinEditorDocumentProcessor::onSemanticInfoUpdated(const SemanticInfo semanticInfo)
{
    qCDebug(log) << "semantic info updated"
                 << (semanticInfo.doc ? semanticInfo.doc->fileName() : QString())
                 << semanticInfo.revision << semanticInfo.complete;

    emit semanticInfoUpdated(semanticInfo);

    if (m_semanticHighlighter)
        m_semanticHighlighter->run();
}

void BuiltinEditorDocumentProcessor::onCodeWarningsUpdated(
        Document::Ptr document, const QList<Document::DiagnosticMessage> &codeWarnings)
{
    // Semantic warnings are added once for each parse or rehighlight. A further pass over the same
    // document finds the flag set and does not append them a second time.
    if (!document || document->fileName() != filePath()
            || document->editorRevision() != revision() || m_semanticWarningsAdded) {
        return;
    }

    m_codeWarnings += toTextEditorSelections(codeWarnings, textDocument()->document());
    m_semanticWarningsAdded = true;
    emit codeWarningsUpdated(revision(), m_codeWarnings);
}

SemanticInfo::Source BuiltinEditorDocumentProcessor::createSemanticInfoSource(
        bool force, CPlusPlus::Snapshot::IncludeResolver *resolver) const
{
    // Code, revision and include resolver are taken from this one working copy, so they describe
    // the same moment.
    const WorkingCopy workingCopy = CppModelManager::instance()->workingCopy();
    *resolver = m_parser->includeResolver(workingCopy);
    const QString path = filePath();
    SemanticInfo::Source source;
    source.fileName = path;
    source.code = workingCopy.source(path);
    source.revision = workingCopy.revision(path);
    // This is the snapshot of the last accepted parse, so it can be older than the code above.
    source.snapshot = m_documentSnapshot;
    source.force = force;
    return source;
}

} // namespace CppTools
