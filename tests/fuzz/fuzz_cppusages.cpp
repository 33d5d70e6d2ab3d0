// The usage search's own handling of source text: the line and UTF-16 column
// of a byte offset in arbitrary bytes, and finding a symbol again by its id
// chain in a fresh parse of the same text. The first two bytes give the
// offset, the rest is the file. A line holds no newline, its column lies
// within it, and every symbol of the file in a scope is found again under
// its own chain.

#include "fuzzapplication.h"

#include <cplusplus/document.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <cpptools/cppfindreferences.h>
#include <cpptools/workingcopy.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace CppTools::Internal;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

class CollectSymbols : public CPlusPlus::SymbolVisitor
{
public:
    bool preVisit(CPlusPlus::Symbol *symbol) override
    {
        if (symbols.size() < 64)
            symbols.push_back(symbol);
        return true;
    }

    std::vector<CPlusPlus::Symbol *> symbols;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 1 << 14)
        return 0;
    FuzzSupport::ensureApplication();

    const int offset = (data[0] << 8 | data[1]) - 256;
    const QByteArray source(reinterpret_cast<const char *>(data) + 2, int(size - 2));

    int column = -1;
    const QString line = lineAtOffset(offset, source, &column);
    check(!line.contains(QLatin1Char('\n')));
    check(column >= 0 && column <= line.size());
    // Without a column the line holding the offset is given even where the
    // column could not be counted, so the two differ for an offset at a line end.
    const QString wholeLine = lineAtOffset(offset, source);
    check(!wholeLine.contains(QLatin1Char('\n')));
    check(line.isEmpty() || line == wholeLine);

    const QString fileName = QStringLiteral("/fuzz/usages.cpp");
    CPlusPlus::Snapshot snapshot;
    const CPlusPlus::Document::Ptr document = snapshot.preprocessedDocument(source, fileName);
    document->check(CPlusPlus::Document::CheckWithBodies);
    snapshot.insert(document);
    CppTools::WorkingCopy workingCopy;
    workingCopy.insert(fileName, source);

    CollectSymbols collect;
    collect.accept(document->globalNamespace());
    const QByteArray globalPart = symbolIdPart(document->globalNamespace());
    for (CPlusPlus::Symbol *symbol : collect.symbols) {
        CppFindReferencesParameters parameters;
        parameters.idChain = symbolIdChain(symbol);
        parameters.fileName = fileName.toUtf8();
        check(!parameters.idChain.isEmpty());
        // A base specifier stands outside its class's scope, so no chain
        // leads to it; a search for a base's name searches the class.
        if (parameters.idChain.first() != globalPart)
            continue;
        CPlusPlus::LookupContext context;
        CPlusPlus::Symbol *found = refindSymbol(parameters, snapshot, &context, workingCopy);
        check(found && symbolIdChain(found) == parameters.idChain);
    }
    return 0;
}
