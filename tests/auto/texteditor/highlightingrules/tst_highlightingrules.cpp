/*
 * Checks the highlighting rules one at a time against short lines of text, without running the
 * highlighter itself. Most tests build a rule from the texts of a data row, call tryMatch() with
 * the line, its length and a ProgressData, and then read the new offset, flags or captures back
 * from that ProgressData. One ProgressData stands for one line, so a test that goes on to another
 * line makes a new one. Several tests are about what is remembered between calls on a line and
 * when it has to be forgotten. The later ones cover captures filled into rules, copies of rules
 * and the case of keywords.
 */
#include <texteditor/generichighlighter/highlightdefinition.h>
#include <texteditor/generichighlighter/keywordlist.h>
#include <texteditor/generichighlighter/progressdata.h>
#include <texteditor/generichighlighter/specificrules.h>

#include <QtTest>

using namespace TextEditor::Internal;

using RulePtr = QSharedPointer<Rule>;

// Builds a rule from its element name and up to two attribute texts, the way
// a definition file states them.
static RulePtr makeRule(const QString &element, const QString &arg,
                        const QString &arg1, const QSharedPointer<HighlightDefinition> &definition)
{
    // The texts go to the setters unparsed, so a row also exercises how a rule reads them. A name
    // without a branch here ends in a null pointer, which callers must check before they use the
    // rule.
    if (element == "DetectChar") {
        auto rule = new DetectCharRule;
        rule->setChar(arg);
        return RulePtr(rule);
    }
    if (element == "Detect2Chars") {
        auto rule = new Detect2CharsRule;
        rule->setChar(arg);
        rule->setChar1(arg1);
        return RulePtr(rule);
    }
    if (element == "AnyChar") {
        auto rule = new AnyCharRule;
        rule->setCharacterSet(arg);
        return RulePtr(rule);
    }
    if (element == "StringDetect") {
        auto rule = new StringDetectRule;
        rule->setString(arg);
        // The second text means different things by element: here, for RegExpr and for keyword it
        // is the case flag, for Detect2Chars and RangeDetect it is the second character.
        rule->setInsensitive(arg1);
        return RulePtr(rule);
    }
    if (element == "RegExpr") {
        auto rule = new RegExprRule;
        rule->setPattern(arg);
        rule->setInsensitive(arg1);
        return RulePtr(rule);
    }
    if (element == "keyword") {
        // The definition goes in first because setList() gets just the name of a list; init() has
        // already created "list" in that definition.
        auto rule = new KeywordRule(definition);
        rule->setList(arg);
        rule->setInsensitive(arg1);
        return RulePtr(rule);
    }
    if (element == "RangeDetect") {
        auto rule = new RangeDetectRule;
        rule->setChar(arg);
        rule->setChar1(arg1);
        return RulePtr(rule);
    }
    // From here on the rules take no attributes, and arg and arg1 are ignored. Rows for them leave
    // both texts empty.
    if (element == "Int")
        return RulePtr(new IntRule);
    if (element == "Float")
        return RulePtr(new FloatRule);
    if (element == "HlCOct")
        return RulePtr(new HlCOctRule);
    if (element == "HlCHex")
        return RulePtr(new HlCHexRule);
    if (element == "HlCStringChar")
        return RulePtr(new HlCStringCharRule);
    if (element == "HlCChar")
        return RulePtr(new HlCCharRule);
    if (element == "LineContinue")
        return RulePtr(new LineContinueRule);
    if (element == "DetectSpaces")
        return RulePtr(new DetectSpacesRule);
    if (element == "DetectIdentifier")
        return RulePtr(new DetectIdentifierRule);
    return {};
}

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot
// without that ending, which then runs once for each row. A new test needs its declaration here as
// well as its body below, or it does not run.
class tst_HighlightingRules : public QObject
{
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths point to separate test directories, so that a run neither
    // reads nor changes the files of the user who starts it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();

    void match_data();
    void match();
    void walk_data();
    void walk();
    void searchesGoOnWhereTheyStopped();
    void conditions_data();
    void conditions();
    void leadingSpacesSurviveDetectSpaces();
    void braceFlags_data();
    void braceFlags();
    void lineContinueSetsFlag();
    void regExprNeverCountsEmptyMatch();
    void regExprCacheEndsWithLine_data();
    void regExprCacheEndsWithLine();
    void regExprGoneBeforeLineEnds();
    void regExprAnswersAsFreshSearch_data();
    void regExprAnswersAsFreshSearch();
    void captures_data();
    void captures();
    void regExprCapturesAreEscaped();
    void charCaptures_data();
    void charCaptures();
    void capturesReachDynamicChildrenOnly();
    void duplicateIsIndependent();
    void duplicateStartsWithoutCache();
    void keywordCaseOverride_data();
    void keywordCaseOverride();

private:
    // Replaced before each test function and each data row, so a row may change it, as
    // keywordCaseOverride() does, without affecting the next one.
    QSharedPointer<HighlightDefinition> m_definition;
};

// Qt Test calls this before each row, not just once for each test function. The two keywords
// differ in case on purpose: "if" serves the word boundary rows, "Begin" those where "begin" or
// "BEGIN" must or must not match.
void tst_HighlightingRules::init()
{
    m_definition.reset(new HighlightDefinition);
    QSharedPointer<KeywordList> list = m_definition->createKeywordList("list");
    list->addKeyword("if");
    list->addKeyword("Begin");
}

