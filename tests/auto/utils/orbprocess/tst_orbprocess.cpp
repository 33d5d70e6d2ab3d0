/*
 * Checks how OrbProcess quotes, splits, prepares and runs command lines, and how
 * SynchronousProcess stops processes. The table-driven tests in the first half start nothing and
 * pass an explicit OsType, so Windows and Unix rules are both exercised on one host. The later
 * tests start real programs such as printf, /bin/sh and sleep, and so need a Unix system. Where an
 * error value is compared, it starts out as a different one, which shows that the call really
 * wrote it.
 */
#include <utils/environment.h>
#include <utils/macroexpander.h>
#include <utils/orbprocess.h>
#include <utils/synchronousprocess.h>

#include <QtTest>

#include <signal.h>

using namespace Utils;

// The test tables store these types as columns, and addColumn and QFETCH need them known to Qt's
// meta type system.
Q_DECLARE_METATYPE(Utils::OsType)
Q_DECLARE_METATYPE(Utils::OrbProcess::ArgumentError)

namespace {

// Resolves macros from a plain table. An unknown name returns false and leaves *ret as it was,
// while a known name with an empty value still counts as resolved.
class MapExpander : public AbstractMacroExpander
{
public:
    bool resolveMacro(const QString &name, QString *ret) override
    {
        if (!values.contains(name))
            return false;
        *ret = values.value(name);
        return true;
    }
    QHash<QString, QString> values;
};

// Anchored at the start; a test appends the quoted condition text that the failed check reports.
const QString softAssertPattern = QStringLiteral("^SOFT ASSERT: ");

} // namespace

class tst_OrbProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void quoteArgument_data();
    void quoteArgument();
    void joinAndAdd();
    void joinSplitRoundTrip_data();
    void joinSplitRoundTrip();

    void splitWindows_data();
    void splitWindows();
    void prepareWindows_data();
    void prepareWindows();
    void splitUnix_data();
    void splitUnix();
    void prepareCommandLine_data();
    void prepareCommandLine();
    void prepareCommandLineQuotingError();
    void arguments();

    void runDirect();
    void runThroughShell();
    void outsideValuesDoNotInject();
    void runWithEnvironment();
    void emptyEnvironmentWarns();
    void unbalancedQuotesFailToStart();
    void interrupt();

    void stopProcessIgnoringTerm();
    void stopProcessNotRunning();
    void unifyLineEnds();

private:
    // Working directory for runThroughShell, removed together with the test object.
    QTemporaryDir m_dir;
};

void tst_OrbProcess::initTestCase()
{
    // Sends standard path lookups to test locations, so a run stays away from the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    // Lets QSignalSpy record the argument of errorOccurred as a value that can be read back later.
    qRegisterMetaType<QProcess::ProcessError>();
    QVERIFY(m_dir.isValid());
}

void tst_OrbProcess::quoteArgument_data()
{
    QTest::addColumn<OsType>("os");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("expected");

    // An empty argument needs a pair of quotes, otherwise it would vanish when the line is split
    // again.
    QTest::newRow("win-empty") << OsTypeWindows << "" << "\"\"";
    QTest::newRow("win-plain") << OsTypeWindows << "abc" << "abc";
    QTest::newRow("win-blank") << OsTypeWindows << "a b" << "\"a b\"";
    // The quoted part is closed before the inner quote, the quote is written as backslash, caret,
    // quote, and a new quoted part starts. cmd.exe removes the caret, and the program then sees a
    // backslash-escaped quote.
    QTest::newRow("win-quote") << OsTypeWindows << "a\"b" << "\"a\"\\^\"\"b\"";
    // A backslash before a quote has to be doubled and one more escapes the quote itself, so one
    // backslash becomes three.
    QTest::newRow("win-backslash-quote") << OsTypeWindows << "a\\\"b" << "\"a\"\\\\\\^\"\"b\"";
    // The trailing backslash goes behind the closing quote; inside, it would stand directly before
    // that quote and escape it.
    QTest::newRow("win-trailing-backslash") << OsTypeWindows << "C:\\my dir\\"
                                            << "\"C:\\my dir\"\\";
    QTest::newRow("win-inner-backslash") << OsTypeWindows << "C:\\dir" << "C:\\dir";
    QTest::newRow("win-ampersand") << OsTypeWindows << "a&b" << "\"a&b\"";
    QTest::newRow("win-equals") << OsTypeWindows << "a=b" << "\"a=b\"";
    QTest::newRow("win-tab") << OsTypeWindows << "a\tb" << "\"a\tb\"";
    QTest::newRow("win-non-ascii") << OsTypeWindows << QString::fromUtf8("caf\u00e9")
                                   << QString::fromUtf8("caf\u00e9");

    QTest::newRow("unix-empty") << OsTypeLinux << "" << "''";
    QTest::newRow("unix-plain") << OsTypeLinux << "abc" << "abc";
    QTest::newRow("unix-blank") << OsTypeLinux << "a b" << "'a b'";
    // A single-quoted shell string can't contain a single quote, so the string is closed, an
    // escaped quote is added, and the string is opened again.
    QTest::newRow("unix-single-quote") << OsTypeLinux << "it's" << "'it'\\''s'";
    QTest::newRow("unix-dollar") << OsTypeLinux << "$HOME" << "'$HOME'";
    QTest::newRow("unix-tilde") << OsTypeLinux << "~" << "'~'";
    QTest::newRow("unix-equals") << OsTypeLinux << "a=b" << "a=b";
    // The shell splits at ASCII blanks, so a no-break space needs no quotes. This row also shows
    // that macOS follows the Unix rules.
    QTest::newRow("unix-nbsp-is-plain") << OsTypeMac << QString::fromUtf8("a\u00a0b")
                                        << QString::fromUtf8("a\u00a0b");
}

