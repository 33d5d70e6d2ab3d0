/*
 * Follows one highlighting computation at a time through a future watcher. run() notes the
 * document revision and hands the runner's future to a new watcher, whose signals bring batches of
 * results to be painted and finally the clean-up. Both slots compare the noted revision with the
 * current one, so results computed for an older text are not applied.
 */
#include "semantichighlighter.h"

#include "checksymbols.h"

#include <texteditor/fontsettings.h>
#include <texteditor/semantichighlighter.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocument.h>
#include <texteditor/textstyles.h>
#include <utils/orbassert.h>

#include <QLoggingCategory>
#include <QTextDocument>

using TextEditor::HighlightingResult;

namespace CppTools {

namespace {
// The threshold is warnings, so the debug messages below stay silent until this category is
// enabled.
Q_LOGGING_CATEGORY(log, "orb.cpptools.semantichighlighter", QtWarningMsg)
} // namespace

SemanticHighlighter::SemanticHighlighter(TextEditor::TextDocument *baseTextDocument)
    : QObject(baseTextDocument)
    , m_baseTextDocument(baseTextDocument)
{
    ORB_CHECK(m_baseTextDocument);
    updateFormatMap();
}

SemanticHighlighter::~SemanticHighlighter()
{
    // Destroying a watcher neither cancels its computation nor waits for it, so both are done
    // here. Disconnecting first keeps late signals away from an object that is being destroyed.
    if (m_watcher) {
        disconnectWatcher();
        m_watcher->cancel();
        m_watcher->waitForFinished();
    }
}

void SemanticHighlighter::setHighlightingRunner(HighlightingRunner highlightingRunner)
{
    // Must be set before the first run(), which calls it anew each time and does nothing without
    // it.
    m_highlightingRunner = std::move(highlightingRunner);
}

void SemanticHighlighter::run()
{
    ORB_ASSERT(m_highlightingRunner, return);

    qCDebug(log) << "SemanticHighlighter: run()";

    if (m_watcher) {
        // Disconnected before cancelling, as the finished signal of the old run would otherwise
        // make onHighlighterFinished drop the new watcher. Nothing waits here, so the old
        // computation may still be winding down while the new one starts.
        disconnectWatcher();
        m_watcher->cancel();
    }
    m_watcher.reset(new QFutureWatcher<HighlightingResult>);
    // Connected before the future is set, so that no signal of a quick computation is missed.
    connectWatcher();

    // Noted before the runner starts, so that any later edit makes the results count as outdated.
    m_revision = documentRevision();
    m_watcher->setFuture(m_highlightingRunner());
}

void SemanticHighlighter::onHighlighterResultAvailable(int from, int to)
{
    // If the run started at revision 7 and an edit made it 8, the remaining batches are dropped.
    if (documentRevision() != m_revision)
        return; // outdated
    if (!m_watcher || m_watcher->isCanceled())
        return; // aborted

    qCDebug(log) << "onHighlighterResultAvailable()" << from << to;

    TextEditor::SyntaxHighlighter *highlighter = m_baseTextDocument->syntaxHighlighter();
    ORB_ASSERT(highlighter, return);
    TextEditor::SemanticHighlighter::applyResultsIncrementally(
                highlighter, m_watcher->future(), from, to, m_formatMap);
}

void SemanticHighlighter::onHighlighterFinished()
{
    ORB_ASSERT(m_watcher, return);
    // A cancelled computation finishes too. Its results, like those for an edited text, do not
    // cover the current document, so formats are left alone and only the watcher goes.
    if (!m_watcher->isCanceled() && documentRevision() == m_revision) {
        TextEditor::SyntaxHighlighter *highlighter = m_baseTextDocument->syntaxHighlighter();
        ORB_CHECK(highlighter);
        if (highlighter) {
            qCDebug(log) << "onHighlighterFinished() - clearing formats";
            TextEditor::SemanticHighlighter::clearFormatsUntilEnd(highlighter,
                                                                  m_watcher->future());
        }
    }
    m_watcher.reset();
}

void SemanticHighlighter::connectWatcher()
{
    using Watcher = QFutureWatcher<HighlightingResult>;
    connect(m_watcher.data(), &Watcher::resultsReadyAt,
            this, &SemanticHighlighter::onHighlighterResultAvailable);
    connect(m_watcher.data(), &Watcher::finished,
            this, &SemanticHighlighter::onHighlighterFinished);
}

// Must mirror connectWatcher: a connection added there has to be cut here as well.
void SemanticHighlighter::disconnectWatcher()
{
    using Watcher = QFutureWatcher<HighlightingResult>;
    disconnect(m_watcher.data(), &Watcher::resultsReadyAt,
               this, &SemanticHighlighter::onHighlighterResultAvailable);
    disconnect(m_watcher.data(), &Watcher::finished,
               this, &SemanticHighlighter::onHighlighterFinished);
}

int SemanticHighlighter::documentRevision() const
{
    // Without a document the revision is 0, so the slots can compare without checks of their own.
    if (!m_baseTextDocument || !m_baseTextDocument->document())
        return 0;
    return m_baseTextDocument->document()->revision();
}

// Copies the formats out of the font settings, so it has to be called again when those change.
// Text already painted keeps its look until results are applied again.
void SemanticHighlighter::updateFormatMap()
{
    ORB_ASSERT(m_baseTextDocument, return);

    const TextEditor::FontSettings &fs = m_baseTextDocument->fontSettings();
    // The keys are the kinds that results carry; a new kind needs its entry here to get a format.
    m_formatMap[TypeKind] = fs.toTextCharFormat(TextEditor::C_TYPE);
    m_formatMap[LocalKind] = fs.toTextCharFormat(TextEditor::C_LOCAL);
    m_formatMap[FieldKind] = fs.toTextCharFormat(TextEditor::C_FIELD);
    m_formatMap[EnumeratorKind] = fs.toTextCharFormat(TextEditor::C_ENUMERATION);
    m_formatMap[VirtualFunctionKind] = fs.toTextCharFormat(TextEditor::C_VIRTUAL_METHOD);
    m_formatMap[LabelKind] = fs.toTextCharFormat(TextEditor::C_LABEL);
    m_formatMap[MacroKind] = fs.toTextCharFormat(TextEditor::C_PREPROCESSOR);
    m_formatMap[FunctionKind] = fs.toTextCharFormat(TextEditor::C_FUNCTION);
    m_formatMap[ContextualKeywordKind] = fs.toTextCharFormat(TextEditor::C_KEYWORD);
    m_formatMap[StringKind] = fs.toTextCharFormat(TextEditor::C_STRING);
}

} // namespace CppTools