void tst_HighlightingRules::match_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("arg1");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    // -1: no match, and the offset must stay where it was.
    QTest::addColumn<int>("end");

    // A number starting with zero is no Int, whether the zero stands alone or leads other digits;
    // such text is left to the octal, hex and float rules.
    QTest::newRow("int-zero") << "Int" << "" << "" << "0" << 0 << -1;
    QTest::newRow("int-leading-zero") << "Int" << "" << "" << "007" << 0 << -1;
    QTest::newRow("int-after-letter") << "Int" << "" << "" << "a12" << 1 << 3;
    QTest::newRow("int-not-a-digit") << "Int" << "" << "" << "a12" << 0 << -1;
    // The ProgressData is new, so the rule can tell from the text alone that it stands inside a
    // number: the character before offset 2 is the digit 1. A letter before the digits does no
    // harm, as "int-after-letter" shows.
    QTest::newRow("int-after-digit") << "Int" << "" << "" << "a12" << 2 << -1;
    // Digits outside ASCII count too. Offsets are in QChar units, not UTF-8 bytes, so these two
    // digits end at 2 and not at 4.
    QTest::newRow("int-arabic-indic") << "Int" << "" << "" << QString::fromUtf8("\u0663\u0664") << 0 << 2;

    // A float needs a point or an exponent, and digits with it. "7" has neither, "." has no digit,
    // and "7e" fails as a whole instead of matching its first character.
    QTest::newRow("float-point") << "Float" << "" << "" << "3.14" << 0 << 4;
    QTest::newRow("float-fraction-only") << "Float" << "" << "" << ".5" << 0 << 2;
    QTest::newRow("float-exponent") << "Float" << "" << "" << "2e-3" << 0 << 4;
    QTest::newRow("float-exponent-without-digits") << "Float" << "" << "" << "7e" << 0 << -1;
    QTest::newRow("float-integer") << "Float" << "" << "" << "7" << 0 << -1;
    QTest::newRow("float-point-alone") << "Float" << "" << "" << "." << 0 << -1;

    QTest::newRow("hex") << "HlCHex" << "" << "" << "0x1F" << 0 << 4;
    QTest::newRow("hex-upper-x") << "HlCHex" << "" << "" << "0X1f;" << 0 << 4;
    QTest::newRow("hex-without-digits") << "HlCHex" << "" << "" << "0x" << 0 << -1;
    // The rules for zero-led numbers divide the text between them: HlCHex wants "0x" or "0X" with
    // a hex digit after it, HlCOct takes a zero not followed by x, even a zero alone.
    QTest::newRow("hex-zero-alone") << "HlCHex" << "" << "" << "0" << 0 << -1;
    QTest::newRow("hex-octal") << "HlCHex" << "" << "" << "07" << 0 << -1;
    QTest::newRow("oct") << "HlCOct" << "" << "" << "0755" << 0 << 4;
    QTest::newRow("oct-hex") << "HlCOct" << "" << "" << "0x1" << 0 << -1;
    // The match covers the octal digits it can get and stops: "09" yields just the 0, so the
    // offset ends at 1.
    QTest::newRow("oct-stops-at-nine") << "HlCOct" << "" << "" << "09" << 0 << 1;
    QTest::newRow("oct-zero-alone") << "HlCOct" << "" << "" << "0" << 0 << 1;

    QTest::newRow("cchar-letter") << "HlCChar" << "" << "" << "'a'" << 0 << 3;
    // The C++ literal spells four characters: quote, backslash, n, quote. That is why the match
    // ends at 4.
    QTest::newRow("cchar-escape") << "HlCChar" << "" << "" << "'\\n'" << 0 << 4;
    // The character rule does not take a numeric escape, although HlCStringChar accepts one of the
    // same form in "cstring-hex" below.
    QTest::newRow("cchar-hex-escape") << "HlCChar" << "" << "" << "'\\x41'" << 0 << -1;
    QTest::newRow("cchar-empty") << "HlCChar" << "" << "" << "''" << 0 << -1;
    QTest::newRow("cchar-apostrophe-unescaped") << "HlCChar" << "" << "" << "'''" << 0 << -1;
    QTest::newRow("cchar-unclosed") << "HlCChar" << "" << "" << "'ab'" << 0 << -1;
    QTest::newRow("cchar-line-end") << "HlCChar" << "" << "" << "'" << 0 << -1;

    QTest::newRow("cstring-escape-n") << "HlCStringChar" << "" << "" << "\\n" << 0 << 2;
    QTest::newRow("cstring-escape-x-alone") << "HlCStringChar" << "" << "" << "\\x" << 0 << -1;
    QTest::newRow("cstring-escape-upper-x") << "HlCStringChar" << "" << "" << "\\X41" << 0 << -1;
    QTest::newRow("cstring-octal") << "HlCStringChar" << "" << "" << "\\101" << 0 << 4;
    // An octal escape takes three digits at most: of the five characters in "\1234" the backslash
    // and 123 match, and the 4 is left as plain text.
    QTest::newRow("cstring-octal-three-digits") << "HlCStringChar" << "" << "" << "\\1234" << 0 << 4;
    QTest::newRow("cstring-hex") << "HlCStringChar" << "" << "" << "\\x7f" << 0 << 4;
    QTest::newRow("cstring-unknown") << "HlCStringChar" << "" << "" << "\\q" << 0 << -1;
    QTest::newRow("cstring-backslash-at-end") << "HlCStringChar" << "" << "" << "\\" << 0 << -1;

    // The end includes the closing character: the parenthesis is at index 4 and the offset becomes
    // 5. Without a closing character on the line there is no match at all, not one up to the line
    // end.
    QTest::newRow("range") << "RangeDetect" << "(" << ")" << "(abc) x" << 0 << 5;
    QTest::newRow("range-unclosed") << "RangeDetect" << "(" << ")" << "(abc" << 0 << -1;

    QTest::newRow("continue-at-end") << "LineContinue" << "" << "" << "a\\" << 1 << 2;
    QTest::newRow("continue-not-at-end") << "LineContinue" << "" << "" << "\\a" << 0 << -1;

    QTest::newRow("char") << "DetectChar" << "#" << "" << "a#" << 1 << 2;
    QTest::newRow("char-other") << "DetectChar" << "#" << "" << "a#" << 0 << -1;
    QTest::newRow("2chars") << "Detect2Chars" << "/" << "/" << "//" << 0 << 2;
    QTest::newRow("2chars-second-differs") << "Detect2Chars" << "/" << "/" << "/*" << 0 << -1;
    QTest::newRow("2chars-at-end") << "Detect2Chars" << "/" << "/" << "a/" << 1 << -1;
    QTest::newRow("anychar") << "AnyChar" << "+-" << "" << "-" << 0 << 1;
    QTest::newRow("anychar-other") << "AnyChar" << "+-" << "" << "*" << 0 << -1;

    QTest::newRow("string") << "StringDetect" << "abc" << "" << "xabcd" << 1 << 4;
    QTest::newRow("string-case") << "StringDetect" << "ABC" << "" << "abc" << 0 << -1;
    // The flag text is read without regard to case. "1" works as well, see "regexp-insensitive".
    QTest::newRow("string-insensitive") << "StringDetect" << "ABC" << "TRUE" << "abc" << 0 << 3;
    QTest::newRow("string-too-long") << "StringDetect" << "abc" << "" << "ab" << 0 << -1;
    // An empty string matches and takes nothing: tryMatch() returns true with the offset still at
    // 1. A loop that relies on matches to move on must allow for that.
    QTest::newRow("string-empty") << "StringDetect" << "" << "" << "ab" << 1 << 1;

    QTest::newRow("regexp") << "RegExpr" << "[0-9]+" << "" << "ab12c" << 2 << 4;
    QTest::newRow("regexp-insensitive") << "RegExpr" << "ab" << "1" << "AB" << 0 << 2;
    // A leading caret ties the pattern to the start of the line, so at offset 1 "^a" fails
    // although an a is there. A caret further inside, as in "b|^a", holds at the offset being
    // tried, which lets it match at 1 in "xa".
    QTest::newRow("regexp-caret-at-start") << "RegExpr" << "^a" << "" << "aa" << 0 << 1;
    QTest::newRow("regexp-caret-later") << "RegExpr" << "^a" << "" << "aa" << 1 << -1;
    QTest::newRow("regexp-inner-caret-at-offset") << "RegExpr" << "b|^a" << "" << "xa" << 1 << 2;

    QTest::newRow("keyword") << "keyword" << "list" << "" << "if" << 0 << 2;
    QTest::newRow("keyword-longer-word") << "keyword" << "list" << "" << "ifx" << 0 << -1;
    // A keyword must be a whole word on both sides. The parentheses in "(if)" are delimiters; the
    // x in "ifx" and in "xif" is not, even when the search starts right behind it.
    QTest::newRow("keyword-in-parentheses") << "keyword" << "list" << "" << "(if)" << 1 << 3;
    QTest::newRow("keyword-inside-word") << "keyword" << "list" << "" << "xif" << 1 << -1;
    QTest::newRow("keyword-case") << "keyword" << "list" << "" << "begin" << 0 << -1;

    QTest::newRow("spaces") << "DetectSpaces" << "" << "" << " \t x" << 0 << 3;
    QTest::newRow("spaces-none") << "DetectSpaces" << "" << "" << "x" << 0 << -1;
    QTest::newRow("identifier") << "DetectIdentifier" << "" << "" << "_tmp2 x" << 0 << 5;
    QTest::newRow("identifier-digit-first") << "DetectIdentifier" << "" << "" << "2tmp" << 0 << -1;
    // Letters outside ASCII belong to identifiers; the match ends before the hyphen, after three
    // characters.
    QTest::newRow("identifier-unicode") << "DetectIdentifier" << "" << "" << QString::fromUtf8("\u00e9t\u00e9-") << 0 << 3;
}

