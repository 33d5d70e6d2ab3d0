/*
 * Checks how references of the form %{name} are replaced in strings, byte arrays and process
 * command lines, and which text must come out unchanged. initTestCase() fills m_expander before
 * the other slots run; expand(), expandBytes() and expandProcessArgs() then use it and register
 * nothing more. The tests of recursion, cycles and sub-providers build local expanders, so their
 * set-ups stay within one test. Names that an expander cannot resolve itself are looked for in its
 * sub-providers and in the global expander. That one is shared by the whole process, so what
 * globalExpander() registers there outlives the test.
 */
#include <utils/hostosinfo.h>
#include <utils/macroexpander.h>

#include <QtTest>

using namespace Utils;

// Counts the look-ups that reach it.
class CountingExpander : public AbstractMacroExpander
{
public:
    // Notes the name before deciding, so refused look-ups count too. For a name other than "a",
    // *ret is left as it was.
    bool resolveMacro(const QString &name, QString *ret) override
    {
        asked.append(name);
        if (name == QLatin1String("a")) {
            *ret = QLatin1String("x");
            return true;
        }
        return false;
    }
    QStringList asked;
};

class tst_MacroExpander : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void expand_data();
    void expand();
    void expandBytes();
    void findMacro();
    void deepNesting_data();
    void deepNesting();
    void ownValue();
    void valuesAreNotCached();
    void infiniteRecursion();
    void selfReferenceInNestedName();
    void lookupsAreBounded();
    void subProviders();
    void subProviderCycleEnds();
    void prefixes();
    void numberVariable();
    void fileVariables_data();
    void fileVariables();
    void chooserData();
    void globalExpander();
    void expandProcessArgs_data();
    void expandProcessArgs();
    void settingsKeyFromCategory_data();
    void settingsKeyFromCategory();

private:
    // Filled once in initTestCase(); later tests rely on exactly these names and values, so a new
    // variable here must not collide with a name that a row expects to be unknown.
    MacroExpander m_expander;
};

void tst_MacroExpander::initTestCase()
{
    // Sends the writable standard locations to test folders, away from the settings of the user
    // who runs the test.
    QStandardPaths::setTestModeEnabled(true);
    // The "env-prefix" row needs the first variable set. The second is unset explicitly because
    // the process might have inherited it, and "env-unset-is-empty" would then fail.
    qputenv("ORB_TST_MACRO_VALUE", "env value");
    qunsetenv("ORB_TST_MACRO_NO_SUCH");

    // The returned function keeps the pointer, not a copy of the text. That holds because the
    // callers pass string literals, which live as long as the process.
    const auto constant = [](const char *text) {
        return [text] { return QString::fromUtf8(text); };
    };
    m_expander.registerVariable("a", QLatin1String("A"), constant("x"));
    // Reached through a composed name: in "%{b%{a}}" the inner reference gives x, the name becomes
    // bx, and the result is y.
    m_expander.registerVariable("bx", QLatin1String("BX"), constant("y"));
    // A value that itself looks like a reference. It must come out as the text %{a}, not as x.
    m_expander.registerVariable("literal", QLatin1String("L"), constant("%{a}"));
    m_expander.registerVariable("empty", QLatin1String("E"), constant(""));
    m_expander.registerVariable("two words", QLatin1String("T"), constant("a b"));
    m_expander.registerVariable("unicode", QLatin1String("U"), constant("\xc3\xa4\xe2\x82\xac"));
    // Shares its first part with the prefix P registered below, so both could answer "P:exact".
    // The exact name has to win.
    m_expander.registerVariable("P:exact", QLatin1String("X"), constant("variable"));
    // The handler gets what follows the first colon: "P:some:thing" arrives as "some:thing". The
    // angle brackets show in the result that the prefix handler answered and not a variable.
    m_expander.registerPrefix("P", QLatin1String("Prefix"), [](const QString &rest) {
        return QLatin1Char('<') + rest + QLatin1Char('>');
    });
}

