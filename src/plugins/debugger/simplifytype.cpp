/*
 * Rewrites the full spelling of a C++ type into a short one by repeated pattern replacement.
 * simplifyType answers from a cache or calls simplifyTypeUncached, which first evens out prefixes,
 * inline namespaces and stars and then runs simplifyPass until the text stops changing. Each pass
 * takes the first std::allocator<...> in the text, reads the element type from it and builds
 * patterns for the containers that could use that allocator. Inner containers therefore shrink
 * first, and their short form is what the next pass finds in the outer ones. An invalid pattern
 * gives up the rewriting and returns the input unchanged.
 */
#include "simplifytype.h"

#include <utils/orbassert.h>

#include <QHash>

namespace Debugger::Internal {

// Stars are kept as this private-use character during the rewriting, so that
// they need no escaping in patterns; an "@" of the input ("puts@plt") stays.
static constexpr QChar pointerMark(0xe000);

// Peels const and blanks off both ends until neither is left: "const int" and "int const" both
// give "int". A const further inside stays.
static QString stripConstQualifiers(const QString &text)
{
    QString s = text;
    for (;;) {
        if (s.startsWith(QLatin1String("const")))
            s.remove(0, 5);
        else if (s.startsWith(QLatin1Char(' ')))
            s.remove(0, 1);
        else if (s.endsWith(QLatin1String("const")))
            s.chop(5);
        else if (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        else
            return s;
    }
}

// A<B > becomes A<B>, A<B<C> > keeps its blank.
static QString tightenClosingTemplate(const QString &text)
{
    const int n = text.size();
    if (n > 3 && text.endsWith(QLatin1Char('>')) && text.at(n - 2) == QLatin1Char(' ')
            && text.at(n - 3) != QLatin1Char('>')) {
        return text.left(n - 2) + QLatin1Char('>');
    }
    return text;
}

// charType goes into the pattern unescaped, so it must be free of regular expression characters.
// The blank in the closing "> >" is required, while those after the commas are optional.
QRegExp stdStringRegExp(const QString &charType)
{
    const QString pattern = QLatin1String("basic_string<") + charType
            + QLatin1String(",[ ]?std::char_traits<") + charType
            + QLatin1String(">,[ ]?std::allocator<") + charType + QLatin1String("> >");
    const QRegExp re(pattern);
    ORB_CHECK(re.isValid());
    return re;
}

// The match starts at basic_string, so a "std::" before it survives and the result reads
// std::string. Searching resumes after the replacement, and a blank left before a closing bracket
// goes too: "vector<std::string >" becomes "vector<std::string>".
static void shortenStdStrings(const QString &charType, const QString &replacement, QString *type)
{
    const QRegExp re = stdStringRegExp(charType);
    int pos = 0;
    while (pos < type->size()) {
        const int found = re.indexIn(*type, pos);
        // An empty match would not move pos forward in a useful way, so it ends the loop like no
        // match.
        if (found < 0 || re.matchedLength() <= 0)
            break;
        type->replace(found, re.matchedLength(), replacement);
        pos = found + replacement.size();
        if (type->midRef(pos, 2) == QLatin1String(" >"))
            type->remove(pos, 1);
    }
}

// Finds the first match and replaces every occurrence of the matched text.
static bool replaceMatch(QString *type, QRegExp &re, const QString &replacement)
{
    if (re.indexIn(*type) < 0 || re.cap(0).isEmpty())
        return false;
    type->replace(re.cap(0), replacement);
    return true;
}

static QRegExp minimal(const QString &pattern)
{
    QRegExp re(pattern);
    re.setMinimal(true);
    return re;
}

// The position of the ">" closing the "<" just before `from`, or -1.
static int closingBracket(const QString &text, int from)
{
    // The count starts at 1 for the bracket already passed. In "std::allocator<int>" the search
    // starts at 15 and returns 18.
    int level = 1;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            ++level;
        } else if (c == QLatin1Char('>')) {
            if (--level == 0)
                return i;
        }
    }
    return -1;
}

// The first comma at nesting level 0 at or after `from`, or -1.
static int topLevelComma(const QString &text, int from)
{
    // Commas inside nested brackets are skipped: in "std::pair<std::pair<int, int> const, bool>",
    // starting at 10, the result is 35, the comma after const.
    int level = 0;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<'))
            ++level;
        else if (c == QLatin1Char('>'))
            --level;
        else if (c == QLatin1Char(',') && level == 0)
            return i;
    }
    return -1;
}