// One row is one call on a fresh ProgressData, with nothing remembered from earlier offsets. The
// end of the row carries both answers: -1 asks for a failure that leaves the offset alone, another
// value asks for a match that moves the offset there.
void tst_HighlightingRules::match()
{
    QFETCH(QString, element);
    QFETCH(QString, arg);
    QFETCH(QString, arg1);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, end);

    const RulePtr rule = makeRule(element, arg, arg1, m_definition);
    QVERIFY(rule);
    ProgressData progress;
    progress.setOffset(offset);
    QCOMPARE(rule->tryMatch(text, text.length(), &progress), end != -1);
    QCOMPARE(progress.offset(), end == -1 ? offset : end);
}

// Rules tried in turn at each offset of one line, as the engine does; no
// match steps over a character. What one offset learnt of the line must not
// change the answers at the next ones.
void tst_HighlightingRules::walk_data()
{
    QTest::addColumn<QStringList>("rules"); // element:arg:arg1
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("matches"); // start+length:rule

    // The text holds three floats, at 4, 12 and 16. The digits of "000" and "12e" fail as a whole,
    // and the offsets inside them must fail too: at 9, "2e" still has no exponent digits. The
    // final 7 is an integer and is not reported.
    QTest::newRow("floats-after-failed-digits")
        << QStringList{"Float::"} << "000 0.5 12e 3e2 .5x 7" << "4+3:0 12+3:0 16+2:0";
    // The parenthesis at 4 closes the bracket opened at 0, which swallows the opening parenthesis
    // at 2. The next range runs from 6 to 10. Both rules look for the same closing character, and
    // the last opening parenthesis, at 12, must find none left.
    QTest::newRow("ranges-sharing-their-end")
        << QStringList{"RangeDetect:(:)", "RangeDetect:[:)"} << "[ ( ) ( [ ) (" << "0+5:1 6+5:0";
    // With the same character at both ends the search for the end has to begin behind the start,
    // or the quote at 0 would close itself. The quote at 8 has no partner and does not match.
    QTest::newRow("range-of-one-character")
        << QStringList{"RangeDetect:\":\""} << "\"a\" \"b\" \"" << "0+3:0 4+3:0";
}