void tst_MacroExpander::expand_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Read at run time because the value depends on the machine. With HOME unset this is empty,
    // which is also what an unset variable expands to.
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    QTest::newRow("empty-text") << "" << "";
    QTest::newRow("no-reference") << "plain % { } text" << "plain % { } text";
    // An empty name stands for a single percent sign, which gives text a way to write one directly
    // before a brace.
    QTest::newRow("empty-body-is-percent") << "100%{}" << "100%";
    QTest::newRow("variable") << "[%{a}]" << "[x]";
    QTest::newRow("adjacent") << "%{a}%{a}" << "xx";
    QTest::newRow("empty-value") << "<%{empty}>" << "<>";
    QTest::newRow("blank-in-name") << "%{two words}" << "a b";
    // An unresolved reference is left in the text as written, so the user can see what was not
    // found. An unset environment variable differs: its prefix is known, so it expands to nothing.
    QTest::newRow("unknown-stays") << "%{NoSuchVariable}" << "%{NoSuchVariable}";
    QTest::newRow("unterminated-stays") << "%{abc" << "%{abc";
    // The unterminated tail does not spoil what came before it: the first reference becomes x and
    // "%{a" is copied unchanged.
    QTest::newRow("unterminated-after-reference") << "%{a}%{a" << "x%{a";
    QTest::newRow("nested-name") << "%{b%{a}}" << "y";
    // The inner reference is replaced even though the outer one fails. "%{a}" gives x, "NoSuch:x"
    // is unknown, and the outer braces stay around the new name.
    QTest::newRow("nested-in-unknown") << "%{NoSuch:%{a}}" << "%{NoSuch:x}";
    QTest::newRow("nested-env-in-unknown") << "%{NoSuch:%{Env:HOME}}"
                                           << "%{NoSuch:" + home + "}";
    QTest::newRow("value-not-rescanned") << "%{literal}" << "%{a}";
    // An opening brace without a percent sign starts no nested reference, so the inner "{a}" does
    // not turn into x.
    QTest::newRow("brace-without-percent") << "%{b{a}}" << "%{b{a}}";
    QTest::newRow("env-prefix") << "%{Env:ORB_TST_MACRO_VALUE}" << "env value";
    QTest::newRow("env-home") << "%{Env:HOME}" << home;
    QTest::newRow("env-unset-is-empty") << "<%{Env:ORB_TST_MACRO_NO_SUCH}>" << "<>";
    QTest::newRow("prefix") << "%{P:some:thing}" << "<some:thing>";
    QTest::newRow("variable-beats-prefix") << "%{P:exact}" << "variable";
    QTest::newRow("case-sensitive") << "%{A}" << "%{A}";
}

void tst_MacroExpander::expand()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(m_expander.expand(input), expected);
}

void tst_MacroExpander::expandBytes()
{
    // The byte 0xe9 is not valid UTF-8 on its own. It survives because the byte array overload
    // converts through Latin-1 in both directions.
    QCOMPARE(m_expander.expand(QByteArray("a%{a}\xe9")), QByteArray("ax\xe9"));
    // Characters beyond Latin-1 become question marks.
    QCOMPARE(m_expander.expand(QByteArray("%{unicode}")), QByteArray("\xe4?"));
}

void tst_MacroExpander::findMacro()
{
    CountingExpander counting;
    const QString text = QLatin1String("%{zz%{a}} %{a}");
    int pos = 0;
    QString value;
    // The outer reference at 0 is tried first: its inner "%{a}" gives x, but the name zzx is
    // refused. The scan then retries from the next "%{", at 4, which explains both the position
    // and the second request for "a". The return value is the length of the reference, here the
    // four characters of "%{a}".
    QCOMPARE(counting.findMacro(text, &pos, &value), 4);
    QCOMPARE(pos, 4);
    QCOMPARE(value, QLatin1String("x"));
    QCOMPARE(counting.asked, QStringList({QLatin1String("a"), QLatin1String("zzx"),
                                          QLatin1String("a")}));

    // The search starts at the given position. From 5, just past the percent sign of the inner
    // reference, the next match is at 10; from 11 there is none left and the length is 0.
    pos = 5;
    QCOMPARE(counting.findMacro(text, &pos, &value), 4);
    QCOMPARE(pos, 10);
    pos = 11;
    QCOMPARE(counting.findMacro(text, &pos, &value), 0);

    // Replacing in place also changes the inner part of the refused reference, so "%{zz%{a}}" ends
    // as "%{zzx}".
    QString inPlace = text;
    expandMacrosInPlace(&inPlace, &counting);
    QCOMPARE(inPlace, QLatin1String("%{zzx} x"));
}