void tst_OrbProcess::quoteArgument()
{
    QFETCH(OsType, os);
    QFETCH(QString, arg);
    QFETCH(QString, expected);
    QCOMPARE(OrbProcess::quoteArgument(arg, os), expected);
}

void tst_OrbProcess::joinAndAdd()
{
    QCOMPARE(OrbProcess::joinArgs({"a", "b c", ""}, OsTypeLinux), QString("a 'b c' ''"));
    QCOMPARE(OrbProcess::joinArgs({"a", "b c", ""}, OsTypeWindows), QString("a \"b c\" \"\""));
    QCOMPARE(OrbProcess::joinArgs({}, OsTypeWindows), QString());

    QString args;
    // Appending nothing must not leave a separating blank behind, neither on an empty string nor,
    // further down, on a filled one.
    OrbProcess::appendQuotedArgs(&args, QString());
    QCOMPARE(args, QString());
    // This text is already quoted and is taken over as it is, whereas addArg quotes its raw
    // argument first.
    OrbProcess::appendQuotedArgs(&args, "-x 'y z'");
    QCOMPARE(args, QString("-x 'y z'"));
    OrbProcess::addArg(&args, "a b", OsTypeLinux);
    QCOMPARE(args, QString("-x 'y z' 'a b'"));
    OrbProcess::appendQuotedArgs(&args, QString());
    QCOMPARE(args, QString("-x 'y z' 'a b'"));

    QString hostArgs;
    OrbProcess::addArgList(&hostArgs, {"1", "2 3"});
    // Without an explicit system, addArgList follows the quoting rules of the host.
    QCOMPARE(hostArgs, OrbProcess::joinArgs({"1", "2 3"}, HostOsInfo::hostOs()));
}

void tst_OrbProcess::joinSplitRoundTrip_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("plain") << QStringList{"a", "b"};
    QTest::newRow("blanks-and-empty") << QStringList{"a b", "", " "};
    QTest::newRow("quotes") << QStringList{"a\"b", "it's", "\"", "''"};
    QTest::newRow("backslashes") << QStringList{"C:\\my dir\\", "a\\\"b", "\\\\"};
    QTest::newRow("shell-characters") << QStringList{"a&b", "(x)", "<y>", "$z", "`w`", "*"};
    // Covers odd and even runs of backslashes before a quote and at the end of an argument, where
    // Windows counts them and elsewhere takes them literally.
    QTest::newRow("backslashes-before-quotes")
        << QStringList{"\\\"", "a\\\\\" b", "\"\\", "x y\\\\"};
    QTest::newRow("unicode-blanks") << QStringList{QString::fromUtf8("my\u00a0file.txt"),
                                                   QString::fromUtf8("\u2003"),
                                                   QString::fromUtf8("a\u0085b\u3000")};
    QTest::newRow("control-blanks") << QStringList{"a\tb", "\n", "x\r\n", "\v\f", "\t"};
    QTest::newRow("at-first") << QStringList{"@resp.rsp", "@"};
    QTest::newRow("at-alone") << QStringList{"@"};
    QTest::newRow("percent") << QStringList{"%PATH%", "100%", "%"};
    QTest::newRow("tilde-and-carets") << QStringList{"~", "~/x", "a^b", "^", "!x!"};
    // One empty argument and no argument at all must stay distinct: the first joins to a pair of
    // quotes, the second to an empty string.
    QTest::newRow("only-empty") << QStringList{""};
    QTest::newRow("none") << QStringList();
}