void tst_HighlightingRules::walk()
{
    QFETCH(QStringList, rules);
    QFETCH(QString, line);
    QFETCH(QString, matches);

    QList<RulePtr> made;
    for (const QString &rule : rules) {
        // Empty parts are kept by split(), so "Float::" gives three parts and at(2) is valid. A
        // colon cannot be used as an argument, since it would split the text further.
        const QStringList parts = rule.split(':');
        made.append(makeRule(parts.at(0), parts.at(1), parts.at(2), m_definition));
        // A misspelt element name fails the row here, before the null pointer is used in the loop
        // below.
        QVERIFY(made.last());
    }
    QStringList found;
    ProgressData progress;
    while (progress.offset() < line.length()) {
        const int start = progress.offset();
        int matched = -1;
        // The first rule that matches wins, so the order in the row matters. A rule that fails
        // must leave the offset as it was, because the next one is tried from the same place.
        for (int i = 0; i < made.size() && matched < 0; ++i) {
            if (made.at(i)->tryMatch(line, line.length(), &progress))
                matched = i;
            else
                QCOMPARE(progress.offset(), start);
        }
        if (matched < 0) {
            // This step and a match that takes characters are what move the loop on. A rule
            // matching empty text would keep it at one offset for good, so rows need rules that
            // take at least one character.
            progress.advance();
            continue;
        }
        found.append(QString("%1+%2:%3").arg(start).arg(progress.offset() - start).arg(matched));
    }
    QCOMPARE(found.join(' '), matches);
}

// Searches for one character answer from what they found before, also for
// an offset before the last one.
void tst_HighlightingRules::searchesGoOnWhereTheyStopped()
{
    // The two closing parentheses are at 1 and 3. The miss from offset 4 holds for the text behind
    // 4 and must not answer the calls after it, which start further left and find 3 and then 1.
    // The last calls ask for other characters, whose answers must not mix with these.
    const QString line = "a)b)c";
    ProgressData progress;
    QCOMPARE(progress.indexOf(line, ')', 0), 1);
    QCOMPARE(progress.indexOf(line, ')', 1), 1);
    QCOMPARE(progress.indexOf(line, ')', 2), 3);
    QCOMPARE(progress.indexOf(line, ')', 4), -1);
    QCOMPARE(progress.indexOf(line, ')', 2), 3);
    QCOMPARE(progress.indexOf(line, ')', 0), 1);
    QCOMPARE(progress.indexOf(line, 'c', 3), 4);
    QCOMPARE(progress.indexOf(line, 'a', 1), -1);
    QCOMPARE(progress.indexOf(line, 'a', 0), 0);
}

// Each row gives the attributes as text, the state before the call and the state expected after
// it. A failed condition changes neither the offset nor the flag for leading spaces.
void tst_HighlightingRules::conditions_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("firstNonSpace");
    QTest::addColumn<QString>("lookAhead");
    QTest::addColumn<bool>("onlySpacesSoFar");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("onlySpacesAfter");

    // The rule is DetectChar "x" at offset 2 of "  x".
    QTest::newRow("plain") << "" << "" << "" << true << true << 3 << false;
    QTest::newRow("column-here") << "2" << "" << "" << true << true << 3 << false;
    QTest::newRow("column-elsewhere") << "0" << "" << "" << true << false << 2 << true;
    // A text that is not a number sets no column condition, so the rule matches as if the
    // attribute had been left out.
    QTest::newRow("column-not-a-number") << "two" << "" << "" << true << true << 3 << false;
    QTest::newRow("first-non-space") << "" << "true" << "" << true << true << 3 << false;
    // The text is the same in each row, with just spaces before the x. The row fails because the
    // flag in ProgressData says otherwise: the condition is answered from the flag and not from
    // the text.
    QTest::newRow("first-non-space-too-late") << "" << "1" << "" << false << false << 2 << false;
    // A look-ahead match reports true but takes no text: the offset stays at 2, and the flag still
    // says what it said before, since the x has not been passed yet.
    QTest::newRow("look-ahead-leading") << "" << "" << "true" << true << true << 2 << true;
    QTest::newRow("look-ahead-later") << "" << "" << "True" << false << true << 2 << false;
}

