// Lookup and typing over raw text: the input is preprocessed as an edited
// document, parsed and checked with bodies; then every name and member
// access is typed with TypeOfExpression in the scope where it stands, and
// the usages of the first few symbols are searched. Nothing may crash, hang
// (left to -timeout) or overflow the stack, whatever the input declares:
// classes deriving from themselves, typedef loops, recursive templates.
//
// The first byte picks the language features (1 Qt macros, 2 Qt private
// macros, 4 Qt keywords, 8 C++11, 16 Objective-C, 32 C99 designators) and
// 64 expands templates; the rest is the text.

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/document.h>
#include <cplusplus/findusages.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>

#include <cstdint>
#include <vector>

using namespace CPlusPlus;

namespace {

// Beyond these, a large input only repeats the same work.
const int maxSites = 400;
const int maxSearchedSymbols = 4;

struct Site
{
    QByteArray text;
    unsigned firstToken;
};

class SiteCollector : public ASTVisitor
{
public:
    SiteCollector(TranslationUnit *unit, const QByteArray &source)
        : ASTVisitor(unit), m_source(source)
    {}

    std::vector<Site> sites;

    bool preVisit(AST *ast) override
    {
        if (ast->asName() || ast->asMemberAccess())
            add(ast);
        return int(sites.size()) < maxSites;
    }

private:
    void add(AST *ast)
    {
        const unsigned first = ast->firstToken();
        const unsigned last = ast->lastToken();
        if (last <= first)
            return;
        const unsigned begin = tokenAt(first).byteStart;
        const unsigned end = tokenAt(last - 1).byteEnd();
        if (end > begin && end <= unsigned(m_source.size()))
            sites.push_back({m_source.mid(int(begin), int(end - begin)), first});
    }

    QByteArray m_source;
};

class FirstSymbols : public SymbolVisitor
{
public:
    std::vector<Symbol *> symbols;

    bool preVisit(Symbol *symbol) override
    {
        if (symbol->name() && int(symbols.size()) < maxSearchedSymbols)
            symbols.push_back(symbol);
        return int(symbols.size()) < maxSearchedSymbols;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    LanguageFeatures features;
    features.flags = data[0] & 0x3f;
    const QByteArray text(reinterpret_cast<const char *>(data) + 1, int(size - 1));

    Snapshot snapshot;
    const Document::Ptr document = snapshot.preprocessedDocument(text, QStringLiteral("main.cpp"));
    document->setLanguageFeatures(features);
    document->holdSourceAndAst();
    document->check(Document::CheckWithBodies);
    snapshot.insert(document);

    TranslationUnit *unit = document->translationUnit();
    if (unit->ast()) {
        SiteCollector collector(unit, document->utf8Source());
        collector.accept(unit->ast());
        TypeOfExpression typeOf;
        typeOf.init(document, snapshot);
        typeOf.setExpandTemplates(data[0] & 0x40);
        Overview overview;
        for (const Site &site : collector.sites) {
            int line = 0;
            int column = 0;
            unit->getTokenStartPosition(site.firstToken, &line, &column);
            for (const LookupItem &item : typeOf(site.text, document->scopeAt(line, column)))
                overview.prettyType(item.type());
        }
    }

    FirstSymbols first;
    first.accept(document->globalNamespace());
    const LookupContext context(document, snapshot);
    for (Symbol *symbol : first.symbols) {
        FindUsages findUsages(context);
        findUsages(symbol);
        findUsages.usages();
    }
    return 0;
}