// One pass of the rewriting; false when a pattern is not valid. A pattern
// whose fixed text is not in the type cannot match and is not built.
static bool simplifyPass(QString &type, bool isLibCpp)
{
    // Type text enters the patterns through esc; otherwise an array bound such as [4] would be
    // read as a character class.
    const auto esc = [](const QString &text) { return QRegExp::escape(text); };
    const auto has = [&type](const char *text) { return type.contains(QLatin1String(text)); };

    // The numbers are the lengths of the fixed parts: 18 for the prefix and 33 for prefix plus
    // suffix, or 16 and 31 for the std form below. "std::shared_ptr<Foo>::element_type" has 34
    // characters, so 3 remain: "Foo".
    if (type.startsWith(QLatin1String("boost::shared_ptr<"))
            && type.endsWith(QLatin1String(">::element_type")))
        type = type.mid(18, type.size() - 33);
    if (type.startsWith(QLatin1String("std::shared_ptr<"))
            && type.endsWith(QLatin1String(">::element_type")))
        type = type.mid(16, type.size() - 31);

    if (has("std::basic_ifstream<")) {
        QRegExp ifstreamRE = minimal(QLatin1String(
                "std::basic_ifstream<char,\\s*std::char_traits<char>\\s*>"));
        ORB_ASSERT(ifstreamRE.isValid(), return false);
        replaceMatch(&type, ifstreamRE, QLatin1String("std::ifstream"));
    }

    if (isLibCpp && has("std::__hash_node<")) {
        // The star was already turned into pointerMark, so the pattern looks for that.
        // "std::__hash_node<int, void *>::value_type" becomes "int"; an element type with template
        // arguments does not match.
        QRegExp hashNodeRE(QLatin1String("std::__hash_node<([^<>]*),\\s*void\\s*") + pointerMark
                           + QLatin1String(">::value_type"));
        ORB_ASSERT(hashNodeRE.isValid(), return false);
        if (hashNodeRE.indexIn(type) >= 0 && !hashNodeRE.cap(0).isEmpty())
            type.replace(hashNodeRE.cap(0), hashNodeRE.cap(1));
    }

    // unique_ptr<T, std::default_delete<T> > is written without its deleter.
    const int deleter = type.indexOf(QLatin1String("std::default_delete<"));
    if (deleter >= 0 && has("unique_ptr<")) {
        // 20 is the length of "std::default_delete<". For "std::default_delete<Foo>", with 24
        // characters, the pointee is the 24 - 21 = 3 characters after it. Unbalanced brackets give
        // -1 and leave the type alone.
        const int close = closingBracket(type, deleter + 20);
        if (close > 0) {
            const QString full = type.mid(deleter, close - deleter + 1);
            const QString pointee
                = tightenClosingTemplate(full.mid(20, full.size() - 21)).trimmed();
            // The arg() overload with several strings fills the markers in one step, so a "%2"
            // inside a type is not replaced in turn.
            QRegExp uniqueRE(QString::fromLatin1("unique_ptr<%1, ?%2\\s*>")
                                     .arg(esc(pointee), esc(full)));
            ORB_ASSERT(uniqueRE.isValid(), return false);
            if (uniqueRE.indexIn(type) >= 0 && !uniqueRE.cap(0).isEmpty())
                type.replace(uniqueRE.cap(0), QString::fromLatin1("unique_ptr<%1>").arg(pointee));
        }
    }

    // The steps from here on need an element type, and only the allocator supplies it; a type
    // without one is done for this pass.
    const int start = type.indexOf(QLatin1String("std::allocator<"));
    if (start < 0)
        return true;
    int end = closingBracket(type, start + 15);
    if (end < 0)
        end = type.size();
    // In "std::vector<int, std::allocator<int> >" alloc is "std::allocator<int>" and inner is
    // "int". When the closing bracket is absent, alloc runs to the end of the text.
    const QString alloc = tightenClosingTemplate(type.mid(start, end - start + 1)).trimmed();
    const QString inner = tightenClosingTemplate(alloc.mid(15, qMax(0, alloc.size() - 16))).trimmed();

    if (inner == QLatin1String("char"))
        shortenStdStrings(QLatin1String("char"), QLatin1String("string"), &type);
    else if (inner == QLatin1String("wchar_t"))
        shortenStdStrings(QLatin1String("wchar_t"), QLatin1String("wstring"), &type);
    else if (inner == QLatin1String("unsigned short"))
        shortenStdStrings(QLatin1String("unsigned short"), QLatin1String("wstring"), &type);

    // This has to come before the stack step. "std::stack<int, std::deque<int, std::allocator<int>
    // > >" first loses its allocator here, and the stack pattern expects exactly that shorter
    // deque. A later pass would find no allocator and return before reaching it.
    if (has("vector<") || has("list<") || has("deque<")) {
        QRegExp re1(QString::fromLatin1("(vector|list|deque)<%1, ?%2\\s*>").arg(esc(inner), esc(alloc)));
        ORB_ASSERT(re1.isValid(), return false);
        if (re1.indexIn(type) >= 0 && !re1.cap(0).isEmpty())
            type.replace(re1.cap(0), QString::fromLatin1("%1<%2>").arg(re1.cap(1), inner));
    }

    if (has("stack<")) {
        QRegExp stackRE = minimal(QString::fromLatin1("stack<%1, ?std::deque<%2> >").arg(esc(inner), esc(inner)));
        ORB_ASSERT(stackRE.isValid(), return false);
        replaceMatch(&type, stackRE, QString::fromLatin1("stack<%1>").arg(inner));
    }

    // Leaves the hash<char> that the libc++ pattern for string keys at the end of this function
    // expects.
    if (has("hash<char, ")) {
        QRegExp hashCharRE = minimal(QString::fromLatin1("hash<char, std::char_traits<char>, ?%1\\s*>").arg(esc(alloc)));
        ORB_ASSERT(hashCharRE.isValid(), return false);
        replaceMatch(&type, hashCharRE, QLatin1String("hash<char>"));
    }

    // The pattern is not anchored, so multiset is shortened too and keeps its "multi"; the map
    // pattern below treats multimap the same way. An unordered_set gets past this test but fails
    // on std::less.
    if (has("set<")) {
        QRegExp setRE = minimal(QString::fromLatin1("set<%1, ?std::less<%2>, ?%3\\s*>")
                                .arg(esc(inner), esc(inner), esc(alloc)));
        ORB_ASSERT(setRE.isValid(), return false);
        replaceMatch(&type, setRE, QString::fromLatin1("set<%1>").arg(inner));
    }

    if (has("unordered_set<")) {
        QRegExp unorderedSetRE = minimal(QString::fromLatin1(
                "unordered_set<%1, ?std::hash<%2>, ?std::equal_to<%3>, ?%4\\s*>")
                .arg(esc(inner), esc(inner), esc(inner), esc(alloc)));
        ORB_ASSERT(unorderedSetRE.isValid(), return false);
        replaceMatch(&type, unorderedSetRE, QString::fromLatin1("unordered_set<%1>").arg(inner));

        QRegExp boostUnorderedSetRE = minimal(QString::fromLatin1(
                "unordered_set<%1, ?boost::hash<%2>, ?std::equal_to<%3>, ?%4\\s*>")
                .arg(esc(inner), esc(inner), esc(inner), esc(alloc)));
        ORB_ASSERT(boostUnorderedSetRE.isValid(), return false);
        replaceMatch(&type, boostUnorderedSetRE, QString::fromLatin1("unordered_set<%1>").arg(inner));
    }

    // A map's allocator holds pairs of a const key and a value, so both are read from inner.
    if (!inner.startsWith(QLatin1String("std::pair<")) || !has("map<"))
        return true;
    // A pair without a top-level comma has no key and value to read.
    const int comma = topLevelComma(inner, 10);
    if (comma < 0)
        return true;
    // For "std::pair<int const, double>" the comma is at 19, the key is "int", the value starts at
    // 21 and its length is 28 - 1 - 21 = 6: "double".
    const QString key = stripConstQualifiers(inner.mid(10, comma - 10));
    const int valueStart = comma + 1 < inner.size() && inner.at(comma + 1) == QLatin1Char(' ')
            ? comma + 2 : comma + 1;
    const QString value = inner.mid(valueStart, qMax(0, inner.size() - 1 - valueStart)).trimmed();

    {
        QRegExp mapRE1 = minimal(QString::fromLatin1("map<%1, ?%2, ?std::less<%3 ?>, ?%4\\s*>")
                                 .arg(esc(key), esc(value), esc(key), esc(alloc)));
        ORB_ASSERT(mapRE1.isValid(), return false);
        if (!replaceMatch(&type, mapRE1, QString::fromLatin1("map<%1, %2>").arg(key, value))) {
            // stripConstQualifiers also removes a const that belongs to the key itself. A key of
            // const char pointers arrives here as a plain char pointer, fails the first pattern
            // and matches this one, which puts the const back.
            QRegExp constKeyRE = minimal(QString::fromLatin1(
                    "map<const %1, ?%2, ?std::less<const %3>, ?%4\\s*>")
                    .arg(esc(key), esc(value), esc(key), esc(alloc)));
            replaceMatch(&type, constKeyRE, QString::fromLatin1("map<const %1, %2>").arg(key, value));
        }
    }
    if (!has("unordered_map<"))
        return true;
    {
        QRegExp mapRE1 = minimal(QString::fromLatin1(
                "unordered_map<%1, ?%2, ?std::hash<%3 ?>, ?std::equal_to<%4 ?>, ?%5\\s*>")
                .arg(esc(key), esc(value), esc(key), esc(key), esc(alloc)));
        ORB_ASSERT(mapRE1.isValid(), return false);
        replaceMatch(&type, mapRE1, QString::fromLatin1("unordered_map<%1, %2>").arg(key, value));
    }
    if (isLibCpp) {
        QRegExp mapRE2 = minimal(QString::fromLatin1(
                "unordered_map<std::string, ?%1, ?std::hash<char>, ?std::equal_to<std::string>, ?%2\\s*>")
                .arg(esc(value), esc(alloc)));
        ORB_ASSERT(mapRE2.isValid(), return false);
        replaceMatch(&type, mapRE2, QString::fromLatin1("unordered_map<std::string, %1>").arg(value));
    }
    return true;
}