void tst_HighlightingRules::conditions()
{
    QFETCH(QString, column);
    QFETCH(QString, firstNonSpace);
    QFETCH(QString, lookAhead);
    QFETCH(bool, onlySpacesSoFar);
    QFETCH(bool, matched);
    QFETCH(int, end);
    QFETCH(bool, onlySpacesAfter);

    DetectCharRule rule;
    rule.setChar("x");
    rule.setColumn(column);
    rule.setFirstNonSpace(firstNonSpace);
    rule.setLookAhead(lookAhead);
    const QString text = "  x";
    ProgressData progress;
    // Starting in the middle of a line leaves out the steps that would have kept the flag up to
    // date, so the test has to set both the offset and the flag.
    progress.setOffset(2);
    progress.setOnlySpacesSoFar(onlySpacesSoFar);
    QCOMPARE(rule.tryMatch(text, text.length(), &progress), matched);
    QCOMPARE(progress.offset(), end);
    QCOMPARE(progress.isOnlySpacesSoFar(), onlySpacesAfter);
}

// Taking spaces must not end the stretch of leading spaces, or a firstNonSpace rule could not
// match behind an indentation that DetectSpaces has taken. The letter that follows does end it.
void tst_HighlightingRules::leadingSpacesSurviveDetectSpaces()
{
    const QString text = "    a";
    DetectSpacesRule spaces;
    DetectCharRule letter;
    letter.setChar("a");
    letter.setFirstNonSpace("true");
    ProgressData progress;
    QVERIFY(spaces.tryMatch(text, text.length(), &progress));
    QCOMPARE(progress.offset(), 4);
    QVERIFY(progress.isOnlySpacesSoFar());
    QVERIFY(letter.tryMatch(text, text.length(), &progress));
    QVERIFY(!progress.isOnlySpacesSoFar());
}

// The brace is at offset 2 in each row. An opening brace is flagged if just spaces come before it
// and the match takes it; a closing brace is flagged if something other than spaces follows it, so
// "  } else" sets the flag and "  }  " does not.
void tst_HighlightingRules::braceFlags_data()
{
    QTest::addColumn<QString>("brace");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lookAhead");
    QTest::addColumn<bool>("opening");
    QTest::addColumn<bool>("closing");

    QTest::newRow("opening-first") << "{" << "  {" << false << true << false;
    QTest::newRow("opening-look-ahead") << "{" << "  {" << true << false << false;
    QTest::newRow("opening-after-text") << "{" << "a {" << false << false << false;
    QTest::newRow("closing-before-text") << "}" << "  } else" << false << false << true;
    QTest::newRow("closing-before-spaces") << "}" << "  }  " << false << false << false;
}

void tst_HighlightingRules::braceFlags()
{
    QFETCH(QString, brace);
    QFETCH(QString, text);
    QFETCH(bool, lookAhead);
    QFETCH(bool, opening);
    QFETCH(bool, closing);

    DetectCharRule rule;
    rule.setChar(brace);
    rule.setLookAhead(lookAhead ? "true" : "false");
    ProgressData progress;
    progress.setOffset(2);
    // As the engine keeps it while it steps over the text before.
    progress.setOnlySpacesSoFar(text.left(2).trimmed().isEmpty());
    QVERIFY(rule.tryMatch(text, text.length(), &progress));
    QCOMPARE(progress.isOpeningBraceAtFirstNonSpace(), opening);
    QCOMPARE(progress.isClosingBraceBeforeLineEnd(), closing);
}

void tst_HighlightingRules::lineContinueSetsFlag()
{
    const QString text = "a \\";
    LineContinueRule rule;
    ProgressData progress;
    // Offsets 0 and 1 are tried first to show that a failed try leaves the flag unset; the
    // backslash at 2, the last character of the line, then sets it.
    for (int offset = 0; offset < text.length() - 1; ++offset) {
        progress.setOffset(offset);
        QVERIFY(!rule.tryMatch(text, text.length(), &progress));
    }
    QVERIFY(!progress.isWillContinueLine());
    progress.setOffset(2);
    QVERIFY(rule.tryMatch(text, text.length(), &progress));
    QVERIFY(progress.isWillContinueLine());
}

void tst_HighlightingRules::regExprNeverCountsEmptyMatch()
{
    const QString text = "ab x";
    RegExprRule rule;
    rule.setPattern("x*");
    ProgressData progress;
    for (int offset = 0; offset < text.length(); ++offset) {
        progress.setOffset(offset);
        QVERIFY2(!rule.tryMatch(text, text.length(), &progress), qPrintable(QString::number(offset)));
        QCOMPARE(progress.offset(), offset);
    }
}

void tst_HighlightingRules::regExprCacheEndsWithLine_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("tried-at-the-offset") << "b";
    // "[[]" is a class the start of a match is not worked out for: the rule searches.
    QTest::newRow("searched") << "b|[[]";
}

void tst_HighlightingRules::regExprCacheEndsWithLine()
{
    QFETCH(QString, pattern);
    RegExprRule rule;
    rule.setPattern(pattern);
    {
        // The block ends the life of this line's ProgressData before the next line starts, while
        // the rule lives on. What the rule keeps from "ab" must be gone by then.
        const QString line = "ab";
        ProgressData progress;
        QVERIFY(!rule.tryMatch(line, line.length(), &progress));
        progress.setOffset(1);
        QVERIFY(rule.tryMatch(line, line.length(), &progress));
        QCOMPARE(progress.captures(), QStringList{"b"});
        // Going back to an offset before the match must still give a miss, even though the rule
        // has just matched at 1.
        progress.setOffset(0);
        QVERIFY(!rule.tryMatch(line, line.length(), &progress));
    }
    // The miss at offset 0 cached a match at 1; a new line searches afresh.
    const QString next = "b";
    ProgressData progress;
    QVERIFY(rule.tryMatch(next, next.length(), &progress));
    QCOMPARE(progress.offset(), 1);
}