void tst_MacroExpander::deepNesting_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Deep enough to overflow the stack of a scanner that recurses per level.
    const int levels = 1000000;
    const QString opens = QString(QLatin1String("%{")).repeated(levels);
    const QString closes = QString(QLatin1Char('}')).repeated(levels);
    QTest::newRow("unterminated") << opens + "a" << opens + "a";
    // Just the innermost pair is resolved: "%{a}" becomes x, and x is no known name, so the other
    // levels remain. With three levels "%{%{%{a}}}" gives "%{%{x}}", which is one "%{" and one "}"
    // less than the input.
    QTest::newRow("closed") << opens + "a" + closes
                            << opens.mid(2) + "x" + closes.mid(1);
}

void tst_MacroExpander::deepNesting()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    CountingExpander counting;
    QString text = input;
    expandMacrosInPlace(&text, &counting);
    QCOMPARE(text, expected);
    // Retrying from every nested "%{" must not repeat the look-ups of the
    // levels below it without bound.
    QVERIFY2(counting.asked.size() < 10000, qPrintable(QString::number(counting.asked.size())));
}

void tst_MacroExpander::ownValue()
{
    // value() answers from the variables registered on the object itself. It asks neither the
    // sub-provider nor the global expander, while expand() on the last line does find "subonly".
    MacroExpander sub;
    sub.registerVariable("subonly", QString(), [] { return QLatin1String("s"); });
    MacroExpander mx;
    mx.registerSubProvider([&sub] { return &sub; });
    mx.registerVariable("own", QString(), [] { return QLatin1String("o"); });

    bool found = false;
    QCOMPARE(mx.value("own", &found), QLatin1String("o"));
    QVERIFY(found);
    // found is still true from the call above, so this also checks that a miss sets it back to
    // false.
    QCOMPARE(mx.value("subonly", &found), QString());
    QVERIFY(!found);
    QCOMPARE(mx.value("Env:HOME", &found), QString());
    QVERIFY(!found);
    QCOMPARE(mx.value("own"), QLatin1String("o"));
    QCOMPARE(mx.expand(QLatin1String("%{subonly}")), QLatin1String("s"));
}

void tst_MacroExpander::valuesAreNotCached()
{
    int calls = 0;
    MacroExpander mx;
    // The counter shows that the function runs once per reference: two references in one text give
    // 1 and 2. Registering the same name again below replaces the function.
    mx.registerVariable("n", QString(), [&calls] { return QString::number(++calls); });
    QCOMPARE(mx.expand(QLatin1String("%{n} %{n}")), QLatin1String("1 2"));
    mx.registerVariable("n", QString(), [] { return QLatin1String("replaced"); });
    QCOMPARE(mx.expand(QLatin1String("%{n}")), QLatin1String("replaced"));
}

void tst_MacroExpander::infiniteRecursion()
{
    MacroExpander mx;
    int calls = 0;
    // The value of "self" needs "self" again. The nested expand() has to notice that the name is
    // already being resolved, and the outermost call then returns its whole input behind the error
    // text instead of a half-expanded string.
    mx.registerVariable("self", QString(), [&mx, &calls] {
        ++calls;
        return mx.expand(QLatin1String("%{self}"));
    });
    mx.registerVariable("ok", QString(), [] { return QLatin1String("fine"); });

    QCOMPARE(mx.expand(QLatin1String("a %{self} b")),
             QLatin1String("Infinite recursion error: a %{self} b"));
    // The name is known to be in progress: its value is not computed again.
    QCOMPARE(calls, 1);
    // The next outermost call starts afresh.
    QCOMPARE(mx.expand(QLatin1String("%{ok}")), QLatin1String("fine"));
}

// Past this many calls the test has failed; stop before it takes minutes.
static const int callsGivingUp = 400000;

void tst_MacroExpander::selfReferenceInNestedName()
{
    // The scanner retries from every nested "%{", and each try used to expand
    // the value again, to the depth limit.
    MacroExpander mx;
    int calls = 0;
    const QString text = QLatin1String("%{%{%{self}}}");
    mx.registerVariable("self", QString(), [&mx, &calls, text] {
        // Past the limit the function returns an empty string instead of expanding again, so even
        // a runaway test comes to an end and fails on the comparisons below.
        return ++calls > callsGivingUp ? QString() : mx.expand(text);
    });

    QCOMPARE(mx.expand(text), "Infinite recursion error: " + text);
    QCOMPARE(calls, 3); // once for each "%{" the scanner starts from
}

