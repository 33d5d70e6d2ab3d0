/*
 * Runs the preprocessor over one document's text and writes what it reports into that document.
 * Before the run, run() fills the shared macro environment from the snapshot; during it, the
 * preprocessor calls back into this object, and the callbacks record macros, uses and includes on
 * the current document. An include met on the way goes through mergeEnvironment(), which adds the
 * macros of the snapshot's document, so text after it sees them. The environment and the set of
 * merged files are kept from one run to the next.
 */
#include "fastpreprocessor.h"

#include "macro.h"

#include <QDir>

namespace CPlusPlus {

// The preprocessor is handed the address of m_environment, so that member has to stay declared
// before m_preprocessor: it is then constructed first and destroyed last.
FastPreprocessor::FastPreprocessor(const Snapshot &snapshot,
                                   const Snapshot::IncludeResolver &resolver)
    : m_snapshot(snapshot)
    , m_resolver(resolver)
    , m_preprocessor(this, &m_environment)
{
    m_preprocessor.setDiagnosticHandler([this](unsigned line, const QString &text) {
        Document *doc = currentDocument();
        doc->appendDiagnostic(Document::DiagnosticMessage(Document::DiagnosticMessage::Warning,
                                                          doc->fileName(), line, 0, text));
    });
}

QByteArray FastPreprocessor::run(const Document::Ptr &document, const QByteArray &source)
{
    const Document::Ptr previousDoc = m_currentDoc;
    m_currentDoc = document;
    // Decided before the run, because recording fills the very lists tested here. A document that
    // already has includes keeps them as they are.
    m_recordIncludes = document->resolvedIncludes().isEmpty()
            && document->unresolvedIncludes().isEmpty();

    // Calls are only reported, so the text keeps what the user wrote.
    m_preprocessor.setFunctionLikeExpansion(false);
    m_preprocessor.setCommentsKept(true);
    m_preprocessor.setLanguageFeatures(document->languageFeatures());

    // The document's own name is marked as merged first, so a header that includes it back does
    // not bring in the macros of its snapshot copy next to those of the edited text.
    if (const Document::Ptr known = m_snapshot.document(document->fileName())) {
        m_merged.insert(document->fileName());
        // Documents with a name in angle brackets are merged whether or not an include leads to
        // them, and ahead of the headers, whose macros are bound after theirs.
        for (const Document::Ptr &doc : m_snapshot) {
            const QString name = doc->fileName();
            if (name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1Char('>')))
                mergeEnvironment(name);
        }
        for (const Document::Include &include : known->resolvedIncludes())
            mergeEnvironment(include.resolvedFileName());
    }

    const QByteArray output = m_preprocessor.run(document->fileName(), source);
    m_currentDoc = previousDoc;
    return output;
}

// A header's own includes come before it; each file once per object.
void FastPreprocessor::mergeEnvironment(const QString &fileName)
{
    if (m_merged.contains(fileName))
        return;
    // Marked before the recursion, which ends include cycles: with a.h including b.h and b.h
    // including a.h, the second call for a.h returns at once. A name without a document is marked
    // too.
    m_merged.insert(fileName);
    const Document::Ptr doc = m_snapshot.document(fileName);
    if (!doc)
        return;
    for (const Document::Include &include : doc->resolvedIncludes())
        mergeEnvironment(include.resolvedFileName());
    m_environment.bindAll(doc->definedMacros());
}

Document *FastPreprocessor::currentDocument() const
{
    // Calling qt_assert directly keeps the check in builds where Q_ASSERT expands to nothing.
    if (!m_currentDoc)
        qt_assert("_currentDoc", __FILE__, __LINE__);
    return m_currentDoc.data();
}

Macro FastPreprocessor::revision(const Macro &macro) const
{
    // The use is recorded with a copy that carries the revision of the snapshot's document for the
    // macro's file; without such a document the macro's own revision stays.
    Macro revised = macro;
    if (const Document::Ptr doc = m_snapshot.document(macro.fileName()))
        revised.setFileRevision(doc->revision());
    return revised;
}

void FastPreprocessor::macroRecorded(const Macro &macro)
{
    currentDocument()->recordMacro(macro);
}

void FastPreprocessor::recordMacroUse(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                                      const Macro &macro,
                                      const QVector<MacroArgumentRange> &arguments)
{
    currentDocument()->recordMacroUse(revision(macro), bytesOffset, utf16Offset, line, arguments);
}

void FastPreprocessor::definitionCheckPassed(unsigned bytesOffset, unsigned utf16Offset,
                                             unsigned line, const Macro &macro)
{
    recordMacroUse(bytesOffset, utf16Offset, line, macro, {});
}

void FastPreprocessor::definitionCheckFailed(unsigned bytesOffset, unsigned utf16Offset,
                                             const ByteSpan &name)
{
    currentDocument()->recordUndefinedMacroUse(name.toByteArray(), bytesOffset, utf16Offset);
}

void FastPreprocessor::macroReferenced(unsigned bytesOffset, unsigned utf16Offset,
                                       unsigned line, const Macro &macro)
{
    recordMacroUse(bytesOffset, utf16Offset, line, macro, {});
}

void FastPreprocessor::expansionStarted(unsigned bytesOffset, unsigned utf16Offset,
                                        unsigned line, const Macro &macro,
                                        const QVector<MacroArgumentRange> &arguments)
{
    recordMacroUse(bytesOffset, utf16Offset, line, macro, arguments);
}

void FastPreprocessor::includeGuardFound(const QByteArray &name)
{
    // Tests the pointer itself instead of calling currentDocument(), so a guard reported with no
    // document set is dropped without an assertion.
    if (m_currentDoc)
        m_currentDoc->setIncludeGuardName(name);
}

void FastPreprocessor::sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                                    const QStringList &)
{
    Document *doc = currentDocument();
    // Only the recording depends on the flag; the macros are merged below in either case.
    if (m_recordIncludes)
        doc->recordInclude(Document::Include(fileName, QDir::cleanPath(fileName), line, type));
    mergeEnvironment(fileName);
}

// The name resolved when the document was last processed, or it names a
// document of the snapshot; else the resolver's search, if there is one.
bool FastPreprocessor::includeResolves(const QString &fileName, IncludeType type)
{
    const QString includingFile = currentDocument()->fileName();
    if (const Document::Ptr known = m_snapshot.document(includingFile)) {
        for (const Document::Include &include : known->resolvedIncludes()) {
            if (include.unresolvedFileName() == fileName)
                return true;
        }
    }
    if (m_snapshot.contains(QDir::cleanPath(fileName)))
        return true;
    // Asked last, after both snapshot tests. With no resolver set, or an empty name, the answer is
    // false.
    return m_resolver && !fileName.isEmpty() && m_resolver(fileName, type, includingFile);
}

} // namespace CPlusPlus
