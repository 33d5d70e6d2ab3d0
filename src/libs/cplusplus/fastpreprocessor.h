#pragma once

#include "client.h"
#include "document.h"
#include "environment.h"
#include "preprocessor.h"
#include "snapshot.h"

#include <QSet>

namespace CPlusPlus {

// Preprocesses the edited text of one document against a snapshot without
// opening a file: the macros of the headers it includes come from their
// documents in the snapshot, and function-like calls stay in the text.
class FastPreprocessor : public Client
{
public:
    // The resolver answers "__has_include" tests that the snapshot cannot.
    explicit FastPreprocessor(const Snapshot &snapshot,
                              const Snapshot::IncludeResolver &resolver
                              = Snapshot::IncludeResolver());
    FastPreprocessor(const FastPreprocessor &) = delete;
    FastPreprocessor &operator=(const FastPreprocessor &) = delete;

    // The document receives macros, macro uses and, when it has none yet,
    // includes. Answers the marked-up text.
    QByteArray run(const Document::Ptr &document, const QByteArray &source);

    void macroRecorded(const Macro &macro) override;
    void definitionCheckPassed(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                               const Macro &macro) override;
    void definitionCheckFailed(unsigned bytesOffset, unsigned utf16Offset,
                               const ByteSpan &name) override;
    void macroReferenced(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                         const Macro &macro) override;
    void expansionStarted(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                          const Macro &macro,
                          const QVector<MacroArgumentRange> &arguments) override;
    void expansionFinished(unsigned, const Macro &) override {}
    void includeGuardFound(const QByteArray &name) override;
    void skippedBlockStarted(unsigned) override {}
    void skippedBlockEnded(unsigned) override {}
    void sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                      const QStringList &fileNames) override;
    bool includeResolves(const QString &fileName, IncludeType type) override;

private:
    void mergeEnvironment(const QString &fileName);
    Macro revision(const Macro &macro) const;
    void recordMacroUse(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                        const Macro &macro, const QVector<MacroArgumentRange> &arguments);
    Document *currentDocument() const;

    Environment m_environment;
    Snapshot m_snapshot;
    Snapshot::IncludeResolver m_resolver;
    Preprocessor m_preprocessor;
    QSet<QString> m_merged;
    Document::Ptr m_currentDoc;
    bool m_recordIncludes = false;
};

} // namespace CPlusPlus
