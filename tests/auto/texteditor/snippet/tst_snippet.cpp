/*
 * Checks how snippet source becomes plain text plus placeholder ranges, and how the name manglers,
 * the trigger check, the HTML preview and the built-in flag behave. The larger tests are driven by
 * tables: a data function fills rows and the matching test function runs once per row. Ranges are
 * compared as one string made by a helper, so a row can state positions and manglers together.
 * Parsing expands macros through the process-wide expander, so the test variable has to be
 * registered before the first row runs.
 */
#include <texteditor/snippets/namemangler.h>
#include <texteditor/snippets/snippet.h>

#include <utils/macroexpander.h>

#include <QtTest>

using namespace TextEditor;

// "start,length" per placeholder, with the mangler's id after a comma.
static QString describe(const QList<Snippet::PlaceholderRange> &ranges)
{
    QStringList parts;
    for (const Snippet::PlaceholderRange &range : ranges) {
        // The mangler is null for a placeholder without a suffix, and its part then ends after the
        // length. "$name$ = $name:u$;" gives "0,4 7,4,TextEditor::UppercaseMangler".
        QString part = QString::fromLatin1("%1,%2").arg(range.start).arg(range.length);
        if (range.mangler)
            part += QLatin1Char(',') + range.mangler->id().toString();
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// Parses a snippet with one placeholder, such as "$x:u$", and returns its mangler. Null means that
// the parse failed, that there was not exactly one placeholder, or that the placeholder has no
// mangler. Callers use the pointer after the parse result is gone, so the mangler must not belong
// to that result.
static const NameMangler *manglerOf(const QString &suffix)
{
    const Snippet::ParseResult result = Snippet::parse(QLatin1String("$x:%1$").arg(suffix));
    if (!result.success || result.placeholders.size() != 1)
        return nullptr;
    return result.placeholders.first().mangler;
}

// Qt Test runs the private slots in the order declared here, initTestCase before the rest, and
// calls a slot ending in _data to fill the table for the slot it is named after.
class tst_Snippet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void engineErrorKeepsContent();
    void manglers_data();
    void manglers();
    void triggerValidity_data();
    void triggerValidity();
    void detailHtml_data();
    void detailHtml();
    void builtInByIdOnly();
};

void tst_Snippet::initTestCase()
{
    // Keeps the standard paths away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    // Expands to five characters, hence the range "0,5" in the macro row of parse_data.
    Utils::globalMacroExpander()->registerVariable("SnippetTest:Value", QString(),
                                                   [] { return QString::fromLatin1("value"); });
}

// In successful rows the text has lost its delimiters and suffixes, but no mangler has been
// applied: "$B:l$" still yields "B". Ranges count from the start of that text, not of the content.
void tst_Snippet::parse_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ranges");

    const QString upper = QLatin1String(",TextEditor::UppercaseMangler");
    const QString lower = QLatin1String(",TextEditor::LowercaseMangler");
    const QString title = QLatin1String(",TextEditor::TitlecaseMangler");

    // The first placeholder covers 0 to 3 and " = " three more characters, so the empty one sits
    // at 7 with length 0.
    QTest::newRow("named-and-empty") << "$name$ = $$;" << true << "name = ;" << "0,4 7,0";
    QTest::newRow("upper-suffix") << "$name:u$" << true << "name" << "0,4" + upper;
    QTest::newRow("empty-title-suffix") << "$:c$" << true << "" << "0,0" + title;
    QTest::newRow("suffixes-in-order") << "a $B:l$ $c:c$ $d$" << true << "a B c d"
                                       << "2,1" + lower + " 4,1" + title + " 6,1";
    QTest::newRow("same-name-twice") << "$name$ = $name:u$;" << true << "name = name;"
                                     << "0,4 7,4" + upper;
    // The first character takes four bytes in UTF-8 but two QChar units, so the placeholder after
    // it starts at 2.
    QTest::newRow("offsets-in-utf16-units") << QString::fromUtf8("\xF0\x9F\x98\x80$x$") << true
                                            << QString::fromUtf8("\xF0\x9F\x98\x80x") << "2,1";
    QTest::newRow("colon-outside") << "a:b" << true << "a:b" << "";
    QTest::newRow("escaped-dollar") << "\\$" << true << "$" << "";
    QTest::newRow("escaped-dollar-in-placeholder") << "$a\\$b$" << true << "a$b" << "0,3";
    QTest::newRow("escaped-backslash") << "\\\\" << true << "\\" << "";
    // The two backslashes are used up as one literal backslash, so the dollar still opens a
    // placeholder. The backslash in the output moves its start to 1.
    QTest::newRow("escaped-backslash-before-placeholder") << "\\\\$a$" << true << "\\a" << "1,1";
    // A backslash before n or t is no escape: both characters stay, as does a lone backslash at
    // the end.
    QTest::newRow("backslash-n-stays") << "\\n\\t" << true << "\\n\\t" << "";
    QTest::newRow("trailing-backslash") << "a\\" << true << "a\\" << "";
    QTest::newRow("empty") << "" << true << "" << "";
    QTest::newRow("macro-in-placeholder") << "$%{SnippetTest:Value}$" << true << "value" << "0,5";

    // The rows from here on fail. They return the text with its dollars and backslashes and no
    // ranges at all, not even for a placeholder closed before the error, such as $a$ in the
    // "unclosed" row.
    QTest::newRow("unknown-suffix") << "$name:x$" << false << "$name:x$" << "";
    QTest::newRow("text-after-suffix") << "$name:ux$" << false << "$name:ux$" << "";
    QTest::newRow("escape-after-suffix") << "$name:u\\$$" << false << "$name:u\\$$" << "";
    QTest::newRow("colon-at-end") << "$a$ $name:" << false << "$a$ $name:" << "";
    QTest::newRow("unclosed") << "$a$ $name" << false << "$a$ $name" << "";
    // The escaped dollar counts as content, so nothing closes the placeholder.
    QTest::newRow("unclosed-by-escape") << "$name\\$" << false << "$name\\$" << "";
    // A failure shows the processed text, not the content as written.
    QTest::newRow("failure-keeps-expanded-text") << "$%{SnippetTest:Value}" << false << "$value"
                                                 << "";
}