void tst_MacroExpander::lookupsAreBounded()
{
    // Each value expands the next name four times over, within the depth
    // limit and without repeating a name: only the bound on the work of one
    // expansion stops it.
    MacroExpander mx;
    int calls = 0;
    const int chain = 9;
    for (int i = 0; i < chain; ++i) {
        // arg() fills in %1 and leaves "%{" alone, so v0 expands "%{%{%{%{v1}}}}". The text is
        // captured by value because this string is gone after each round of the loop.
        const QString next = QString::fromLatin1("%{%{%{%{v%1}}}}").arg(i + 1);
        mx.registerVariable("v" + QByteArray::number(i), QString(), [&mx, &calls, next] {
            return ++calls > callsGivingUp ? QString() : mx.expand(next);
        });
    }
    mx.registerVariable("v" + QByteArray::number(chain), QString(),
                        [] { return QLatin1String("end"); });

    const QString text = QLatin1String("%{v0}");
    QCOMPARE(mx.expand(text), "Infinite recursion error: " + text);
    // Without a bound, v0 would run once, v1 four times and so on up to v8 with 4^8 = 65536 runs,
    // 87381 in total. Staying under 50000 therefore shows that the bound stopped the work early.
    QVERIFY2(calls < 50000, qPrintable(QString::number(calls)));

    // The count starts afresh with every outermost expansion.
    QCOMPARE(mx.expandProcessArgs(QLatin1String("run %{v9}")), QLatin1String("run end"));
    // v8 expands four nested levels around v9. The innermost gives "end", which is no name, so
    // three levels are left. The last link of the chain is thus usable on its own after the failed
    // expansion.
    QCOMPARE(mx.expand(QLatin1String("%{v8}")), QLatin1String("%{%{%{end}}}"));
}

void tst_MacroExpander::subProviders()
{
    MacroExpander second;
    second.registerVariable("second", QString(), [] { return QLatin1String("2"); });
    MacroExpander third;
    third.registerVariable("third", QString(), [] { return QLatin1String("3"); });
    // first reaches third only through second, so the search has to follow the sub-providers of
    // sub-providers.
    second.registerSubProvider([&third] { return &third; });

    MacroExpander first;
    // An empty function and a function that returns null are both accepted and counted, and the
    // search has to pass over them to reach the third entry.
    first.registerSubProvider(MacroExpander::MacroExpanderProvider());
    first.registerSubProvider([] { return static_cast<MacroExpander *>(nullptr); });
    first.registerSubProvider([&second] { return &second; });
    QCOMPARE(first.subProviders().size(), 3);

    QCOMPARE(first.expand(QLatin1String("%{second}%{third}")), QLatin1String("23"));
    QCOMPARE(second.expand(QLatin1String("%{second}")), QLatin1String("2"));
    QCOMPARE(second.expand(QLatin1String("%{third}")), QLatin1String("3"));
    // The link works in one direction: third was given no provider and cannot see the names of
    // second.
    QCOMPARE(third.expand(QLatin1String("%{second}")), QLatin1String("%{second}"));
    const QString env = QLatin1String("%{Env:ORB_TST_MACRO_VALUE}");
    // No expander in this test registers the prefix Env, so the answer comes from the global
    // expander.
    QCOMPARE(first.expand(env), QLatin1String("env value"));
    QCOMPARE(third.expand(env), QLatin1String("env value"));
}

void tst_MacroExpander::subProviderCycleEnds()
{
    MacroExpander a;
    MacroExpander b;
    a.registerVariable("inA", QString(), [] { return QLatin1String("A"); });
    b.registerVariable("inB", QString(), [] { return QLatin1String("B"); });
    // The three links form a loop between a and b and a loop from a to itself. The unknown name
    // "nobody" is the hard case: no hit ends the search early, so it must notice objects it has
    // already asked.
    a.registerSubProvider([&b] { return &b; });
    b.registerSubProvider([&a] { return &a; });
    a.registerSubProvider([&a] { return &a; });

    QCOMPARE(a.expand(QLatin1String("%{inB}%{nobody}")), QLatin1String("B%{nobody}"));
    QCOMPARE(b.expand(QLatin1String("%{inA}%{nobody}")), QLatin1String("A%{nobody}"));
    // The global expander must still be asked after the cyclic search has found nothing.
    QCOMPARE(b.expand(QLatin1String("%{Env:ORB_TST_MACRO_VALUE}")), QLatin1String("env value"));
}

