#pragma once

// A file preprocessed with its real headers into a snapshot, as the code
// model's indexer would make it: every header it reaches becomes a checked
// document (without function bodies) with its macros and includes, the file
// itself one with bodies. Header search and the compiler's macros are the
// corpus driver's (corpusclient.h).

#include "corpusclient.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>

#include <QFile>

namespace SemCorpus {

// Where qtbase5-examples puts its sources.
const char examplesRoot[] = "/usr/lib/x86_64-linux-gnu/qt5/examples";

class SnapshotClient : public CorpusSupport::CorpusClient
{
public:
    explicit SnapshotClient(const CorpusSupport::GccConfiguration &configuration,
                            CPlusPlus::LanguageFeatures features)
        : CorpusClient(configuration)
        , m_features(features)
    {
        nestedTexts = &m_texts;
    }

    // The file's document, its source and AST kept; all the documents are
    // in snapshot() afterwards.
    CPlusPlus::Document::Ptr process(const QString &path, const QByteArray &source)
    {
        m_pending.emplace_back();
        const QByteArray text = preprocess(path, source);
        Pending own = std::move(m_pending.back());
        m_pending.pop_back();
        return finish(path, text, own, true);
    }

    CPlusPlus::Snapshot snapshot() const { return m_snapshot; }

    void macroRecorded(const CPlusPlus::Macro &macro) override
    {
        if (!m_pending.empty())
            m_pending.back().macros.append(macro);
    }

    void sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                      const QStringList &initialIncludes) override
    {
        const std::size_t before = m_texts.size();
        m_pending.emplace_back();
        CorpusClient::sourceNeeded(line, fileName, type, initialIncludes);
        Pending own = std::move(m_pending.back());
        m_pending.pop_back();
        // Files already read (guarded, once) or not found make no run; the
        // first includer's record reaches them.
        if (m_texts.size() == before)
            return;
        const QString resolved = m_texts.back().first;
        const QByteArray text = std::move(m_texts.back().second);
        m_texts.pop_back();
        if (!m_pending.empty()) {
            m_pending.back().includes.append(
                CPlusPlus::Document::Include(fileName, resolved, line, type));
        }
        finish(resolved, text, own, false);
    }

private:
    struct Pending
    {
        QList<CPlusPlus::Macro> macros;
        QList<CPlusPlus::Document::Include> includes;
    };

    CPlusPlus::Document::Ptr finish(const QString &path, const QByteArray &text,
                                    const Pending &pending, bool withBodies)
    {
        const CPlusPlus::Document::Ptr document = CPlusPlus::Document::create(path);
        document->setLanguageFeatures(m_features);
        for (const CPlusPlus::Document::Include &include : pending.includes)
            document->recordInclude(include);
        for (const CPlusPlus::Macro &macro : pending.macros)
            document->recordMacro(macro);
        document->setUtf8Source(text);
        if (withBodies)
            document->holdSourceAndAst();
        document->tokenize();
        document->check(withBodies ? CPlusPlus::Document::CheckWithBodies
                                   : CPlusPlus::Document::CheckWithoutBodies);
        m_snapshot.insert(document);
        return document;
    }

    CPlusPlus::LanguageFeatures m_features;
    std::vector<std::pair<QString, QByteArray>> m_texts;
    std::vector<Pending> m_pending;
    CPlusPlus::Snapshot m_snapshot;
};

// A Qt project's features, as the code model gives them.
inline CPlusPlus::LanguageFeatures qtProjectFeatures()
{
    CPlusPlus::LanguageFeatures features;
    features.cxx11 = true;
    features.qtMacros = true;
    features.qtPrivateMacros = true;
    features.qtKeywords = true;
    return features;
}

// A file and its headers, read from disk; null when it cannot be read.
inline CPlusPlus::Document::Ptr documentWithHeaders(
    const CorpusSupport::GccConfiguration &configuration, const QString &path,
    CPlusPlus::Snapshot *snapshot)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    SnapshotClient client(configuration, qtProjectFeatures());
    const CPlusPlus::Document::Ptr document = client.process(path, file.readAll());
    *snapshot = client.snapshot();
    return document;
}

} // namespace SemCorpus
