/*
 * Runs OrbProcess::expandArgumentMacros() over a table of command lines and checks that a value
 * put in place of %{X} keeps its meaning for the Unix shell or for Windows. expand_data() gives
 * the system, the text, the value of X, the expected success and the expected result. expand()
 * hands the value to a TestExpander and tries both overloads on the row. Rows with ok = false
 * expect their text back unchanged, so a half-expanded line counts as an error.
 */
#include <utils/macroexpander.h>
#include <utils/orbprocess.h>

#include <QtTest>

using namespace Utils;

// QTest keeps column values in QVariant, so OsType must be a known metatype before addColumn() and
// QFETCH can use it.
Q_DECLARE_METATYPE(Utils::OsType)

namespace {

// Knows X and Y only, so that other references stay as written.
class TestExpander : public AbstractMacroExpander
{
public:
    bool resolveMacro(const QString &name, QString *ret) override
    {
        if (name == "X") {
            *ret = x;
            return true;
        }
        if (name == "Y") {
            *ret = QStringLiteral("y");
            return true;
        }
        // Leaving ret alone and returning false marks the reference as unknown: %{Z} then stays in
        // the text, and the expansion still succeeds.
        return false;
    }
    QString x;
};

} // namespace

class tst_ArgumentMacros : public QObject
{
    Q_OBJECT

private slots:
    void expand_data();
    void expand();
};