void tst_OrbProcess::joinSplitRoundTrip()
{
    QFETCH(QStringList, args);
    // A process always starts with an environment; without one, a Windows
    // string with "%" is refused because cmd.exe would expand it.
    const Environment env(QStringList(), OsTypeWindows);
    // Joining and splitting must use the same rules. Splitting with the abort flag set also shows
    // that joinArgs leaves no active metacharacter, since one would end in MetaCharacterError
    // instead of the original list.
    for (const OsType os : {OsTypeWindows, OsTypeLinux}) {
        OrbProcess::ArgumentError err = OrbProcess::QuotingError;
        const QString joined = OrbProcess::joinArgs(args, os);
        // Windows strings are prepared for cmd.exe first (carets go away).
        QCOMPARE(OrbProcess::splitArguments(joined, os, true, &err, &env), args);
        QCOMPARE(err, OrbProcess::NoArgumentError);
    }
}

void tst_OrbProcess::splitWindows_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<OrbProcess::ArgumentError>("error");

    QTest::newRow("quoted-blank") << "a \"b c\" d" << QStringList{"a", "b c", "d"}
                                  << OrbProcess::NoArgumentError;
    // A run of three quotes after quoted text stands for one literal quote, and the rest still
    // counts as balanced.
    QTest::newRow("doubled-quote") << "\"a\"\"\"b\"" << QStringList{"a\"b"}
                                   << OrbProcess::NoArgumentError;
    // Three backslashes before a quote: the first two become one, the third makes the quote
    // literal.
    QTest::newRow("escaped-quote") << "\\\\\\\"x" << QStringList{"\\\"x"}
                                   << OrbProcess::NoArgumentError;
    // Two backslashes before a quote become one and leave the quote active, so it opens a quoted
    // part that keeps the blank.
    QTest::newRow("even-backslashes-open") << "\\\\\"a b\"" << QStringList{"\\a b"}
                                           << OrbProcess::NoArgumentError;
    // Backslashes that don't stand before a quote are not halved, so both of them stay.
    QTest::newRow("plain-backslashes") << "a\\\\b c\\" << QStringList{"a\\\\b", "c\\"}
                                       << OrbProcess::NoArgumentError;
    QTest::newRow("blanks") << "  a\t b  " << QStringList{"a", "b"} << OrbProcess::NoArgumentError;
    QTest::newRow("empty-argument") << "\"\" x" << QStringList{"", "x"}
                                    << OrbProcess::NoArgumentError;
    QTest::newRow("empty") << "" << QStringList() << OrbProcess::NoArgumentError;
    // A quoting error gives an empty list, not the part read so far.
    QTest::newRow("unclosed") << "\"abc" << QStringList() << OrbProcess::QuotingError;
}

void tst_OrbProcess::splitWindows()
{
    QFETCH(QString, args);
    QFETCH(QStringList, expected);
    QFETCH(OrbProcess::ArgumentError, error);
    OrbProcess::ArgumentError err = OrbProcess::MetaCharacterError;
    QCOMPARE(OrbProcess::splitArguments(args, OsTypeWindows, false, &err), expected);
    QCOMPARE(err, error);
}