void tst_MacroExpander::prefixes()
{
    MacroExpander mx;
    mx.registerPrefix("One", QLatin1String("first"), [](const QString &r) { return r; });
    // The trailing colon is optional when registering and when asking, and the list below shows a
    // single colon for both prefixes.
    mx.registerPrefix("Two:", QLatin1String("second"), [](const QString &r) { return r; });
    QVERIFY(mx.isPrefix("One"));
    QVERIFY(mx.isPrefix("One:"));
    QVERIFY(mx.isPrefix("Two"));
    QVERIFY(!mx.isPrefix("Three"));
    QCOMPARE(mx.visibleVariables(), QList<QByteArray>({"One:<value>", "Two:<value>"}));
    QCOMPARE(mx.variableDescription("Two:<value>"), QLatin1String("second"));
    // "%{Two:}" is a prefix with an empty rest and expands to nothing. "%{One}" has no colon, so
    // it is read as an unknown plain name and stays.
    QCOMPARE(mx.expand(QLatin1String("%{One:x}|%{Two:}|%{One}")),
             QLatin1String("x||%{One}"));
    // The rest of the name comes back from UTF-8.
    QCOMPARE(mx.expand(QString::fromUtf8("%{One:\xc3\xa4}")), QString::fromUtf8("\xc3\xa4"));
}

void tst_MacroExpander::numberVariable()
{
    MacroExpander mx;
    mx.registerNumberVariable("n", QLatin1String("number"), [] { return -42; });
    // An empty function must yield 0 rather than be called.
    mx.registerNumberVariable("none", QLatin1String("nothing"), MacroExpander::IntFunction());
    QCOMPARE(mx.expand(QLatin1String("%{n} %{none}")), QLatin1String("-42 0"));
    QCOMPARE(mx.variableDescription("n"), QLatin1String("number"));
}

void tst_MacroExpander::fileVariables_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The folder contains a dot and the file has two suffixes. The base name must ignore the
    // folder and end at the first dot of the file name, giving "file" and not "file.tar".
    const QString file = QLatin1String("/a/b.d/file.tar.gz");
    QTest::newRow("file-path") << file << "FilePath" << file;
    QTest::newRow("path") << file << "Path" << "/a/b.d";
    QTest::newRow("native-file-path") << file << "NativeFilePath"
                                      << QDir::toNativeSeparators(file);
    QTest::newRow("native-path") << file << "NativePath"
                                 << QDir::toNativeSeparators(QLatin1String("/a/b.d"));
    QTest::newRow("file-name") << file << "FileName" << "file.tar.gz";
    QTest::newRow("base-name") << file << "FileBaseName" << "file";
    // A bare file name lies in the current folder, hence "."; an empty path must stay empty and
    // not turn into "." as well.
    QTest::newRow("relative-path") << "file.txt" << "Path" << ".";
    QTest::newRow("empty-base-path") << "" << "Path" << "";
    QTest::newRow("empty-base-name") << "" << "FileName" << "";
}

void tst_MacroExpander::fileVariables()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    MacroExpander mx;
    mx.registerFileVariables("Doc", QLatin1String("Document"), [path] { return path; });
    bool found = false;
    QCOMPARE(mx.value("Doc:" + name.toUtf8(), &found), expected);
    // Needed beside the comparison: for the rows that expect an empty string, a name that does not
    // exist would compare equal too.
    QVERIFY(found);
}

void tst_MacroExpander::chooserData()
{
    MacroExpander mx;
    QCOMPARE(mx.displayName(), QString());
    mx.setDisplayName(QLatin1String("Kit"));
    QCOMPARE(mx.displayName(), QLatin1String("Kit"));
    QVERIFY(!mx.isAccumulating());
    mx.setAccumulating(true);
    QVERIFY(mx.isAccumulating());

    mx.registerVariable("visible", QLatin1String("shown"), [] { return QString(); });
    // The last argument keeps a variable out of visibleVariables(), while its description can
    // still be asked for by name.
    mx.registerVariable("hidden", QLatin1String("not shown"), [] { return QString(); }, false);
    mx.registerFileVariables("Cur", QLatin1String("Current"), [] { return QString(); }, false);
    QCOMPARE(mx.visibleVariables(), QList<QByteArray>({"visible"}));
    QCOMPARE(mx.variableDescription("hidden"), QLatin1String("not shown"));
    QCOMPARE(mx.variableDescription("unknown"), QString());

    // One call to registerFileVariables() creates these six names. The heading given there is put
    // in front of each description.
    const QList<QPair<QByteArray, QString>> fileDescriptions = {
        {"Cur:FilePath", "Current: Full path including file name."},
        {"Cur:Path", "Current: Full path excluding file name."},
        {"Cur:NativeFilePath", "Current: Full path including file name, with native path "
                               "separator (backslash on Windows)."},
        {"Cur:NativePath", "Current: Full path excluding file name, with native path "
                           "separator (backslash on Windows)."},
        {"Cur:FileName", "Current: File name without path."},
        {"Cur:FileBaseName", "Current: File base name without path and suffix."}};
    for (const auto &entry : fileDescriptions)
        QCOMPARE(mx.variableDescription(entry.first), entry.second);
}