void tst_Snippet::parse()
{
    QFETCH(QString, content);
    QFETCH(bool, success);
    QFETCH(QString, text);
    QFETCH(QString, ranges);

    const Snippet::ParseResult result = Snippet::parse(content);
    QCOMPARE(result.success, success);
    QCOMPARE(result.text, text);
    QCOMPARE(describe(result.placeholders), ranges);
    // Holds for the failing rows too: a wrong suffix or an unclosed placeholder is reported
    // through success alone. engineErrorKeepsContent covers a failure that carries a message.
    QCOMPARE(result.errorMessage, QString());
}

// The @if condition needs a script engine, which the expander does not have here. The text must
// then be the content exactly as written, macro included, whereas the delimiter errors in
// parse_data return text whose macros are already expanded.
void tst_Snippet::engineErrorKeepsContent()
{
    const QString content = QLatin1String("@if %{SnippetTest:Value}\n$name$\n@endif");
    const Snippet::ParseResult result = Snippet::parse(content);
    QVERIFY(!result.success);
    QCOMPARE(result.text, content);
    QVERIFY(result.placeholders.isEmpty());
    // Only the start and the end of the message are fixed; what stands between them may vary.
    QVERIFY2(QRegularExpression(QLatin1String("^Error in .+: no JSEngine$"))
                 .match(result.errorMessage).hasMatch(),
             qPrintable(result.errorMessage));
}

void tst_Snippet::manglers_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("upper") << "u" << "TextEditor::UppercaseMangler" << "name" << "NAME";
    // Upper-casing can lengthen a name, here from six characters to seven. The literal is split
    // because the hex escape would otherwise take the following e as one more digit.
    QTest::newRow("upper-sharp-s") << "u" << "TextEditor::UppercaseMangler"
                                   << QString::fromUtf8("stra\xC3\x9F" "e") << "STRASSE";
    QTest::newRow("lower") << "l" << "TextEditor::LowercaseMangler"
                           << QString::fromUtf8("N\xC3\x84ME") << QString::fromUtf8("n\xC3\xA4me");
    QTest::newRow("title") << "c" << "TextEditor::TitlecaseMangler" << "name" << "Name";
    // Only the first character is converted; the capitals after it are not lowered.
    QTest::newRow("title-rest-unchanged") << "c" << "TextEditor::TitlecaseMangler" << "nAME"
                                          << "NAME";
    // There is no first character to look at, so the mangler has to cope with a length of zero.
    QTest::newRow("title-empty") << "c" << "TextEditor::TitlecaseMangler" << "" << "";
    // U+01C6 has distinct upper (U+01C4) and title (U+01C5) forms.
    QTest::newRow("title-not-upper") << "c" << "TextEditor::TitlecaseMangler"
                                     << QString::fromUtf8("\xC7\x86" "a")
                                     << QString::fromUtf8("\xC7\x85" "a");
    // U+10428 to U+10400: a first character outside the basic plane.
    QTest::newRow("title-surrogate-pair") << "c" << "TextEditor::TitlecaseMangler"
                                          << QString::fromUtf8("\xF0\x90\x90\xA8x")
                                          << QString::fromUtf8("\xF0\x90\x90\x80x");
}