void tst_OrbProcess::prepareWindows_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("withEnvironment");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<OrbProcess::ArgumentError>("error");

    const auto ok = OrbProcess::NoArgumentError;
    const auto meta = OrbProcess::MetaCharacterError;
    // Outside quotes a caret escapes the next character and disappears: "^&" becomes a plain
    // ampersand and "^^" a single caret.
    QTest::newRow("at-and-carets") << "@a ^& b^^" << false << "@a & b^" << ok;
    QTest::newRow("response-file-kept") << "@resp.rsp x" << false << "@resp.rsp x" << ok;
    QTest::newRow("ampersand") << "a & b" << false << "" << meta;
    QTest::newRow("pipe") << "a | b" << false << "" << meta;
    QTest::newRow("ampersand-in-quotes") << "\"a & b\"" << false << "\"a & b\"" << ok;
    // For cmd.exe an open quote reaches to the end of the line, so the ampersand is plain and this
    // isn't an error here, although splitArguments reports such a string.
    QTest::newRow("unclosed-quote") << "\"a & b" << false << "\"a & b" << ok;
    // Without an environment the variable can't be expanded, so the string is refused rather than
    // passed on unexpanded.
    QTest::newRow("percent-without-environment") << "%PATH%" << false << "" << meta;
    // CD isn't in the test environment; its value comes from the working directory passed in,
    // "C:/work", with native separators.
    QTest::newRow("cd") << "%CD%" << true << "C:\\work" << ok;
    QTest::newRow("cd-lower-case") << "%cd%\\x" << true << "C:\\work\\x" << ok;
    // An unknown variable keeps its percent signs, as on the command line of cmd.exe.
    QTest::newRow("unknown-variable") << "%NOPE%" << true << "%NOPE%" << ok;
    QTest::newRow("double-percent") << "100%%" << true << "100%%" << ok;
    QTest::newRow("adjacent") << "%A%%A%" << true << "11" << ok;
    // B isn't set, so its closing percent sign may open the next pair: "%B" stays as text, then
    // "%A%" gives 1.
    QTest::newRow("failed-pair-reopens") << "%B%A%" << true << "%B1" << ok;
    // The value of R is "%A%". Inserted text isn't scanned again, or the result would be 1.
    QTest::newRow("value-not-rescanned") << "%R%" << true << "%A%" << ok;
    // The value of M is "x&y". Metacharacters that come in through a variable are refused just
    // like those in the string itself.
    QTest::newRow("expanded-meta") << "%M%" << true << "" << meta;
}

void tst_OrbProcess::prepareWindows()
{
    QFETCH(QString, args);
    QFETCH(bool, withEnvironment);
    QFETCH(QString, expected);
    QFETCH(OrbProcess::ArgumentError, error);

    const Environment env({"A=1", "R=%A%", "M=x&y"}, OsTypeWindows);
    const QString pwd = "C:/work";
    OrbProcess::ArgumentError err = OrbProcess::QuotingError;
    const OrbProcess::Arguments prepared = OrbProcess::prepareArguments(
                args, &err, OsTypeWindows, withEnvironment ? &env : nullptr, &pwd);
    // A refused string still yields Windows arguments, with an empty text.
    QVERIFY(prepared.isWindows());
    QCOMPARE(prepared.windowsString(), expected);
    QCOMPARE(err, error);
}

