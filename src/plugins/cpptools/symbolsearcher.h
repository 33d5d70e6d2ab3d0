#pragma once

#include <core/find/searchresultitem.h>
#include <core/find/findflags.h>

#include <QFutureInterface>
#include <QObject>

namespace CppTools {

// Searches the C++ symbols of the code model by name.
class SymbolSearcher : public QObject
{
    Q_OBJECT

public:
    enum SearchScope {
        SearchProjectsOnly,
        SearchGlobal
    };

    struct Parameters
    {
        QString text;
        Core::FindFlags flags;
        uint types = 0;
        SearchScope scope = SearchProjectsOnly;
    };

    explicit SymbolSearcher(QObject *parent = nullptr) : QObject(parent) {}
    ~SymbolSearcher() override = default;

    virtual void runSearch(QFutureInterface<Core::SearchResultItem> &future) = 0;
};

} // namespace CppTools
