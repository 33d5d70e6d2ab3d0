#include "documentationtags.h"

namespace CppTools {

// Index = kind; the order is the one completion offers.
static constexpr const char *tagTexts[DocumentationTagCount + 1] = {
    "identifier",
    "arg", "attention", "author", "callgraph", "code", "dot", "else", "endcode", "endcond",
    "enddot", "endhtmlonly", "endif", "endlatexonly", "endlink", "endmanonly", "endverbatim",
    "endxmlonly", "hideinitializer", "htmlonly", "interface", "internal", "invariant",
    "latexonly", "li", "manonly", "n", "nosubgrouping", "note", "only", "post", "pre",
    "remarks", "return", "returns", "sa", "see", "showinitializer", "since", "test", "todo",
    "verbatim", "warning", "xmlonly", "a", "addtogroup", "anchor", "b", "c", "class", "cond",
    "copydoc", "def", "dontinclude", "dotfile", "e", "elseif", "em", "enum", "example",
    "exception", "exceptions", "file", "htmlinclude", "if", "ifnot", "include", "link",
    "namespace", "p", "package", "ref", "relates", "relatesalso", "retval", "throw", "throws",
    "verbinclude", "version", "xrefitem", "param", "image", "defgroup", "page", "paragraph",
    "section", "struct", "subsection", "subsubsection", "union", "weakgroup", "addindex",
    "brief", "bug", "date", "deprecated", "fn", "ingroup", "line", "mainpage", "name",
    "overload", "par", "short", "skip", "skipline", "typedef", "until", "var", "abstract",
    "badcode", "basename", "bold", "caption", "chapter", "codeline", "dots", "endabstract",
    "endchapter", "endfootnote", "endlegalese", "endlist", "endomit", "endpart",
    "endquotation", "endraw", "endsection1", "endsection2", "endsection3", "endsection4",
    "endsidebar", "endtable", "expire", "footnote", "generatelist", "granularity", "header",
    "i", "index", "inlineimage", "keyword", "l", "legalese", "list", "meta", "newcode", "o",
    "oldcode", "omit", "omitvalue", "part", "printline", "printto", "printuntil", "quotation",
    "quotefile", "quotefromfile", "quotefunction", "raw", "row", "section1", "section2",
    "section3", "section4", "sidebar", "skipto", "skipuntil", "snippet", "sub", "sup", "table",
    "tableofcontents", "target", "tt", "underline", "unicode", "value", "contentspage",
    "externalpage", "group", "headerfile", "indexpage", "inheaderfile", "macro", "module",
    "nextpage", "previouspage", "property", "reimp", "service", "startpage", "variable",
    "compat", "inmodule", "mainclass", "nonreentrant", "obsolete", "preliminary",
    "inpublicgroup", "reentrant", "subtitle", "threadsafe", "title", "corelib", "uitools",
    "gui", "network", "opengl", "qt3support", "svg", "sql", "qtestlib", "webkit", "xml"
};

namespace {

// The tags grouped by length, so classifying a word compares it only with
// tags of its own length. Built at compile time: nothing is allocated.
struct TagsByLength
{
    static constexpr int MaxLength = 15;
    short first[MaxLength + 2] = {};
    short kinds[DocumentationTagCount] = {};

    constexpr TagsByLength()
    {
        int count[MaxLength + 1] = {};
        for (int kind = 1; kind <= DocumentationTagCount; ++kind)
            ++count[length(tagTexts[kind])];
        for (int len = 1; len <= MaxLength; ++len)
            first[len + 1] = short(first[len] + count[len]);
        short next[MaxLength + 1] = {};
        for (int len = 1; len <= MaxLength; ++len)
            next[len] = first[len];
        for (int kind = 1; kind <= DocumentationTagCount; ++kind)
            kinds[next[length(tagTexts[kind])]++] = short(kind);
    }

    static constexpr int length(const char *text)
    {
        int n = 0;
        while (text[n])
            ++n;
        return n;
    }
};

} // anonymous namespace

static constexpr TagsByLength tagsByLength;

int documentationTagKind(const QChar *characters, int length)
{
    if (length < 1 || length > TagsByLength::MaxLength)
        return 0;
    for (int i = tagsByLength.first[length]; i < tagsByLength.first[length + 1]; ++i) {
        const int kind = tagsByLength.kinds[i];
        const char *text = tagTexts[kind];
        int c = 0;
        while (c < length && characters[c].unicode() == ushort(text[c]))
            ++c;
        if (c == length)
            return kind;
    }
    return 0;
}

const char *documentationTagText(int kind)
{
    if (kind < 0 || kind > DocumentationTagCount)
        return "";
    return tagTexts[kind];
}

} // namespace CppTools