void tst_OrbProcess::splitUnix_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("abortOnMeta");
    QTest::addColumn<bool>("withEnvironment");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<OrbProcess::ArgumentError>("error");

    const auto ok = OrbProcess::NoArgumentError;
    const auto meta = OrbProcess::MetaCharacterError;
    const auto quoting = OrbProcess::QuotingError;
    const QString home = QDir::homePath();

    QTest::newRow("quotes-and-variable") << "a 'b c' \"d $X\"" << true << true
                                         << QStringList{"a", "b c", "d 1 2"} << ok;
    // As in a shell, an unquoted value is split at its blanks, while the quoted one in the row
    // above stays in one word.
    QTest::newRow("unquoted-value-splits") << "$X" << true << true << QStringList{"1", "2"} << ok;
    // The value "1 2" ends one word at its blank, and the text after the brace joins the last
    // piece: "1" and "2y".
    QTest::newRow("braced-value-joins-word") << "${X}y" << true << true
                                             << QStringList{"1", "2y"} << ok;
    QTest::newRow("quoted-braced") << "\"${X}\"" << true << true << QStringList{"1 2"} << ok;
    // An empty value makes no word by itself; quotes around it make an empty word, as the next row
    // shows.
    QTest::newRow("empty-variable-unquoted") << "$E" << true << true << QStringList() << ok;
    QTest::newRow("empty-variable-quoted") << "\"$E\"" << true << true << QStringList{""} << ok;
    // The empty quotes begin a word, and the leading blank in the value " a" ends it, which leaves
    // an empty word before "a".
    QTest::newRow("quoted-prefix-keeps-word") << "''$W" << true << true
                                              << QStringList{"", "a"} << ok;
    // The working directory passed in wins over the PWD entry of the environment, which says
    // "/elsewhere".
    QTest::newRow("pwd") << "$PWD/x" << true << true << QStringList{"/work/x"} << ok;
    QTest::newRow("name-stops-at-other") << "$Y.$Y" << true << true << QStringList{"v.v"} << ok;
    // With the abort flag set, an unknown variable is reported as a metacharacter; without it, the
    // next row shows it expanding to nothing.
    QTest::newRow("unknown-variable-abort") << "${NOPE}" << true << true << QStringList() << meta;
    QTest::newRow("unknown-variable") << "a${NOPE}" << false << true << QStringList{"a"} << ok;
    // Expansions beyond a plain name aren't evaluated. With the abort flag they count as
    // metacharacters, without it as quoting errors.
    QTest::newRow("complex-expansion-abort") << "${X:-a}" << true << true << QStringList() << meta;
    QTest::newRow("complex-expansion") << "${X:-a}" << false << true << QStringList() << quoting;
    QTest::newRow("unclosed-brace") << "${X" << true << true << QStringList() << quoting;
    QTest::newRow("dollar-at-end") << "a $" << false << true << QStringList() << quoting;
    QTest::newRow("special-parameter-abort") << "$$" << true << true << QStringList() << meta;
    // A dollar sign stays as text where the following character can't continue it as a variable,
    // here a dash and a closing quote.
    QTest::newRow("lone-dollar-kept") << "a$-b \"$\"" << false << true
                                      << QStringList{"a$-b", "$"} << ok;
    // Without an environment a variable is either a metacharacter or, with the abort flag off,
    // plain text.
    QTest::newRow("dollar-without-environment-abort") << "$HOME" << true << false
                                                      << QStringList() << meta;
    QTest::newRow("dollar-without-environment") << "$HOME" << false << false
                                                << QStringList{"$HOME"} << ok;
    // The home directory is expanded without an environment, since it comes from QDir::homePath().
    QTest::newRow("home") << "~/src" << true << false << QStringList{home + "/src"} << ok;
    QTest::newRow("home-alone") << "~ x" << true << false << QStringList{home, "x"} << ok;
    // The home directory of another user isn't looked up: it is refused or, in the next row, kept
    // as text. A tilde inside a word has no meaning at all.
    QTest::newRow("tilde-user-abort") << "~user" << true << false << QStringList() << meta;
    QTest::newRow("tilde-user") << "~user a~" << false << false
                                << QStringList{"~user", "a~"} << ok;
    QTest::newRow("redirect-abort") << "echo > f" << true << false << QStringList() << meta;
    // With the abort flag off, shell operators are ordinary characters, so the blanks alone make
    // ">" a word.
    QTest::newRow("redirect") << "echo > f" << false << false
                              << QStringList{"echo", ">", "f"} << ok;
    // Double quotes don't disable backquotes, so this is still a metacharacter.
    QTest::newRow("backquote-abort") << "\"`ls`\"" << true << false << QStringList() << meta;
    QTest::newRow("unclosed-double") << "\"abc" << true << false << QStringList() << quoting;
    QTest::newRow("unclosed-single") << "'abc" << false << false << QStringList() << quoting;
    QTest::newRow("trailing-backslash") << "a\\" << false << false << QStringList() << quoting;
    // Inside double quotes a backslash is dropped before a quote, another backslash or a dollar
    // sign and kept before other characters, here "x".
    QTest::newRow("backslash-in-double-quotes-abort") << "\"a\\\"b\\\\c\\$d\\x\"" << true << false
                                                     << QStringList{"a\"b\\c$d\\x"} << ok;
    // With the abort flag off and no environment the dollar sign isn't special, so the backslash
    // before it stays, unlike in the row above.
    QTest::newRow("backslash-in-double-quotes") << "\"a\\\"b\\\\c\\$d\\x\"" << false << false
                                               << QStringList{"a\"b\\c\\$d\\x"} << ok;
    QTest::newRow("escaped-blank") << "a\\ b \\;" << true << false
                                   << QStringList{"a b", ";"} << ok;
    QTest::newRow("empty-quotes") << "'' \"\"" << true << false << QStringList{"", ""} << ok;
    QTest::newRow("unicode-blank-is-plain") << QString::fromUtf8("a\u00a0b\u2003c\u0085")
                                            << true << false
                                            << QStringList{QString::fromUtf8("a\u00a0b\u2003c\u0085")}
                                            << ok;
    QTest::newRow("shell-blanks") << "a\tb\nc d" << true << false << QStringList{"a", "b", "c", "d"}
                                  << ok;
    // Tab and newline separate words, but carriage return, vertical tab and form feed don't.
    QTest::newRow("other-controls-are-plain") << "a\rb\vc\fd" << true << false
                                              << QStringList{"a\rb\vc\fd"} << ok;
    QTest::newRow("empty") << "  " << true << false << QStringList() << ok;
}