void tst_HighlightingRules::regExprGoneBeforeLineEnds()
{
    const QString line = "ab";
    // Declared outside the block so that it outlives the rule: the rule goes at the closing brace,
    // the ProgressData at the end of the function. With the order turned round the test would
    // prove nothing.
    ProgressData progress;
    {
        QSharedPointer<RegExprRule> rule(new RegExprRule);
        rule->setPattern("b");
        QVERIFY(!rule->tryMatch(line, line.length(), &progress));
    }
    // Ending the line must not touch the rule that is gone (caught by the sanitizers).
    QVERIFY(true);
}

void tst_HighlightingRules::regExprAnswersAsFreshSearch_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("insensitive");
    QTest::addColumn<QString>("line");

    // These rows vary how a match can begin: classes, escapes, optional parts, groups, assertions
    // and letters with two cases. They hold no expected values, since the test compares with a
    // QRegExp search on the same line; a new pattern just needs a row.
    QTest::newRow("class-or-digits") << "[a-c]x|\\d+" << false << "zbx 12 ax9";
    QTest::newRow("escapes") << "\\x41b|\\tq" << false << "zAb \tq";
    QTest::newRow("escaped-range") << "[\\x41-\\x43]+" << false << "xABCD";
    QTest::newRow("insensitive") << "foo" << true << "xFoO fOO";
    QTest::newRow("insensitive-class") << "[a-c]+z" << true << "xABz";
    QTest::newRow("optional-prefix") << "a?b" << false << "xxbab";
    QTest::newRow("look-ahead-first") << "(?=x)\\w+" << false << "ab xy";
    QTest::newRow("word-boundary") << "\\bint\\b" << false << "print int";
    QTest::newRow("negated-class") << "[^a]b" << false << "abcb";
    QTest::newRow("group-repeated-none-or-more") << "(?:ab){0,2}c" << false << "xabc c";
    QTest::newRow("escaped-caret") << "\\^x" << false << "a^x";
    QTest::newRow("space-class") << "[\\s,]+y" << false << "a ,y";
    QTest::newRow("back-reference") << "(a)\\1" << false << "baa";
    QTest::newRow("non-ascii") << QString::fromUtf8("\u00e9+") << false << QString::fromUtf8("a\u00e9\u00e9");
    QTest::newRow("non-ascii-insensitive") << QString::fromUtf8("\u00c9") << true << QString::fromUtf8("x\u00e9");
    QTest::newRow("any-character") << "a.c" << false << "xabc";
    QTest::newRow("bracket-first-in-class") << "[]x]" << false << "a]";
    QTest::newRow("star-then-literal") << "\\s*x" << false << "a  x";
    QTest::newRow("escaped-angle") << "\\<a" << false << "a<a";
    // U+212A, the Kelvin sign, has the plain k as its lower case, so a quick look at the first
    // character that knows just k and K could differ from the full search. The reference decides
    // what is right.
    QTest::newRow("insensitive-kelvin-sign") << "k" << true << QString::fromUtf8("a\u212a");
    // The same runs of characters again, where the characters around them
    // decide.
    QTest::newRow("repeated-run-word-after") << "[a-z]+_\\b" << false
                                             << QString::fromUtf8("ab_ ab_\u00e9 ab_x ab_");
    QTest::newRow("repeated-run-word-before") << "\\bab" << false
                                              << QString::fromUtf8("ab \u00e9ab _ab ab");
    // The two alternatives fill different groups, so the captures have to be right for a repeated
    // run too, including the empty ones. "m_abc" begins like the earlier "m_ab" but is longer.
    QTest::newRow("repeated-run-captures") << "(m_)([a-z]+)|([A-Z]{2,})" << false
                                           << "m_ab QT m_ab QT m_abc";
    QTest::newRow("repeated-run-look-ahead") << "[a-z]+(?=\\()" << false << "ab( ab ab(";
    QTest::newRow("repeated-run-line-end") << "[a-z]+$" << false << "ab ab";
    QTest::newRow("repeated-run-non-word-around") << "[:a-z]+::" << false << "a:: a::b (a::)";
    // Lines longer than what one try reads: matches shorter than that are
    // found as before, word boundaries at the edge of what is read too.
    QTest::newRow("long-line-word-boundary") << "\\bint\\b" << false
                                             << QString("print int ").repeated(300);
    QTest::newRow("long-line-word-boundary-insensitive") << "\\bint\\b" << true
                                                         << QString("print INT ").repeated(300);
    QTest::newRow("long-line-captures") << "(m_)([a-z]+)|([A-Z]{2,})" << false
                                        << QString("xm_ab QT ").repeated(300);
    // "[[]" makes the rule search; the search that finds nothing in what it
    // reads must not answer for the rest of the line.
    QTest::newRow("long-line-searched-past-what-is-read") << "int|[[]" << false
                                                          << QString(2000, 'a') + " int";
}