static QString simplifyTypeUncached(const QString &typeIn)
{
    QString type = typeIn;
    if (type.startsWith(QLatin1String("class ")))
        type.remove(0, 6);
    if (type.startsWith(QLatin1String("struct ")))
        type.remove(0, 7);

    // Must be read before the inline namespace is dropped below, since that removes the only trace
    // of it.
    const bool isLibCpp = type.contains(QLatin1String("std::__1"));

    type.replace(QLatin1String("std::__cxx11::"), QLatin1String("std::"));
    type.replace(QLatin1String("std::__1::"), QLatin1String("std::"));
    type.replace(QLatin1String("std::__debug::"), QLatin1String("std::"));
    type.replace(QRegExp(QLatin1String("std::basic_string<char> ?")), QLatin1String("std::string"));

    // The blank form goes first so that "int *" and "int*" end up as the same text; the patterns
    // compare spellings literally.
    type.replace(QLatin1String(" *"), QString(pointerMark));
    type.replace(QLatin1Char('*'), pointerMark);
    type.replace(QLatin1String("char const") + pointerMark, QLatin1String("const char") + pointerMark);

    // Nested containers lose one level per pass; a pass that changes
    // nothing leaves the later ones nothing to do.
    for (int pass = 0; pass < 10; ++pass) {
        const QString before = type;
        if (!simplifyPass(type, isLibCpp))
            return typeIn;
        if (type == before)
            break;
    }

    type.replace(pointerMark, QLatin1String(" *"));
    // Only done at the end, because some patterns above, such as the ones for stack and
    // basic_string, require the blank in "> >".
    type.replace(QLatin1String(" >"), QLatin1String(">"));
    return type;
}

QString simplifyType(const QString &type)
{
    // Stack and watch models ask for the same few spellings over and over;
    // the rewriting is pure, so its results are kept per thread.
    thread_local QHash<QString, QString> cache;
    const auto it = cache.constFind(type);
    if (it != cache.constEnd())
        return it.value();
    // Emptying the whole cache bounds its memory; the cost is just computing the dropped entries
    // again.
    if (cache.size() >= 20000)
        cache.clear();
    const QString result = simplifyTypeUncached(type);
    cache.insert(type, result);
    return result;
}

} // namespace Debugger::Internal