void tst_OrbProcess::splitUnix()
{
    QFETCH(QString, args);
    QFETCH(bool, abortOnMeta);
    QFETCH(bool, withEnvironment);
    QFETCH(QStringList, expected);
    QFETCH(OrbProcess::ArgumentError, error);

    // PWD is set to a different directory on purpose, to show which source wins.
    const Environment env({"X=1 2", "E=", "W= a", "Y=v", "PWD=/elsewhere"}, OsTypeLinux);
    const QString pwd = "/work";
    // Starts as an error when success is expected and as success when an error is expected, so a
    // call that leaves it alone fails either way.
    OrbProcess::ArgumentError err = error == OrbProcess::NoArgumentError
            ? OrbProcess::QuotingError : OrbProcess::NoArgumentError;
    QCOMPARE(OrbProcess::splitArguments(args, OsTypeLinux, abortOnMeta, &err,
                                        withEnvironment ? &env : nullptr, &pwd), expected);
    QCOMPARE(err, error);
}

void tst_OrbProcess::prepareCommandLine_data()
{
    QTest::addColumn<OsType>("os");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("expectedProgram");
    QTest::addColumn<QString>("expectedArgs"); // display text

    const QString comspec = "C:\\Windows\\system32\\cmd.exe";
    // Nothing here needs cmd.exe, so the program is started directly, and the caret is removed
    // because no cmd.exe will do it.
    QTest::newRow("win-direct") << OsTypeWindows << "program" << "a ^& b" << "program" << "a & b";
    // The redirection needs cmd.exe. "/s" makes it strip just the outermost pair of quotes, and
    // "/v:off" keeps "!" from being expanded.
    QTest::newRow("win-redirect") << OsTypeWindows << "program" << "a > out.txt" << comspec
                                  << "/v:off /s /c \"program a > out.txt\"";
    // The path gets native separators and quotes of its own. They survive because "/s" removes the
    // first and the last quote of the whole command.
    QTest::newRow("win-program-with-blank") << OsTypeWindows << "C:/Program Files/x.exe"
                                            << "a | b" << comspec
                                            << "/v:off /s /c \"\"C:\\Program Files\\x.exe\" a | b\"";
    QTest::newRow("unix-direct") << OsTypeLinux << "prog" << "a 'b c'" << "prog" << "a 'b c'";
    QTest::newRow("unix-redirect") << OsTypeLinux << "prog" << "a > f" << "/bin/sh"
                                   << "-c 'prog a > f'";
    // The shell receives one argument, '/my dir/prog' a|b, and the display text quotes that
    // argument once more, which escapes the inner quotes.
    QTest::newRow("unix-program-with-blank") << OsTypeLinux << "/my dir/prog" << "a|b"
                                             << "/bin/sh" << "-c ''\\''/my dir/prog'\\'' a|b'";
}

void tst_OrbProcess::prepareCommandLine()
{
    QFETCH(OsType, os);
    QFETCH(QString, program);
    QFETCH(QString, args);
    QFETCH(QString, expectedProgram);
    QFETCH(QString, expectedArgs);

    // A fixed value makes the expected program the same on each host. It is put back before the
    // first check, because a failing check leaves the function at once.
    const QByteArray oldComspec = qgetenv("COMSPEC");
    qputenv("COMSPEC", "C:\\Windows\\system32\\cmd.exe");
    QString outProgram;
    OrbProcess::Arguments outArgs;
    const Environment env(QStringList(), os);
    const bool ok = OrbProcess::prepareCommandLine(program, args, &outProgram, &outArgs, os, &env);
    qputenv("COMSPEC", oldComspec);
    QVERIFY(ok);
    QCOMPARE(outProgram, expectedProgram);
    QCOMPARE(outArgs.isWindows(), os == OsTypeWindows);
    QCOMPARE(outArgs.toDisplayText(), expectedArgs);
}

