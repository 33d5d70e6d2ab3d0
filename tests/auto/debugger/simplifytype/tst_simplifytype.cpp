/*
 * Checks how simplifyType() turns the long type spellings of compilers into short ones, and how
 * the pattern from stdStringRegExp() matches. Most cases are table rows of an input and the
 * expected output, which simplify() runs twice to cover the remembered answer. The nested vector
 * spellings for the depth limit are too long to write out, so fullVector() builds them level by
 * level. The last test takes the string pattern by itself, with match positions and a character
 * type that makes it invalid.
 */
#include <debugger/simplifytype.h>

#include <QRegularExpression>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// The spelling a compiler reports for std::vector<T>.
QString fullVector(const QString &t)
{
    // A type that itself ends in ">" needs a space before the next one. With "int" the result is
    // "std::vector<int, std::allocator<int> >"; with that result as t, the inner allocator closes
    // with "> >" as well. The outer bracket needs no such choice, because the allocator before it
    // ends in ">" in both cases.
    const QString close = t.endsWith('>') ? " >" : ">";
    return "std::vector<" + t + ", std::allocator<" + t + close + " >";
}

} // namespace

class tst_SimplifyType : public QObject
{
    Q_OBJECT

private slots:
    void simplify_data();
    void simplify();
    void passesPeelOneLevelEach();
    void stdStringPattern();
};

void tst_SimplifyType::simplify_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    // The input doubles as the row's name, so a failure shows the spelling that caused it.
    const auto row = [](const char *in, const char *out) { QTest::newRow(in) << QString(in) << QString(out); };
    row("std::vector<int, std::allocator<int> >", "std::vector<int>");
    row("std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    row("std::basic_string<char,std::char_traits<char>,std::allocator<char> >", "std::string");
    row("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    row("std::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >", "std::wstring");
    // The trailing blank belongs to the input and must not survive in the output.
    row("std::basic_string<char> ", "std::string");
    row("class QString", "QString");
    row("struct Foo", "Foo");
    row("class struct Foo", "Foo");
    row("char const*", "const char *");
    row("int*", "int *");
    // Each star gets a blank of its own, also between two stars.
    row("int **", "int * *");
    row("Foo<Bar >", "Foo<Bar>");
    // The inline namespace has to go from the container and from its allocator, or the two would
    // not match as one spelling.
    row("std::__1::vector<int, std::__1::allocator<int> >", "std::vector<int>");
    row("std::__debug::list<int, std::allocator<int> >", "std::list<int>");
    row("std::deque<Foo*, std::allocator<Foo*> >", "std::deque<Foo *>");
    // The const of the pair's key may follow the type, as here, or precede it, as in the next row.
    row("std::map<int, double, std::less<int>, std::allocator<std::pair<int const, double> > >",
        "std::map<int, double>");
    row("std::map<std::string, int, std::less<std::string>, std::allocator<std::pair<const std::string, int> > >",
        "std::map<std::string, int>");
    row("std::set<int, std::less<int>, std::allocator<int> >", "std::set<int>");
    row("std::stack<int, std::deque<int, std::allocator<int> > >", "std::stack<int>");
    row("std::unordered_set<int, std::hash<int>, std::equal_to<int>, std::allocator<int> >",
        "std::unordered_set<int>");
    row("std::unordered_map<int, float, std::hash<int>, std::equal_to<int>, "
        "std::allocator<std::pair<int const, float> > >",
        "std::unordered_map<int, float>");
    row("std::vector<std::vector<int, std::allocator<int> >, std::allocator<std::vector<int, "
        "std::allocator<int> > > >",
        "std::vector<std::vector<int>>");
    // Every occurrence of a matched spelling is replaced, not only the first.
    row("std::pair<std::vector<int, std::allocator<int> >, std::vector<int, std::allocator<int> > >",
        "std::pair<std::vector<int>, std::vector<int>>");
    row("std::unique_ptr<int, std::default_delete<int> >", "std::unique_ptr<int>");
    row("std::unique_ptr<std::vector<int, std::allocator<int> >, "
        "std::default_delete<std::vector<int, std::allocator<int> > > >",
        "std::unique_ptr<std::vector<int>>");
    // Only the default deleter is noise; a custom one is a real part of the type and stays.
    row("std::unique_ptr<Foo, Deleter>", "std::unique_ptr<Foo, Deleter>");
    row("boost::shared_ptr<Foo>::element_type", "Foo");
    row("std::shared_ptr<Foo>::element_type", "Foo");
    row("std::basic_ifstream<char, std::char_traits<char> >", "std::ifstream");
    row("QMap<QString, int>", "QMap<QString, int>");
    // Stack frames in procedure linkage stubs and versioned symbols keep their "@".
    row("puts@plt", "puts@plt");
    row("memcpy@GLIBC_2.14", "memcpy@GLIBC_2.14");
    row("std::vector<int*, std::allocator<int*> >::size@plt", "std::vector<int *>::size@plt");
    // A pair without a top-level comma has no map to shorten; nothing is read past it.
    row("std::map<a, std::allocator<std::pair<x> > >", "std::map<a, std::allocator<std::pair<x>>>");
    // Unfinished input has no closing bracket to find and comes back unchanged.
    row("std::allocator<std::pair<", "std::allocator<std::pair<");
    row("std::allocator<", "std::allocator<");
    row("", "");
}

void tst_SimplifyType::simplify()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(simplifyType(in), out);
    QCOMPARE(simplifyType(in), out); // the remembered answer is the same
}

void tst_SimplifyType::passesPeelOneLevelEach()
{
    QString full = "int";
    QString simple = "int";
    for (int depth = 1; depth <= 10; ++depth) {
        // Both strings grow by one level per round, so after two rounds simple is
        // "std::vector<std::vector<int>>" and full carries an allocator at each of the two levels.
        full = fullVector(full);
        simple = "std::vector<" + simple + ">";
    }
    // Ten levels are the most that can be simplified completely.
    QCOMPARE(simplifyType(full), simple);
    // Ten passes: the eleventh level keeps its allocator.
    QVERIFY(simplifyType(fullVector(full)).contains("allocator"));
}

void tst_SimplifyType::stdStringPattern()
{
    QRegExp re = stdStringRegExp("char");
    QVERIFY(re.isValid());
    // The pattern starts at "basic_string", so the match begins after the five characters of
    // "std::".
    QCOMPARE(re.indexIn("std::basic_string<char, std::char_traits<char>, std::allocator<char> >"), 5);
    QCOMPARE(re.indexIn("basic_string<char,std::char_traits<char>,std::allocator<char> >"), 0);
    // No blank or one blank after the comma matches, two do not.
    QCOMPARE(re.indexIn("basic_string<char,  std::char_traits<char>, std::allocator<char> >"), -1);
    // The character type goes in as it is: a pattern of its own.
    QVERIFY(stdStringRegExp("c.ar").indexIn(
                "basic_string<char, std::char_traits<char>, std::allocator<char> >") == 0);

    // The expected message has to be announced before the call that prints it. The lone "(" is an
    // unclosed group, which makes the whole pattern invalid.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: .*isValid"));
    QVERIFY(!stdStringRegExp("(").isValid());
}

QTEST_GUILESS_MAIN(tst_SimplifyType)

#include "tst_simplifytype.moc"
