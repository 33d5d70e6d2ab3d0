#pragma once

#include "symbolsearcher.h"

#include <cplusplus/snapshot.h>

#include <QSet>

namespace CppTools::Internal {

// Walks its own copy of a snapshot, building each document's symbol index
// and matching every entry's name against the search text.
class BuiltinSymbolSearcher : public SymbolSearcher
{
    Q_OBJECT

public:
    // An empty file set searches every document of the snapshot.
    BuiltinSymbolSearcher(const CPlusPlus::Snapshot &snapshot, const Parameters &parameters,
                          const QSet<QString> &fileNames, QObject *parent = nullptr);
    ~BuiltinSymbolSearcher() override;

    void runSearch(QFutureInterface<Core::SearchResultItem> &future) override;

private:
    const CPlusPlus::Snapshot m_snapshot;
    const Parameters m_parameters;
    const QSet<QString> m_fileNames;
};

} // namespace CppTools::Internal