void tst_OrbProcess::prepareCommandLineQuotingError()
{
    QString outProgram = "untouched";
    OrbProcess::Arguments outArgs = OrbProcess::Arguments::fromUnixList({"old"});
    QVERIFY(!OrbProcess::prepareCommandLine("prog", "\"abc", &outProgram, &outArgs, OsTypeLinux));
    // After a quoting error the program is left alone, but the arguments are cleared; the old list
    // doesn't remain.
    QCOMPARE(outProgram, QString("untouched"));
    QCOMPARE(outArgs.unixList(), QStringList());

    // cmd.exe takes anything.
    QVERIFY(OrbProcess::prepareCommandLine("prog", "\"abc", &outProgram, &outArgs, OsTypeWindows));
    QCOMPARE(outProgram, QString("prog"));
    QCOMPARE(outArgs.windowsString(), QString("\"abc"));
}

void tst_OrbProcess::arguments()
{
    const auto windows = OrbProcess::Arguments::fromWindowsString("a \"b c\"");
    const auto unix = OrbProcess::Arguments::fromUnixList({"a", "b c"});
    QCOMPARE(windows.toDisplayText(), QString("a \"b c\""));
    QCOMPARE(unix.toDisplayText(), QString("a 'b c'"));

    // Asking for the other system's form fails a soft assert and returns an empty value instead of
    // converting.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(softAssertPattern + "\"!m_isWindows\""));
    QCOMPARE(windows.unixList(), QStringList());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(softAssertPattern + "\"m_isWindows\""));
    QCOMPARE(unix.windowsString(), QString());
}

void tst_OrbProcess::runDirect()
{
    OrbProcess process;
    // The single quotes pass the backslash and "n" on for printf to interpret, and printf repeats
    // its format for each value. No environment is set, so $HOME is taken from that of the test
    // process.
    process.setProgramAndArguments("printf", "'%s\\n' 'a b' \"$HOME\"");
    process.start();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()),
             "a b\n" + QString::fromLocal8Bit(qgetenv("HOME")) + "\n");
}

