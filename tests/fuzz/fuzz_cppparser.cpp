// The C++ parser over raw text, tokenized by a translation unit: the tree's
// token ranges must be ordered and nested, a copy of the tree in another
// pool must dump as the tree does, and the diagnostics must stay within a
// few per token (recovery that reads a stretch again and again reports it
// again; time and memory are left to -timeout and -rss_limit_mb).
//
// The tree is then bound twice, without and with function bodies, and the
// symbols of both global namespaces are walked with their names and types
// printed.
//
// The first byte picks the language features (1 Qt macros, 2 Qt private
// macros, 4 Qt keywords, 8 C++11, 16 Objective-C, 32 C99 designators) and
// 64 skips function bodies; the rest is the text.
//
// With 128 in the first byte the text is built from a few bytes, so that
// deep or long constructs (nesting past the parser's limits, calls of
// thousands of arguments) fit in a small input: two bytes give a count
// (little-endian), and the rest, cut at zero bytes, gives a head, an
// opening, a middle, a closing and a tail (missing parts are empty). The
// text is the head, the opening count times, the middle, the closing count
// times and the tail, at most 4 MiB.

#include <cplusplus/ast.h>
#include <cplusplus/bind.h>
#include <cplusplus/control.h>
#include <cplusplus/diagnosticclient.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/astdump.h>
#include <testlib/astrangecheck.h>

#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace CPlusPlus;

namespace {

class QuietDiagnostics : public DiagnosticClient
{
public:
    void report(int, const StringLiteral *, unsigned, unsigned, const char *, va_list) override {}
};

// Messages one unit may give: a few per token (recovery may read a stretch
// again from each level of nesting around it, so not one).
unsigned diagnosticBound(unsigned tokens)
{
    return 8 * tokens + 64;
}

void fail(const char *what, const QByteArray &detail);

// Prints every symbol's name and type, which reads each name and type the
// binder made, and checks that each member names its scope as enclosing.
class SymbolWalk : public SymbolVisitor
{
public:
    bool preVisit(Symbol *symbol) override
    {
        m_overview.prettyName(symbol->name());
        m_overview.prettyType(symbol->type(), symbol->name());
        if (Scope *scope = symbol->asScope()) {
            for (int i = 0; i < scope->memberCount(); ++i) {
                if (scope->memberAt(i)->enclosingScope() != scope)
                    fail("a member of another scope", QByteArray::number(i));
            }
        }
        return true;
    }

private:
    Overview m_overview;
};

void fail(const char *what, const QByteArray &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

// The text of the repeat mode (see the head comment).
QByteArray repeatedText(const uint8_t *data, size_t size)
{
    if (size < 2)
        return QByteArray();
    int count = data[0] | (data[1] << 8);
    const QList<QByteArray> parts
        = QByteArray(reinterpret_cast<const char *>(data) + 2, int(size - 2)).split('\0');
    auto part = [&parts](int i) { return i < parts.size() ? parts.at(i) : QByteArray(); };
    const QByteArray open = part(1);
    const QByteArray close = part(3);
    const int unit = open.size() + close.size();
    const int maxSize = 4 << 20;
    if (unit && count > maxSize / unit)
        count = maxSize / unit;
    QByteArray text = part(0);
    text.reserve(text.size() + count * unit + part(2).size() + part(4).size());
    for (int i = 0; i < count; ++i)
        text += open;
    text += part(2);
    for (int i = 0; i < count; ++i)
        text += close;
    return text + part(4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    LanguageFeatures features;
    features.flags = data[0] & 0x3f;
    // The unit reads the text in place, up to a NUL after its end.
    const QByteArray text = (data[0] & 0x80) ? repeatedText(data + 1, size - 1)
                                             : QByteArray(reinterpret_cast<const char *>(data) + 1,
                                                          int(size - 1));

    Control control;
    QuietDiagnostics diagnostics;
    control.setDiagnosticClient(&diagnostics);
    TranslationUnit unit(&control, control.stringLiteral("main.cpp", 8));
    unit.setLanguageFeatures(features);
    unit.setSkipFunctionBodies(data[0] & 0x40);
    unit.setSource(text.constData(), std::size_t(text.size()));
    unit.tokenize();
    unit.parse();
    const unsigned reported = unit.diagnosticCount() + unit.droppedDiagnosticCount();
    if (reported > diagnosticBound(unit.tokenCount())) {
        fail("too many diagnostics:", QByteArray::number(reported) + " for "
                                          + QByteArray::number(unit.tokenCount()) + " tokens");
    }
    AST *ast = unit.ast();
    if (!ast)
        return 0;

    const QByteArray faults = TestLib::AstRangeCheck::check(ast, &unit);
    if (!faults.isEmpty())
        fail("token ranges:", faults + TestLib::AstDumper::dump(ast));
    if (ast->lastToken() > unit.tokenCount())
        fail("range past the last token", QByteArray::number(ast->lastToken()));

    MemoryPool pool;
    const QByteArray original = TestLib::AstDumper::dump(ast, &unit);
    const QByteArray copy = TestLib::AstDumper::dump(ast->clone(&pool), &unit);
    if (copy != original)
        fail("the copy differs:", original + "\n--- copy:\n" + copy);

    TranslationUnitAST *root = ast->asTranslationUnit();
    if (!root)
        return 0;
    for (const bool skipBodies : {true, false}) {
        Namespace *globalNamespace = control.newNamespace(0, nullptr);
        Bind bind(&unit);
        bind.setBodiesSkipped(skipBodies);
        bind.bindTranslationUnit(root, globalNamespace);
        SymbolWalk walk;
        walk.accept(globalNamespace);
    }
    return 0;
}