void tst_MacroExpander::globalExpander()
{
    MacroExpander *global = globalMacroExpander();
    QCOMPARE(globalMacroExpander(), global);
    QCOMPARE(global->displayName(), QLatin1String("Global variables"));
    QVERIFY(global->isPrefix("Env"));
    QCOMPARE(global->variableDescription("Env:<value>"),
             QLatin1String("Access environment variables."));

    // Read live, not captured.
    qputenv("ORB_TST_MACRO_LATE", "late");
    QCOMPARE(global->expand(QLatin1String("%{Env:ORB_TST_MACRO_LATE}")), QLatin1String("late"));
    qunsetenv("ORB_TST_MACRO_LATE");
    QCOMPARE(global->expand(QLatin1String("%{Env:ORB_TST_MACRO_LATE}")), QString());

    // Names registered globally reach every expander.
    global->registerVariable("TstGlobalOnly", QString(), [] { return QLatin1String("g"); });
    MacroExpander mx;
    QCOMPARE(mx.expand(QLatin1String("%{TstGlobalOnly}")), QLatin1String("g"));
}

void tst_MacroExpander::expandProcessArgs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Quoting follows the shell rules of the host. A value with a blank is quoted to remain one
    // argument, and an empty value becomes a pair of quotes so that the argument is not lost.
    if (HostOsInfo::isWindowsHost()) {
        QTest::newRow("blank-quoted") << "run %{two words}" << "run \"a b\"";
        QTest::newRow("empty-value") << "run %{empty}" << "run \"\"";
    } else {
        QTest::newRow("blank-quoted") << "run %{two words}" << "run 'a b'";
        QTest::newRow("empty-value") << "run %{empty}" << "run ''";
        // The reference already stands inside quotes, so the value goes in without a second pair.
        // In the next row the backslash escapes the percent sign and nothing is replaced.
        QTest::newRow("inside-double-quotes") << "run \"%{two words}\"" << "run \"a b\"";
        QTest::newRow("escaped-reference-unchanged") << "run \\%{a}" << "run \\%{a}";
    }
    QTest::newRow("plain-value") << "run %{a}" << "run x";
}

void tst_MacroExpander::expandProcessArgs()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(m_expander.expandProcessArgs(input), expected);
}

void tst_MacroExpander::settingsKeyFromCategory_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("expected");

    // A single letter and a dot in front are a sort prefix and are dropped. In what remains,
    // characters other than letters and digits become underscores, so the blank turns into "_".
    QTest::newRow("sort-prefix-removed") << "C.Text Editor" << "Text_Editor";
    // Nothing would be left after removing the prefix, so the text is kept and its dot is
    // replaced.
    QTest::newRow("too-short") << "C." << "C_";
    QTest::newRow("digit-is-no-prefix") << "1.x" << "1_x";
    QTest::newRow("two-letter-prefix") << "Ab.c" << "Ab_c";
    QTest::newRow("unicode-prefix") << QString::fromUtf8("\xc3\xa4.b-c") << "b_c";
    // Letters and digits outside ASCII are kept; just the exclamation mark is replaced.
    QTest::newRow("unicode-kept") << QString::fromUtf8("X.\xc3\xa4\xd9\xa3!")
                                  << QString::fromUtf8("\xc3\xa4\xd9\xa3_");
    QTest::newRow("empty") << "" << "";
}

void tst_MacroExpander::settingsKeyFromCategory()
{
    QFETCH(QString, category);
    QFETCH(QString, expected);
    // The qualification is required: inside this class the plain name would find the test slot of
    // the same name.
    QCOMPARE(Utils::settingsKeyFromCategory(category), expected);
}

QTEST_GUILESS_MAIN(tst_MacroExpander)

#include "tst_macroexpander.moc"