void tst_ArgumentMacros::expand_data()
{
    QTest::addColumn<OsType>("os");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    for (const OsType os : {OsTypeWindows, OsTypeLinux}) {
        const QByteArray prefix = os == OsTypeWindows ? "win-" : "unix-";
        QTest::newRow(prefix + "empty") << os << "" << "v" << true << "";
        QTest::newRow(prefix + "no-references") << os << "echo \"a\" 'b' %{" << "v" << true
                                                << "echo \"a\" 'b' %{";
        QTest::newRow(prefix + "unknown-reference") << os << "run %{Z} %{X}" << "a" << true
                                                    << "run %{Z} a";
    }

    const OsType unix = OsTypeLinux;
    // A single quote cannot be escaped inside single quotes, so it's becomes it'\''s: close,
    // escaped quote, open again.
    QTest::newRow("unix-single-quoted") << unix << "echo '%{X}'" << "it's" << true
                                        << "echo 'it'\\''s'";
    QTest::newRow("unix-double-quoted") << unix << "echo \"%{X}\"" << "a\"b$c" << true
                                        << "echo \"a\\\"b\\$c\"";
    // Without the '' the shell would drop the argument altogether.
    QTest::newRow("unix-empty-value") << unix << "echo %{X}" << "" << true << "echo ''";
    QTest::newRow("unix-plain-value") << unix << "echo %{X}" << "abc" << true << "echo abc";
    QTest::newRow("unix-meta-value") << unix << "cat %{X} > out" << "a;rm x.cpp" << true
                                     << "cat 'a;rm x.cpp' > out";
    QTest::newRow("unix-two-references") << unix << "%{X}%{Y} %{X}" << "a b" << true
                                         << "'a b'y 'a b'";
    QTest::newRow("unix-double-in-single") << unix << "'\"%{X}\"'" << "it's" << true
                                           << "'\"it'\\''s\"'";
    // The backslash would act on the first character of whatever is inserted, so the expansion is
    // refused.
    QTest::newRow("unix-escaped-reference") << unix << "echo \\%{X}" << "a" << false
                                            << "echo \\%{X}";
    QTest::newRow("unix-escaped-other") << unix << "echo \\\" %{X}" << "a b" << true
                                        << "echo \\\" 'a b'";
    // Inserting a would form $a, a variable, so this is refused too.
    QTest::newRow("unix-dollar-before-reference") << unix << "echo $%{X}" << "a" << false
                                                  << "echo $%{X}";
    QTest::newRow("unix-excess-parenthesis") << unix << "echo ) %{X}" << "a b" << true
                                             << "echo ) 'a b'";
    QTest::newRow("unix-excess-brace") << unix << "%{X} } %{X}" << "a b" << true
                                       << "'a b' } 'a b'";
    QTest::newRow("unix-excess-in-group") << unix << "{ a) \"%{X}\"; }" << "a\"b" << true
                                          << "{ a) \"a\\\"b\"; }";
    QTest::newRow("unix-case-pattern") << unix << "case $v in a) echo %{X};; esac" << "a b"
                                       << true << "case $v in a) echo 'a b';; esac";
    QTest::newRow("unix-excess-brace-in-substitution") << unix << "$(echo } %{X})" << "a b"
                                                       << true << "$(echo } 'a b')";
    QTest::newRow("unix-arithmetic") << unix << "$((1+%{X}))" << "2" << true << "$((1+2))";
    // $(( looks like arithmetic until the first inner group closes and no )) follows; then it is a
    // command substitution holding subshells, and the value needs shell quoting.
    QTest::newRow("unix-arithmetic-reread") << unix << "$((a) (%{X}))" << "a b" << true
                                            << "$((a) ('a b'))";
    QTest::newRow("unix-arithmetic-reread-first-reference")
            << unix << "$((%{Y}) (%{X}))" << "a b" << true << "$((y) ('a b'))";
    // $( starts a fresh quoting context, so the outer double quotes do not count and the value
    // gets single quotes.
    QTest::newRow("unix-command-substitution") << unix << "\"$(echo %{X})\"" << "a b" << true
                                               << "\"$(echo 'a b')\"";
    QTest::newRow("unix-parameter-substitution") << unix << "${V:-%{X}}" << "a b" << true
                                                 << "${V:-'a b'}";
    // Unlike $(, a ${ inside double quotes keeps their rules: single quotes would be literal, so
    // the quote is escaped with a backslash.
    QTest::newRow("unix-parameter-in-quotes") << unix << "\"${V:-%{X}}\"" << "a\"b" << true
                                              << "\"${V:-a\\\"b}\"";
    QTest::newRow("unix-group") << unix << "{ echo %{X}; }" << "a b" << true
                                << "{ echo 'a b'; }";
    // Backquotes are rewritten as $( ), which undoes one level of backslashes: \$v becomes $v. The
    // blank after $( keeps a command that starts with a parenthesis from forming $((.
    QTest::newRow("unix-backquotes") << unix << "`echo \\$v %{X}`" << "a b" << true
                                     << "$( echo $v 'a b')";
    QTest::newRow("unix-backquotes-in-quotes") << unix << "\"`echo %{X}`\"" << "a\"b" << true
                                               << "\"$( echo 'a\"b')\"";
    QTest::newRow("unix-backquote-unclosed") << unix << "`echo %{X}" << "a" << false
                                             << "`echo %{X}";

    const OsType win = OsTypeWindows;
    QTest::newRow("win-plain-value") << win << "run %{X}" << "abc" << true << "run abc";
    QTest::newRow("win-blank") << win << "run %{X}" << "a b" << true << "run \"a b\"";
    // cmd and the C runtime must both read it right: the quoted part is closed, \^" gives cmd an
    // escaped quote and the runtime \", then the quoting opens again.
    QTest::newRow("win-quote") << win << "run %{X}" << "a\"b" << true << "run \"a\"\\^\"\"b\"";
    QTest::newRow("win-empty-value") << win << "run %{X}" << "" << true << "run \"\"";
    QTest::newRow("win-empty-value-between") << win << "run %{X} x" << "" << true
                                             << "run \"\" x";
    QTest::newRow("win-empty-value-in-word") << win << "run a%{X}b" << "" << true << "run ab";
    QTest::newRow("win-two-references") << win << "%{X} %{X}" << "a b" << true
                                        << "\"a b\" \"a b\"";
    QTest::newRow("win-after-caret") << win << "run ^%{X}" << "a" << false << "run ^%{X}";
    QTest::newRow("win-in-quotes") << win << "\"%{X}\"" << "a b" << true << "\"a b\"";
    QTest::newRow("win-quote-in-quotes") << win << "\"%{X}\"" << "a\"b" << true
                                         << "\"a\"\\^\"\"b\"";
    // cmd takes \" as the start of a quoted part, the C runtime as a literal quote, so they
    // disagree on whether the value is quoted.
    QTest::newRow("win-cmd-and-crt-disagree") << win << "run \\\"%{X}" << "a" << false
                                              << "run \\\"%{X}";
    QTest::newRow("win-after-closed-quote") << win << "\"a\"%{X}" << "b c" << false
                                            << "\"a\"%{X}";
    // Nothing between two quotes would make the C runtime read a literal quote.
    QTest::newRow("win-empty-value-between-quotes") << win << "\"a\"%{X}\"b c\"" << "" << false
                                                    << "\"a\"%{X}\"b c\"";
    QTest::newRow("win-empty-value-after-closed-quote") << win << "\"a\"%{X} b" << "" << true
                                                        << "\"a\" b";
    QTest::newRow("win-quote-behind-value") << win << "%{X}\"a\"" << "b c" << false
                                            << "%{X}\"a\"";
    // Backslashes before a quote count double for the C runtime, so the value's last one is
    // doubled to keep the closing quote a quote.
    QTest::newRow("win-trailing-backslash") << win << "run %{X}" << "a b\\" << true
                                            << "run \"a b\\\\\"";
    // The two backslashes already in the text now stand before an opening quote, so they become
    // four.
    QTest::newRow("win-backslashes-before") << win << "run \\\\%{X}" << "a b" << true
                                            << "run \\\\\\\\\"a b\"";
    QTest::newRow("win-backslash-value-before-quote") << win << "%{X}\"q\"" << "a\\" << true
                                                      << "a\\\\\"q\"";
}

void tst_ArgumentMacros::expand()
{
    QFETCH(OsType, os);
    QFETCH(QString, args);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    TestExpander expander;
    expander.x = value;
    QString inOut = args;
    QCOMPARE(OrbProcess::expandArgumentMacros(&inOut, &expander, os), ok);
    QCOMPARE(inOut, expected);
    // This overload has no success flag; for a refused row it returns the text it was given.
    QCOMPARE(OrbProcess::expandArgumentMacros(args, &expander, os), expected);
}

QTEST_GUILESS_MAIN(tst_ArgumentMacros)

#include "tst_argumentmacros.moc"
