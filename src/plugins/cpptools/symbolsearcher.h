#pragma once

#include <core/find/searchresultitem.h>
#include <core/find/findflags.h>

#include <QFutureInterface>
#include <QMetaType>
#include <QObject>

namespace CppTools {

// Searches the C++ symbols of the code model by name.
class SymbolSearcher : public QObject
{
    Q_OBJECT

public:
    enum SymbolType {
        Classes      = 0x1,
        Functions    = 0x2,
        Enums        = 0x4,
        Declarations = 0x8
    };
    Q_DECLARE_FLAGS(SymbolTypes, SymbolType)

    enum SearchScope {
        SearchProjectsOnly,
        SearchGlobal
    };

    struct Parameters
    {
        QString text;
        Core::FindFlags flags;
        SymbolTypes types;
        // Applied by the caller when it picks the files.
        SearchScope scope = SearchProjectsOnly;
    };

    explicit SymbolSearcher(QObject *parent = nullptr) : QObject(parent) {}
    ~SymbolSearcher() override = default;

    // Reports a batch of hits per document; the caller finishes the future.
    virtual void runSearch(QFutureInterface<Core::SearchResultItem> &future) = 0;
};

} // namespace CppTools

Q_DECLARE_OPERATORS_FOR_FLAGS(CppTools::SymbolSearcher::SymbolTypes)
Q_DECLARE_METATYPE(CppTools::SymbolSearcher::Parameters)