// Patterns that cannot match the empty text and hold no caret are matched at
// the offset alone; at every offset of a line, walked as the engine does, the
// rule must answer as a search from that offset would.
void tst_HighlightingRules::regExprAnswersAsFreshSearch()
{
    QFETCH(QString, pattern);
    QFETCH(bool, insensitive);
    QFETCH(QString, line);
    RegExprRule rule;
    rule.setPattern(pattern);
    rule.setInsensitive(insensitive ? "1" : "");
    // The reference is a separate object that searches anew at each offset, so nothing the rule
    // remembers can leak into the expected answer.
    QRegExp reference(pattern, insensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QVERIFY(reference.isValid());
    ProgressData progress;
    for (int offset = 0; offset < line.length(); ++offset) {
        // The offset is set by hand each time, so offsets inside a match are tried as well, not
        // just the one after its end.
        progress.setOffset(offset);
        // The reference may find its match further on, so the position has to equal the offset.
        // Empty matches are ruled out because the rule does not report them.
        const bool expected = reference.indexIn(line, offset, QRegExp::CaretAtOffset) == offset
                              && reference.matchedLength() > 0;
        const QByteArray where = "offset " + QByteArray::number(offset);
        QCOMPARE(rule.tryMatch(line, line.length(), &progress), expected);
        if (!expected) {
            QCOMPARE(progress.offset(), offset);
            continue;
        }
        QVERIFY2(progress.offset() == offset + reference.matchedLength(), where.constData());
        QCOMPARE(progress.captures(), reference.capturedTexts());
    }
}

void tst_HighlightingRules::captures_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<QStringList>("captures");
    QTest::addColumn<QString>("expected");

    // Number 0 stands for the whole match, the following ones for the groups. An empty capture is
    // still a capture: in "%1%2" the first reference vanishes and the second gives "b".
    QTest::newRow("one") << "%1" << QStringList{"<<EOT", "EOT"} << "EOT";
    QTest::newRow("whole-match") << "[%0]" << QStringList{"x", "y"} << "[x]";
    QTest::newRow("empty-capture") << "%1%2" << QStringList{"ab", "", "b"} << "b";
    // Inserted text is final. If it were scanned again, a capture that reads "%1" would be
    // replaced by itself over and over.
    QTest::newRow("inserted-not-rescanned") << "%1" << QStringList{"x", "%1"} << "%1";
    // Both digits are read as one number, so entry 10 is inserted. Reading just one digit would
    // give entry 1 followed by a zero, that is "10".
    QTest::newRow("two-digits") << "%10" << (QStringList{"0"} << "1" << "2" << "3" << "4" << "5"
                                             << "6" << "7" << "8" << "9" << "ten") << "ten";
    QTest::newRow("missing-capture") << "a%5b" << QStringList{"x", "y"} << "a%5b";
    QTest::newRow("percent-alone") << "100% %1" << QStringList{"x", "y"} << "100% y";
    QTest::newRow("percent-at-end") << "%1%" << QStringList{"x", "y"} << "y%";
    // The number is too large for an int and must stay as text instead of wrapping round to some
    // existing capture; the "%1" right behind it is still replaced.
    QTest::newRow("huge-number") << "%99999999999%1" << QStringList{"x", "y"} << "%99999999999y";
    QTest::newRow("regexp-characters-literal") << "%1" << QStringList{"x", "a+b"} << "a+b";
    // Forty long captures fill what may be inserted; the references after
    // them stay, a short capture still fits.
    QTest::newRow("references-past-the-bound")
        << QString("%1").repeated(100) + "%2"
        << QStringList{"x", QString(100, 'c'), "d"}
        << QString(4000, 'c') + QString("%1").repeated(60) + "d";
}

void tst_HighlightingRules::captures()
{
    QFETCH(QString, string);
    QFETCH(QStringList, captures);
    QFETCH(QString, expected);

    StringDetectRule rule;
    rule.setString(string);
    rule.applyCaptures(captures);
    QCOMPARE(rule.string(), expected);
    ProgressData progress;
    // The match is tried with one more character behind it, to show that the rule now compares
    // with the filled-in string and ends exactly where that string ends.
    QVERIFY(rule.tryMatch(expected + "!", expected.length() + 1, &progress));
    QCOMPARE(progress.offset(), expected.length());
}

void tst_HighlightingRules::regExprCapturesAreEscaped()
{
    // A here-document marker taken from the text must match as written.
    RegExprRule rule;
    rule.setPattern("^%1$");
    // The plus sign must reach the pattern as a literal. Unescaped, the pattern would be "^a+$",
    // which matches "aa" and not "a+", the reverse of both checks below.
    rule.applyCaptures({"<<a+", "a+"});
    const QString literal = "a+";
    const QString repeated = "aa";
    ProgressData progress;
    QVERIFY(rule.tryMatch(literal, literal.length(), &progress));
    ProgressData other;
    QVERIFY(!rule.tryMatch(repeated, repeated.length(), &other));
}

// In a rule for single characters the digit itself is the reference, without a percent sign, and
// the first character of the capture replaces it. A zero, a letter, or a digit whose capture is
// empty or missing stays as it is.
void tst_HighlightingRules::charCaptures_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QStringList>("captures");
    QTest::addColumn<QString>("expected");

    QTest::newRow("capture") << "1" << QStringList{"ab", "Q"} << "Q";
    QTest::newRow("first-character") << "1" << QStringList{"ab", "xyz"} << "x";
    QTest::newRow("zero") << "0" << QStringList{"ab", "Q"} << "0";
    QTest::newRow("letter") << "a" << QStringList{"ab", "Q"} << "a";
    QTest::newRow("empty-capture") << "1" << QStringList{"ab", ""} << "1";
    QTest::newRow("missing-capture") << "3" << QStringList{"ab", "Q"} << "3";
}

