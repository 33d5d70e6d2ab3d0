/*
 * Checks what TemplateEngine::expandTemplate returns and which error it reports. The data tables
 * feed templates to tests that register their own variables in a local MacroExpander, so no
 * registration carries over from one row to the next. Text without directive lines must come back
 * with its references replaced and an empty error, while a directive line must give an empty
 * result and a message about the absent JSEngine. The last test counts the calls of each variable
 * to see how many passes the expansion makes.
 */
#include <utils/macroexpander.h>
#include <utils/templateengine.h>

#include <QtTest>

using namespace Utils;

class tst_TemplateEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyResults_data();
    void emptyResults();
    void passesUnchanged_data();
    void passesUnchanged();
    void sectionsFail_data();
    void sectionsFail();
    void expansionPasses();
};

void tst_TemplateEngine::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The rows that refer to this variable expect an empty expansion, so a value inherited from
    // the environment would break them.
    qunsetenv("ORB_TST_TEMPLATE_NO_SUCH");
}

void tst_TemplateEngine::emptyResults_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("empty-template") << "";
    QTest::newRow("unset-environment-variable") << "%{Env:ORB_TST_TEMPLATE_NO_SUCH}";
    QTest::newRow("two-empty-references") << "%{Env:ORB_TST_TEMPLATE_NO_SUCH}%{empty}";
}

void tst_TemplateEngine::emptyResults()
{
    QFETCH(QString, input);

    MacroExpander mx;
    mx.registerVariable("empty", QString(), [] { return QString(); });
    // Starting from a filled string proves that success clears the error; an empty one would also
    // pass if it were never touched.
    QString error = QLatin1String("stale");
    QCOMPARE(TemplateEngine::expandTemplate(&mx, input, &error), QString());
    QCOMPARE(error, QString());
    QCOMPARE(TemplateEngine::expandTemplate(&mx, input), QString());
}

void tst_TemplateEngine::passesUnchanged_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain-text") << "hello" << "hello";
    QTest::newRow("escapes-kept") << "a\\tb\\n\\$x\\\\" << "a\\tb\\n\\$x\\\\";
    QTest::newRow("trailing-backslash") << "line\\" << "line\\";
    QTest::newRow("snippet") << "for ($i$ = 0; $i$ < $n:u$; ++$i$)\n{\n}"
                             << "for ($i$ = 0; $i$ < $n:u$; ++$i$)\n{\n}";
    QTest::newRow("reference-with-value") << "v=%{value}." << "v=text.";
    // An @ starts a directive only when nothing but blanks precedes it on its line; here "mail x"
    // and "a" stand in front.
    QTest::newRow("at-sign-after-text") << "mail x@if.example\n a @endif" << "mail x@if.example\n a @endif";
    QTest::newRow("blank-lines") << "\n\n" << "\n\n";
}

void tst_TemplateEngine::passesUnchanged()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);

    MacroExpander mx;
    mx.registerVariable("value", QString(), [] { return QString::fromLatin1("text"); });
    QString error = QLatin1String("stale");
    QCOMPARE(TemplateEngine::expandTemplate(&mx, input, &error), expected);
    QCOMPARE(error, QString());
}

void tst_TemplateEngine::sectionsFail_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("if-else-endif") << "@if %{Env:HOME}\nyes\n@else\nno\n@endif\n";
    QTest::newRow("elsif") << "text\n@elsif true";
    QTest::newRow("endif-last-line") << "a\nb\n@endif";
    QTest::newRow("blanks-around-at") << " \t@ if x";
    QTest::newRow("crlf") << "a\r\n@else\r\nb";
    // The reference is replaced before directives are looked for: the text becomes "a\n@if 1",
    // whose second line then fails.
    QTest::newRow("directive-from-macro") << "a\n%{directive}";
}

void tst_TemplateEngine::sectionsFail()
{
    QFETCH(QString, input);

    MacroExpander mx;
    mx.registerVariable("directive", QString(), [] { return QString::fromLatin1("@if 1"); });
    QString error;
    QCOMPARE(TemplateEngine::expandTemplate(&mx, input, &error), QString());
    // The message carries a source path whose beginning depends on the build, so the test captures
    // it and compares its end.
    const QRegularExpression message(QLatin1String("^Error in (.+): no JSEngine$"));
    const QRegularExpressionMatch match = message.match(error);
    QVERIFY2(match.hasMatch(), qPrintable(error));
    QVERIFY2(match.captured(1).endsWith(QLatin1String("utils/templateengine.cpp")),
             qPrintable(error));
    QCOMPARE(TemplateEngine::expandTemplate(&mx, input), QString());
}

void tst_TemplateEngine::expansionPasses()
{
    QHash<QString, int> calls;
    MacroExpander mx;
    const auto reg = [&mx, &calls](const QByteArray &name, const QString &value) {
        // The counter is captured by reference and must outlive the expander, hence its earlier
        // declaration. Name and value are copied because the arguments of reg may be temporaries.
        mx.registerVariable(name, QString(), [&calls, name, value] {
            ++calls[QString::fromUtf8(name)];
            return value;
        });
    };
    reg("loop", QLatin1String("x%{loop}"));
    reg("constant", QLatin1String("text"));
    reg("chain1", QLatin1String("%{chain2}"));
    reg("chain2", QLatin1String("%{chain3}"));
    reg("chain3", QString());

    // Each pass inserts the reference again and grows the text; five passes at most.
    QString error;
    QCOMPARE(TemplateEngine::expandTemplate(&mx, QLatin1String("%{loop}"), &error),
             QLatin1String("xxxxx%{loop}"));
    QCOMPARE(calls.value(QLatin1String("loop")), 5);
    QCOMPARE(error, QString());

    // The second pass changes nothing and ends the passes.
    QCOMPARE(TemplateEngine::expandTemplate(&mx, QLatin1String("%{constant}")),
             QLatin1String("text"));
    QCOMPARE(calls.value(QLatin1String("constant")), 1);

    // A value holding a further reference is resolved in the next pass.
    QCOMPARE(TemplateEngine::expandTemplate(&mx, QLatin1String("%{chain1}"), &error), QString());
    QCOMPARE(error, QString());
    QCOMPARE(calls.value(QLatin1String("chain1")), 1);
    // One call per link shows the order: the first pass yields %{chain2}, the second %{chain3},
    // and the third the empty value.
    QCOMPARE(calls.value(QLatin1String("chain3")), 1);
}

QTEST_GUILESS_MAIN(tst_TemplateEngine)

#include "tst_templateengine.moc"