void tst_OrbProcess::runThroughShell()
{
    OrbProcess process;
    process.setWorkingDirectory(m_dir.path());
    // The redirection can't be done by a direct start, so this runs through the shell, and the
    // relative file name shows that the working directory applies there as well.
    process.setProgramAndArguments("echo", "hello > redirected.txt");
    process.start();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    QFile file(m_dir.filePath("redirected.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("hello\n"));
}

void tst_OrbProcess::outsideValuesDoNotInject()
{
    QTemporaryDir dir;
    QFile victim(dir.filePath("x.cpp"));
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.close();

    MapExpander expander;
    // Inserted without quotes, this value would make the shell print "a" and then delete the file
    // created above.
    expander.values.insert("CurrentDocument:FileName", "a;rm x.cpp");
    // The inserted value is quoted for the host, while the ">" written in the argument string
    // itself stays active. So echo prints the whole value into out.txt.
    const QString args = OrbProcess::expandArgumentMacros("%{CurrentDocument:FileName} > out.txt",
                                                          &expander, HostOsInfo::hostOs());
    OrbProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProgramAndArguments("echo", args);
    process.start();
    QVERIFY(process.waitForFinished());
    QVERIFY(victim.exists());
    QFile out(dir.filePath("out.txt"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("a;rm x.cpp\n"));
}

void tst_OrbProcess::runWithEnvironment()
{
    Environment env = Environment::systemEnvironment();
    env.set("ORB_TEST_VALUE", "a b");
    OrbProcess process;
    process.useEnvironment(env);
    // Expanded by us from the environment given, then seen by the shell in it.
    process.setProgramAndArguments("/bin/sh", "-c 'printf %s \"$ORB_TEST_VALUE\"' \"$ORB_TEST_VALUE\"");
    process.start();
    QVERIFY(process.waitForFinished());
    // The output has the value once: the inner script prints it from its environment, and the
    // expanded last argument becomes $0 of that script, which it doesn't print.
    QCOMPARE(process.readAllStandardOutput(), QByteArray("a b"));
}

void tst_OrbProcess::emptyEnvironmentWarns()
{
    OrbProcess process;
    process.useEnvironment(Environment());
    process.setProgramAndArguments("/bin/true", QString());
    // An empty environment is reported but doesn't prevent the start, so the process still runs to
    // its end.
    QTest::ignoreMessage(QtWarningMsg,
                         "OrbProcess::start: Empty environment set when running '/bin/true'.");
    process.start();
    QVERIFY(process.waitForFinished());
}

void tst_OrbProcess::unbalancedQuotesFailToStart()
{
    OrbProcess process;
    // Connected before start(), because the error is emitted during that call; the count is
    // checked without returning to the event loop.
    QSignalSpy errors(&process, &QProcess::errorOccurred);
    process.setProgramAndArguments("echo", "\"abc");
    process.start();
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<QProcess::ProcessError>(), QProcess::FailedToStart);
    QCOMPARE(process.errorString(), QString("The argument string of \"echo\" has unbalanced quotes."));
    QCOMPARE(process.state(), QProcess::NotRunning);
}

void tst_OrbProcess::interrupt()
{
    OrbProcess plain;
    // Without the interrupt helper the call fails a soft assert, even before it matters whether a
    // process is running.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(softAssertPattern + "\"m_useCtrlCStub\""));
    plain.sendInterrupt();

    OrbProcess process;
    process.setUseInterruptHelper(true);
    // The trap is set before "ready" is printed, so waiting for that output ensures the signal
    // meets the handler. The sleeps are short because a shell runs a trap after its current
    // command has ended.
    process.setProgramAndArguments("/bin/sh", "-c 'trap \"exit 7\" INT; echo ready; "
                                              "while :; do sleep 0.05; done'");
    process.start();
    QVERIFY(process.waitForReadyRead());
    process.sendInterrupt();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Code 7 comes from the trap, so the process handled the interrupt itself; a process ended by
    // the signal would report CrashExit.
    QCOMPARE(process.exitCode(), 7);
}

void tst_OrbProcess::stopProcessIgnoringTerm()
{
    OrbProcess process;
    // With TERM ignored, the polite request has no effect and stopProcess has to go on to killing
    // the process. Waiting for "ready" makes sure the trap is in place.
    process.setProgramAndArguments("/bin/sh", "-c 'trap \"\" TERM; echo ready; "
                                              "while :; do sleep 0.05; done'");
    process.start();
    QVERIFY(process.waitForReadyRead());
    // Has to be read while the process runs, as QProcess forgets the id once it has finished.
    const qint64 pid = process.processId();
    QVERIFY(SynchronousProcess::stopProcess(process));
    QCOMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), int(SIGKILL)); // the signal that ended it
    // Signal 0 sends nothing and just tests whether the process exists; -1 shows that it is gone
    // and not left as a zombie.
    QCOMPARE(::kill(pid_t(pid), 0), -1);
}

void tst_OrbProcess::stopProcessNotRunning()
{
    QProcess never;
    QVERIFY(SynchronousProcess::stopProcess(never));

    // One that is still starting is left alone.
    QProcess starting;
    starting.start("/bin/sleep", {"5"});
    // The state in between may be too short to catch on some hosts, and the rest of the test
    // depends on it.
    if (starting.state() != QProcess::Starting)
        QSKIP("The process left the starting state at once.");
    // The result is true although nothing was stopped, so true alone doesn't mean that the process
    // has ended.
    QVERIFY(SynchronousProcess::stopProcess(starting));
    QVERIFY(starting.waitForStarted());
    QCOMPARE(starting.state(), QProcess::Running);

    // Now that it is running, the same call ends it. The program would sleep for five seconds,
    // long enough not to finish by itself first.
    QVERIFY(SynchronousProcess::stopProcess(starting));
    QCOMPARE(starting.state(), QProcess::NotRunning);
    QCOMPARE(starting.exitStatus(), QProcess::CrashExit);
    QCOMPARE(starting.exitCode(), int(SIGTERM)); // ended by the request, not killed
}

void tst_OrbProcess::unifyLineEnds()
{
    // Just the pair of carriage return and newline becomes a newline; the lone carriage return
    // between "b" and "c" stays.
    QCOMPARE(SynchronousProcess::unifyLineEnds("a\r\nb\rc\r\n\r\n"), QString("a\nb\rc\n\n"));
    QCOMPARE(SynchronousProcess::unifyLineEnds(QString()), QString());
}

// Processes and their signals need a core application with an event loop, but no display.
QTEST_GUILESS_MAIN(tst_OrbProcess)

#include "tst_orbprocess.moc"