void tst_Snippet::manglers()
{
    QFETCH(QString, suffix);
    QFETCH(QString, id);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    const NameMangler *mangler = manglerOf(suffix);
    // Ends the row on null, since the lines below dereference the pointer.
    QVERIFY(mangler);
    QCOMPARE(mangler->id().toString(), id);
    QCOMPARE(mangler->mangle(input), expected);
    // One shared object per kind, so that the overlay may keep the pointers.
    QCOMPARE(manglerOf(suffix), mangler);
}

void tst_Snippet::triggerValidity_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("valid");

    // The valid rows begin with a letter or an underscore; a digit is accepted only after the
    // first character.
    QTest::newRow("word") << "for" << true;
    QTest::newRow("underscore-first") << "_x" << true;
    QTest::newRow("digit-after-letter") << "a1" << true;
    QTest::newRow("non-latin-letters") << QString::fromUtf8("\xD1\x86\xD0\xB8\xD0\xBA\xD0\xBB") << true;
    // Digits of other scripts follow the same rule: U+0663 is accepted after x here and refused in
    // front of it below.
    QTest::newRow("non-ascii-digit-after-letter") << QString::fromUtf8("x\xD9\xA3") << true;
    // One letter stored as two surrogates, neither of which is a letter by itself, so the check
    // has to read whole code points.
    QTest::newRow("letter-outside-basic-plane") << QString::fromUtf8("\xF0\x90\x90\xA8") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit-first") << "1a" << false;
    QTest::newRow("non-ascii-digit-first") << QString::fromUtf8("\xD9\xA3x") << false;
    QTest::newRow("hyphen") << "a-b" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("dollar") << "$a" << false;
}

void tst_Snippet::triggerValidity()
{
    QFETCH(QString, trigger);
    QFETCH(bool, valid);

    QCOMPARE(Snippet::isTriggerValid(trigger), valid);
}

// The preview does not parse the content: each dollar just switches bold on or off. Suffixes and
// backslashes therefore show up as written, and content with faulty delimiters still gets a
// preview.
void tst_Snippet::detailHtml_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("html");

    QTest::newRow("condition-block") << "if ($condition$) {\n}"
                                     << "<nobr>if&nbsp;(<b>condition</b>)&nbsp;{<br>}";
    // An empty placeholder would be invisible in bold, so dots are shown in its place.
    QTest::newRow("empty-placeholder") << "$$" << "<nobr><b>...</b>";
    QTest::newRow("html-escaped") << "a<b & \"c\">" << "<nobr>a&lt;b&nbsp;&amp;&nbsp;&quot;c&quot;&gt;";
    // The dollar after the backslash is the third one, so it opens a bold run that nothing closes.
    QTest::newRow("suffix-and-escape-as-written") << "$n:u$ \\$" << "<nobr><b>n:u</b>&nbsp;\\<b>";
    QTest::newRow("odd-delimiters-left-open") << "$a$ $b" << "<nobr><b>a</b>&nbsp;<b>b";
    QTest::newRow("empty-content") << "" << "<nobr>";
}

void tst_Snippet::detailHtml()
{
    QFETCH(QString, content);
    QFETCH(QString, html);

    Snippet snippet(QLatin1String("Text"));
    snippet.setContent(content);
    QCOMPARE(snippet.detailHtml(), html);
}

// Whether a snippet is built in depends on the id given at construction. Setting the removed and
// modified flags must not change that, nor the group or the id.
void tst_Snippet::builtInByIdOnly()
{
    Snippet user(QLatin1String("Text"));
    QVERIFY(!user.isBuiltIn());
    QVERIFY(!user.isRemoved());
    QVERIFY(!user.isModified());

    Snippet builtIn(QLatin1String("C++"), QLatin1String("cpp.for"));
    QVERIFY(builtIn.isBuiltIn());
    builtIn.setRemoved(true);
    builtIn.setModified(true);
    QVERIFY(builtIn.isBuiltIn());
    QCOMPARE(builtIn.groupId(), QLatin1String("C++"));
    QCOMPARE(builtIn.id(), QLatin1String("cpp.for"));
}

// No test here creates a widget or a pixmap, so a core application is enough.
QTEST_GUILESS_MAIN(tst_Snippet)

#include "tst_snippet.moc"