void tst_HighlightingRules::charCaptures()
{
    QFETCH(QString, character);
    QFETCH(QStringList, captures);
    QFETCH(QString, expected);

    DetectCharRule detectChar;
    detectChar.setChar(character);
    detectChar.applyCaptures(captures);
    QCOMPARE(QString(detectChar.character()), expected);

    Detect2CharsRule detect2Chars;
    detect2Chars.setChar(character);
    detect2Chars.setChar1("2");
    // The rows hold two captures, so the appended "R" gets number 2, the one the second character
    // refers to. Number 3 is still missing, so the same expected text serves both rules.
    detect2Chars.applyCaptures(captures << "R");
    QCOMPARE(QString(detect2Chars.character()), expected);
    QCOMPARE(QString(detect2Chars.character1()), QString("R"));
}

// The parent is filled in because applyCaptures() is called on it directly, although it is not
// marked dynamic. From there the captures go down through dynamic children to the grandchild,
// while the static child keeps its digit.
void tst_HighlightingRules::capturesReachDynamicChildrenOnly()
{
    auto parent = QSharedPointer<StringDetectRule>::create();
    parent->setString("%1");
    auto dynamicChild = QSharedPointer<DetectCharRule>::create();
    dynamicChild->setChar("1");
    dynamicChild->setDynamic("true");
    auto staticChild = QSharedPointer<DetectCharRule>::create();
    staticChild->setChar("1");
    auto grandChild = QSharedPointer<StringDetectRule>::create();
    grandChild->setString("%1");
    grandChild->setDynamic("1");
    dynamicChild->addChild(grandChild);
    parent->addChild(dynamicChild);
    parent->addChild(staticChild);

    parent->applyCaptures({"whole", "E"});
    // The checks read the objects made above, not the parent's list: children are held by shared
    // pointer, so the change is made in the very objects that were added.
    QCOMPARE(parent->string(), QString("E"));
    QCOMPARE(dynamicChild->character(), QChar('E'));
    QCOMPARE(grandChild->string(), QString("E"));
    QCOMPARE(staticChild->character(), QChar('1'));
}

// Filling captures into a copy must leave the original pattern with its "%1", ready for the next
// match. The item data, column and definition come along with the copy.
void tst_HighlightingRules::duplicateIsIndependent()
{
    RegExprRule rule;
    rule.setPattern("^%1");
    rule.setItemData("Here");
    rule.setColumn("0");
    rule.setDefinition(m_definition);
    auto child = QSharedPointer<IntRule>::create();
    rule.addChild(child);

    const QSharedPointer<Rule> copy = rule.duplicate();
    auto copiedRule = copy.dynamicCast<RegExprRule>();
    QVERIFY(copiedRule);
    copiedRule->applyCaptures({"x", "EOT"});
    QCOMPARE(copiedRule->pattern(), QString("^EOT"));
    // The caret has to be recognised in the pattern after the capture was filled in, or the copy
    // would also be tried at later offsets.
    QVERIFY(copiedRule->isAnchoredAtStart());
    QCOMPARE(rule.pattern(), QString("^%1"));
    QCOMPARE(copy->itemData(), QString("Here"));
    QCOMPARE(copy->column(), 0);
    QCOMPARE(copy->definition(), m_definition);
    QCOMPARE(copy->children().size(), 1);
    // The copy is shallow: both rules point to the same child object, so a change made to the
    // child through one is seen through the other.
    QCOMPARE(copy->children().first().data(), child.data());
}

void tst_HighlightingRules::duplicateStartsWithoutCache()
{
    RegExprRule rule;
    rule.setPattern("b");
    QSharedPointer<Rule> copy;
    {
        // The miss leaves "no match on this line" cached in the rule.
        const QString line = "aaa";
        ProgressData progress;
        QVERIFY(!rule.tryMatch(line, line.length(), &progress));
        // The copy is taken while the line is still open, with the miss fresh in the original. If
        // the copy took that over, it would answer "no match" for the next line, where the b is at
        // offset 0.
        copy = rule.duplicate();
    }
    const QString next = "b";
    ProgressData progress;
    QVERIFY(copy->tryMatch(next, next.length(), &progress));
}

// The two texts have opposite senses: "0" for the global one means case does not matter, while
// "true" for the local one means the same. The local text wins when it is given, so "0" with
// "false" compares by case again; empty texts leave the comparison by case.
void tst_HighlightingRules::keywordCaseOverride_data()
{
    QTest::addColumn<QString>("global");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("matched");

    QTest::newRow("sensitive") << "" << "" << "begin" << false;
    QTest::newRow("global-insensitive") << "0" << "" << "begin" << true;
    QTest::newRow("local-insensitive") << "" << "true" << "BEGIN" << true;
    QTest::newRow("local-sensitive-wins") << "0" << "false" << "begin" << false;
    QTest::newRow("exact") << "0" << "false" << "Begin" << true;
}

void tst_HighlightingRules::keywordCaseOverride()
{
    QFETCH(QString, global);
    QFETCH(QString, local);
    QFETCH(QString, word);
    QFETCH(bool, matched);

    m_definition->setKeywordsSensitive(global);
    const RulePtr rule = makeRule("keyword", "list", local, m_definition);
    ProgressData progress;
    QCOMPARE(rule->tryMatch(word, word.length(), &progress), matched);
}

// Runs the tests with a QCoreApplication, so no display is needed. The include below it is
// required because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_HighlightingRules)

#include "tst_highlightingrules.moc"
