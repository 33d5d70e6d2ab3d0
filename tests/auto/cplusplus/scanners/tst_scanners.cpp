/*
 * Runs a line lexer, a scanner that reads tokens backwards from a text cursor, and an expression
 * finder over small marked texts, and compares the results. The tests are mostly table driven: a
 * slot ending in _data fills rows, and the slot of the same name fetches and checks them one by
 * one. The lexer gets its state as a number and hands back a new one, so the end of one line
 * decides how the next is read. The scanner picks that number up from the text blocks, which is
 * why some tests store block states before building one. In the marked texts "|" is the cursor.
 */
#include <cplusplus/backwardsscanner.h>
#include <cplusplus/expressionundercursor.h>
#include <cplusplus/simplelexer.h>

#include <testlib/markedtext.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace CPlusPlus;

// These values go unchanged into LanguageFeatures::flags. They are quint32 like the "features"
// columns, because a value streamed into a row has to have its column's type.
static const quint32 QtKeywords = 4;
static const quint32 Cxx11 = 8;
static const quint32 ObjectiveC = 16;

// Turns a row's plain number into the lexer's type. Test functions that fetch a column called
// "features" hide this name, so they have to call ::features().
static LanguageFeatures features(quint32 flags)
{
    LanguageFeatures f;
    f.flags = flags;
    return f;
}

// Casts to int because the expected lists are QList<int>.
static QList<int> kinds(const Tokens &tokens)
{
    QList<int> result;
    for (const Token &tok : tokens)
        result.append(int(tok.kind));
    return result;
}

// Cuts each token out of the line by its offset and length. The text must be the same string the
// tokens were made from: in "a+b" the second token starts at 1 with length 1 and gives "+".
static QStringList texts(const QString &text, const Tokens &tokens)
{
    QStringList result;
    for (const Token &tok : tokens)
        result.append(text.mid(int(tok.utf16Start), int(tok.utf16Length)));
    return result;
}

// Drops the comment tokens first, then cuts out the rest. The kept tokens are unchanged copies, so
// their offsets still fit the whole line.
static QStringList nonCommentTexts(const QString &text, const Tokens &tokens)
{
    Tokens code;
    for (const Token &tok : tokens) {
        if (!tok.isComment())
            code.append(tok);
    }
    return texts(text, code);
}

// The text of a scanner's token, "<end>" for the empty one.
static QString tokenText(const BackwardsScanner &scanner, int index)
{
    // The empty token is told by its kind before any text is asked for, so rows can look past the
    // earliest token and still get a readable entry to compare.
    if (scanner[index].kind == T_EOF_SYMBOL)
        return QStringLiteral("<end>");
    return scanner.text(index);
}

// Stores each block's lexer state as a highlighter does.
static void setBlockStates(QTextDocument *doc)
{
    // The state is carried from block to block, starting at 0 for the first. What is stored on a
    // block is the state at its end, so a reader of some block has to look at the one before it.
    SimpleLexer tokenize;
    int state = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        // Called only for the state it leaves behind; the tokens are dropped.
        tokenize(block.text(), state);
        state = tokenize.state();
        block.setUserState(state);
    }
}

class tst_Scanners : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test
    // itself but runs before its partner to fill the table, so the two names must stay in step.
    void tokenize_data();
    void tokenize();
    void stateAcrossLines_data();
    void stateAcrossLines();
    void endedJoined_data();
    void endedJoined();
    void tokenAtOffset_data();
    void tokenAtOffset();
    void tokenAtText();

    void lookBack_data();
    void lookBack();
    void continuedLines_data();
    void continuedLines();
    void textLengthBound_data();
    void textLengthBound();
    void scannerUsesPreviousBlockState();
    void previousBlockState();
    void suffix();
    void matchingBrace_data();
    void matchingBrace();
    void startOfLine_data();
    void startOfLine();

    void expression_data();
    void expression();
    void startOfFunctionCall_data();
    void startOfFunctionCall();
    void expressionScannerBounded();
};

void tst_Scanners::tokenize_data()
{
    // The order of the columns is the order of the << values in the rows below, and the names are
    // those that QFETCH uses in tokenize(). A change to one needs the same change in the others.
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("features");
    QTest::addColumn<bool>("skipComments");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("texts");

    // Shared by the rows in which the bracketed file name comes out as one token, brackets
    // included.
    const QList<int> include{T_POUND, T_IDENTIFIER, T_ANGLE_STRING_LITERAL};
    QTest::newRow("include") << "#include <vector>" << 0u << false << include
                             << QStringList{"#", "include", "<vector>"};
    QTest::newRow("include_next-blanks") << "#  include_next <a/b.h>" << 0u << false << include
                                         << QStringList{"#", "include_next", "<a/b.h>"};
    QTest::newRow("import-objc") << "#import <Foundation.h>" << ObjectiveC << false << include
                                 << QStringList{"#", "import", "<Foundation.h>"};
    // The same kind of line as the row before, but without the Objective-C flag: "import" is then
    // no include directive, and "<a>" falls apart into three tokens.
    QTest::newRow("import-plain")
        << "#import <a>" << 0u << false
        << QList<int>{T_POUND, T_IDENTIFIER, T_LESS, T_IDENTIFIER, T_GREATER}
        << QStringList{"#", "import", "<", "a", ">"};
    QTest::newRow("quoted-include") << "#include \"a.h\"" << 0u << false
                                    << QList<int>{T_POUND, T_IDENTIFIER, T_STRING_LITERAL}
                                    << QStringList{"#", "include", "\"a.h\""};
    // Only the first bracketed name after "include" is one token. The second one is read as less,
    // identifier, greater.
    QTest::newRow("second-file-name")
        << "#include <a> <b>" << 0u << false
        << QList<int>{T_POUND, T_IDENTIFIER, T_ANGLE_STRING_LITERAL, T_LESS, T_IDENTIFIER, T_GREATER}
        << QStringList{"#", "include", "<a>", "<", "b", ">"};
    QTest::newRow("define-is-no-include")
        << "#define X <a>" << 0u << false
        << QList<int>{T_POUND, T_IDENTIFIER, T_IDENTIFIER, T_LESS, T_IDENTIFIER, T_GREATER}
        << QStringList{"#", "define", "X", "<", "a", ">"};
    // The "#" has to be the first token of the line for the file name rule to apply; after "x" it
    // is an ordinary token.
    QTest::newRow("pound-not-first")
        << "x #include <a>" << 0u << false
        << QList<int>{T_IDENTIFIER, T_POUND, T_IDENTIFIER, T_LESS, T_IDENTIFIER, T_GREATER}
        << QStringList{"x", "#", "include", "<", "a", ">"};
    QTest::newRow("less-greater")
        << "a < b > c" << 0u << false
        << QList<int>{T_IDENTIFIER, T_LESS, T_IDENTIFIER, T_GREATER, T_IDENTIFIER}
        << QStringList{"a", "<", "b", ">", "c"};
    QTest::newRow("comment-kept") << "x; // note" << 0u << false
                                  << QList<int>{T_IDENTIFIER, T_SEMICOLON, T_CPP_COMMENT}
                                  << QStringList{"x", ";", "// note"};
    QTest::newRow("comment-skipped") << "x; /* a */ y" << 0u << true
                                     << QList<int>{T_IDENTIFIER, T_SEMICOLON, T_IDENTIFIER}
                                     << QStringList{"x", ";", "y"};
    // Offsets count UTF-16 units, not bytes.
    QTest::newRow("utf16-offsets")
        << QString::fromUtf8("\"\xc3\xa9\xf0\x9f\x98\x80\" + z") << 0u << false
        << QList<int>{T_STRING_LITERAL, T_PLUS, T_IDENTIFIER}
        << QStringList{QString::fromUtf8("\"\xc3\xa9\xf0\x9f\x98\x80\""), "+", "z"};
    // A NUL character in the line ends no scan.
    QTest::newRow("nul-character")
        << QString::fromLatin1("a\0b \"c\0d\"", 9) << 0u << false
        << QList<int>{T_IDENTIFIER, T_IDENTIFIER, T_STRING_LITERAL}
        << QStringList{"a", "b", QString::fromLatin1("\"c\0d\"", 5)};
    QTest::newRow("empty") << QString() << 0u << false << QList<int>() << QStringList();
}

void tst_Scanners::tokenize()
{
    QFETCH(QString, text);
    QFETCH(quint32, features);
    QFETCH(bool, skipComments);
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, texts);

    SimpleLexer tokenize;
    // The fetched variable hides the function, hence the "::". The same goes for kinds and texts
    // below.
    tokenize.setLanguageFeatures(::features(features));
    tokenize.setSkipComments(skipComments);
    const Tokens tokens = tokenize(text, 0);
    QCOMPARE(::kinds(tokens), kinds);
    QCOMPARE(::texts(text, tokens), texts);
    // The "empty" row gives no tokens, and first() on an empty list is not allowed.
    if (!tokens.isEmpty())
        QVERIFY(tokens.first().atLineStart);
    // No row leaves a comment or raw string open or ends in a backslash, so the next line would
    // start afresh.
    QCOMPARE(tokenize.state(), 0);
    QVERIFY(!tokenize.endedJoined());
}

void tst_Scanners::stateAcrossLines_data()
{
    // firstLastKind is the kind of the last token of the first line. secondCode lists what is left
    // of the second line once comments are taken out.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("firstLastKind");
    QTest::addColumn<QStringList>("secondCode");

    QTest::newRow("block-comment") << "int a; /* open" << "still */ x" << int(T_COMMENT)
                                   << QStringList{"x"};
    QTest::newRow("doxygen-comment") << "/** open" << "*/ y" << int(T_DOXY_COMMENT)
                                     << QStringList{"y"};
    QTest::newRow("raw-string") << "s = R\"(abc" << ")\" ; y" << int(T_RAW_STRING_LITERAL)
                                << QStringList{")\"", ";", "y"};
    // The first line ends in a T_COMMENT here as in the open case, so the kind alone does not tell
    // whether a comment goes on. The state does, and "b c" is read as code.
    QTest::newRow("closed-comment") << "/* a */" << "b c" << int(T_COMMENT)
                                    << QStringList{"b", "c"};
}

void tst_Scanners::stateAcrossLines()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, firstLastKind);
    QFETCH(QStringList, secondCode);

    SimpleLexer tokenize;
    const Tokens firstTokens = tokenize(first, 0);
    QVERIFY(!firstTokens.isEmpty());
    QCOMPARE(int(firstTokens.last().kind), firstLastKind);
    // Kept in a variable because the next call on the same lexer replaces its state.
    const int state = tokenize.state();

    QCOMPARE(nonCommentTexts(second, tokenize(second, state)), secondCode);
    // Highlighters keep their own data above the low byte.
    QCOMPARE(nonCommentTexts(second, tokenize(second, state | 0x1200)), secondCode);
    // The call before was given 0x1200 on top of the state. Getting 0 back shows that those upper
    // bits do not come out again.
    QCOMPARE(tokenize.state(), 0);

    // This lexer did not read the first line; the number alone is enough to carry on. As it leaves
    // comments out itself, its tokens are compared without filtering.
    SimpleLexer skipping;
    skipping.setSkipComments(true);
    QCOMPARE(texts(second, skipping(second, state)), secondCode);
}

void tst_Scanners::endedJoined_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("joined");

    QTest::newRow("directive") << "#define X \\" << true;
    QTest::newRow("line-comment") << "// note \\" << true;
    // A blank after the backslash still counts as a joined line.
    QTest::newRow("backslash-blank") << "a \\ " << true;
    QTest::newRow("plain") << "a + b" << false;
    // The text is "a\\" with its quotes. The backslashes belong to the literal and the line ends
    // in a quote, so nothing is joined.
    QTest::newRow("escape-in-string") << "\"a\\\\\"" << false;
}

void tst_Scanners::endedJoined()
{
    QFETCH(QString, text);
    QFETCH(bool, joined);

    SimpleLexer tokenize;
    tokenize(text, 0);
    QCOMPARE(tokenize.endedJoined(), joined);
    if (!joined)
        return;
    // The next line continues the previous one.
    const Tokens next = tokenize(QStringLiteral("y"), tokenize.state());
    // A single "y" gives one token in each joined row. Its atLineStart is false, whereas
    // tokenize() expects true for the first token of a line read from state 0.
    QCOMPARE(next.size(), 1);
    QVERIFY(!next.first().atLineStart);
}

void tst_Scanners::tokenAtOffset_data()
{
    // "at" is the index of the token that the offset lies in or touches, and "before" that of the
    // last token starting at or before the offset. Both are -1 when there is none.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("before");

    QTest::newRow("end-of-token") << "foo bar" << 3 << 0 << 0;
    QTest::newRow("start-of-token") << "foo bar" << 4 << 1 << 1;
    // Offset 1 is both the end of "a" and the start of "+". The token that starts there wins over
    // the one that ends there, so the answer is 1 and not 0.
    QTest::newRow("adjacent-tokens") << "a+b" << 1 << 1 << 1;
    QTest::newRow("blank-before-any") << "  foo" << 1 << -1 << -1;
    // Offset 3 lies in the blanks, beyond the end of "a" at 1 and short of "b" at 4. No token is
    // there, but "a" is still the last one to start before it.
    QTest::newRow("blank-between") << "a   b" << 3 << -1 << 0;
    QTest::newRow("past-the-end") << "a b" << 9 << -1 << 1;
    QTest::newRow("no-tokens") << "" << 0 << -1 << -1;
}

void tst_Scanners::tokenAtOffset()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, at);
    QFETCH(int, before);

    SimpleLexer tokenize;
    const Tokens tokens = tokenize(text, 0);
    QCOMPARE(SimpleLexer::tokenAt(tokens, offset), at);
    QCOMPARE(SimpleLexer::tokenBefore(tokens, offset), before);
}

void tst_Scanners::tokenAtText()
{
    // Comments are tokens here, whatever a caller skips.
    const QString text = QStringLiteral("a = 1; // note");
    // The comment runs from offset 7 to the end of the line, so 9 lies within it.
    QCOMPARE(int(SimpleLexer::tokenAt(text, 9, 0, features(0)).kind), int(T_CPP_COMMENT));
    QCOMPARE(int(SimpleLexer::tokenAt(text, 0, 0, features(0)).kind), int(T_IDENTIFIER));

    // Offset 1 is a blank that touches no token, as "a" starts at 2. The answer is then an empty
    // token with zero offsets, so callers have to look at the kind: a start of 0 alone says
    // nothing.
    const Token none = SimpleLexer::tokenAt(QStringLiteral("  a"), 1, 0, features(0));
    QCOMPARE(int(none.kind), int(T_EOF_SYMBOL));
    QCOMPARE(none.utf16Start, 0u);
    QCOMPARE(none.utf16Length, 0u);

    // The state continues a comment of an earlier line.
    SimpleLexer tokenize;
    // Only the state left by this call matters. Read from state 0, the "x" of the next line would
    // be an identifier.
    tokenize(QStringLiteral("/* open"), 0);
    const Token inComment = SimpleLexer::tokenAt(QStringLiteral("x */ y"), 0, tokenize.state(),
                                                 features(0));
    QCOMPARE(int(inComment.kind), int(T_COMMENT));
    // The features decide the keywords.
    QCOMPARE(int(SimpleLexer::tokenAt(QStringLiteral("SIGNAL"), 0, 0, features(QtKeywords)).kind),
             int(T_SIGNAL));
}

void tst_Scanners::lookBack_data()
{
    // maxBlocks counts the lines above the cursor's own line, which is read in any case.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBlocks");
    QTest::addColumn<QStringList>("tokens");

    // LA(1), LA(2), ... up to a few empty tokens past the last one.
    QTest::newRow("no-earlier-blocks") << "a\nb c|" << 0
                                       << QStringList{"c", "b", "<end>", "<end>", "<end>"};
    // The limit of 1 lets in "y z" but not "x", so the walk ends after "y".
    QTest::newRow("one-earlier-block") << "x\ny z\nb c|" << 1
                                       << QStringList{"c", "b", "z", "y", "<end>", "<end>"};
    QTest::newRow("start-of-document") << "a\nb c|" << 10
                                       << QStringList{"c", "b", "a", "<end>", "<end>"};
    // Empty lines give no tokens and are passed over; the walk goes on to "a" instead of taking
    // them for the end.
    QTest::newRow("empty-lines") << "a\n\n\nb|" << 10 << QStringList{"b", "a", "<end>"};
    // What stands after the cursor is not scanned, even on the same line.
    QTest::newRow("cursor-mid-line") << "p q| r s" << 10 << QStringList{"q", "p", "<end>"};
    QTest::newRow("empty-document") << "|" << 10 << QStringList{"<end>", "<end>"};
}

void tst_Scanners::lookBack()
{
    QFETCH(QString, text);
    QFETCH(int, maxBlocks);
    QFETCH(QStringList, tokens);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    // The scanner is const, yet looking at an index before the cursor's line brings in earlier
    // lines. Tokens of the cursor's line count from 0, earlier ones go below it: with "a\nb c|"
    // startToken() is 2, and k = 3 asks for index -1, which is "a".
    const BackwardsScanner scanner(cursor, features(0), maxBlocks);
    QStringList seen;
    for (int k = 1; k <= tokens.size(); ++k)
        seen.append(tokenText(scanner, scanner.startToken() - k));
    QCOMPARE(seen, tokens);

    // Indexes far past the limit give the empty token too.
    QCOMPARE(int(scanner.LA(scanner.startToken() + 50).kind), int(T_EOF_SYMBOL));
    QCOMPARE(int(scanner[-1000].kind), int(T_EOF_SYMBOL));
    // And so do indexes past the cursor.
    QCOMPARE(int(scanner[scanner.startToken()].kind), int(T_EOF_SYMBOL));

    // Each token's offset from startPosition() is its place in the document.
    for (int k = 1; k <= tokens.size(); ++k) {
        const Token tok = scanner.LA(k);
        // Empty tokens have no place in the document to compare, and the remaining entries of a
        // row are empty too once the first one is met.
        if (tok.kind == T_EOF_SYMBOL)
            break;
        QCOMPARE(doc.toPlainText().mid(scanner.startPosition() + int(tok.utf16Start),
                                       int(tok.utf16Length)),
                 tokens.at(k - 1));
    }
}

void tst_Scanners::continuedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBlocks");
    QTest::addColumn<int>("maxContinued");
    QTest::addColumn<QStringList>("tokens");

    // The limit is 0, but "->c" and ".b" both start with a member access, so the lines above them
    // are taken in up to "a". The line "a" does not start with one and "y" does not end with one,
    // which keeps "y" out.
    QTest::newRow("leading-member-access") << "x\ny\na\n  .b\n  ->c|" << 0 << 10
                                           << QStringList{"c", "->", "b", ".", "a", "<end>"};
    QTest::newRow("trailing-member-access") << "x\na->\nb::\nc|" << 0 << 10
                                            << QStringList{"c", "::", "b", "->", "a", "<end>"};
    // A blank line between "a" and ".b" does not break the chain.
    QTest::newRow("blank-line-in-chain") << "x\na\n\n.b|" << 0 << 10
                                         << QStringList{"b", ".", "a", "<end>"};
    // Fetching "a" is free as ".b" continues it. "q" is then the one line that maxBlocks allows,
    // and "p" is left out.
    QTest::newRow("counted-after-chain") << "p\nq\na\n.b|" << 1 << 10
                                         << QStringList{"b", ".", "a", "q", "<end>"};
    // Joined lines have a limit of their own. ".c" and ".b" use up the two, so "a" stays out
    // although ".b" continues it.
    QTest::newRow("up-to-their-limit") << "a\n.b\n.c\n.d|" << 0 << 2
                                       << QStringList{"d", ".", "c", ".", "b", ".", "<end>"};
    QTest::newRow("off-by-default") << "a\n.b|" << 0 << 0 << QStringList{"b", ".", "<end>"};
}

// Lines joined by a member access or "::" do not count against the maximum
// block count; the other lines and the document's start still end the walk.
void tst_Scanners::continuedLines()
{
    QFETCH(QString, text);
    QFETCH(int, maxBlocks);
    QFETCH(int, maxContinued);
    QFETCH(QStringList, tokens);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    BackwardsScanner scanner(cursor, features(0), maxBlocks);
    // Has to come before the first token is looked at, since looking at tokens is what fetches
    // lines.
    scanner.setMaxContinuedBlockCount(maxContinued);
    QStringList seen;
    for (int k = 1; k <= tokens.size(); ++k)
        seen.append(tokenText(scanner, scanner.startToken() - k));
    QCOMPARE(seen, tokens);
    // Once the walk has ended, nothing earlier is fetched any more.
    QCOMPARE(int(scanner.LA(scanner.startToken() + 50).kind), int(T_EOF_SYMBOL));
    // Comparing the held text before and after the far index shows that no line was added, not
    // just that the answer was empty.
    const QString held = scanner.text();
    QCOMPARE(int(scanner[-1000].kind), int(T_EOF_SYMBOL));
    QCOMPARE(scanner.text(), held);
    // Relies on each row ending in exactly one "<end>". With four entries, LA(3) is the earliest
    // real token, and at(2) is its text.
    const Token first = scanner.LA(tokens.size() - 1);
    QCOMPARE(doc.toPlainText().mid(scanner.startPosition() + int(first.utf16Start),
                                   int(first.utf16Length)),
             tokens.at(tokens.size() - 2));
}

// Earlier lines are fetched while the text held stays within the bound,
// whatever their number.
void tst_Scanners::textLengthBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QStringList>("tokens");

    QTest::newRow("within") << "aa\nbb\ncc|" << 100 << QStringList{"cc", "bb", "aa", "<end>"};
    // "cc", then "bb\n" makes five.
    QTest::newRow("up-to-the-bound") << "aaaa\nbb\ncc|" << 5
                                     << QStringList{"cc", "bb", "<end>", "<end>"};
    // Adding "bb\n" to "cc" would make five, one more than the bound of 4, so the line is left out
    // whole and not cut.
    QTest::newRow("cursor-line-alone") << "aaaa\nbb\ncc|" << 4 << QStringList{"cc", "<end>"};
    // A length of 0 switches the bound off.
    QTest::newRow("no-bound") << "aaaa\nbb\ncc|" << 0
                              << QStringList{"cc", "bb", "aaaa", "<end>"};
}

void tst_Scanners::textLengthBound()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QStringList, tokens);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    // The block limit of 100 is far above the three lines of a row, so only the text length can
    // end the walk early.
    BackwardsScanner scanner(cursor, features(0), 100);
    scanner.setMaxTextLength(maxLength);
    QStringList seen;
    for (int k = 1; k <= tokens.size(); ++k)
        seen.append(tokenText(scanner, scanner.startToken() - k));
    QCOMPARE(seen, tokens);
    // With 0 there is no bound to hold the text against.
    if (maxLength > 0)
        QVERIFY(scanner.text().size() <= maxLength);
}

void tst_Scanners::scannerUsesPreviousBlockState()
{
    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, "a /* open\nstill */ x|");
    // Done after the text is in place, as the states belong to the document's blocks.
    setBlockStates(&doc);

    const BackwardsScanner scanner(cursor, features(0), 0);
    QCOMPARE(scanner.startToken(), 1);
    QCOMPARE(scanner.text(0), QStringLiteral("x"));

    // With comments kept, the rest of the comment comes first.
    const BackwardsScanner withComments(cursor, features(0), 0, QString(), false);
    // The two tokens are the rest of the comment and "x".
    QCOMPARE(withComments.startToken(), 2);
    QCOMPARE(int(withComments[0].kind), int(T_COMMENT));
}

void tst_Scanners::previousBlockState()
{
    QTextDocument doc;
    doc.setPlainText("a\nb\nc");
    QTextBlock first = doc.firstBlock();
    const QTextBlock second = first.next();
    const QTextBlock third = second.next();
    // The state is set on the first block and read through the second, since the function is given
    // a block and answers for the one before it.
    first.setUserState(0x2a05);
    QCOMPARE(BackwardsScanner::previousBlockState(first), 0);
    // The number comes back whole, with the bits above the low byte. Those are left for the lexer
    // to disregard, as stateAcrossLines() checks.
    QCOMPARE(BackwardsScanner::previousBlockState(second), 0x2a05);
    // No state set: -1.
    QCOMPARE(BackwardsScanner::previousBlockState(third), 0);
    // An invalid block is accepted and counts as having no state, like the first block of a
    // document.
    QCOMPARE(BackwardsScanner::previousBlockState(QTextBlock()), 0);
}

void tst_Scanners::suffix()
{
    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, "f(a|b");
    // The suffix takes the place of whatever follows the cursor: "b" is dropped and ")" is added,
    // giving the four tokens f ( a ). It is scanned like real text, so LA(1) is the added ")".
    const BackwardsScanner scanner(cursor, features(0), 10, QStringLiteral(")"));
    QCOMPARE(scanner.text(), QStringLiteral("f(a)"));
    QCOMPARE(scanner.startToken(), 4);
    QCOMPARE(int(scanner.LA(1).kind), int(T_RPAREN));
    QCOMPARE(scanner.mid(1), QStringLiteral("(a)"));
}

void tst_Scanners::matchingBrace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fromMatch");

    // fromMatch: the scanner text from the answer on; empty for no match.
    QTest::newRow("nested-parens") << "f(a, (b))|" << "(a, (b))";
    // Going back, the two ")" raise the count to 2 and the single "(" lowers it to 1, so the start
    // is reached without a match.
    QTest::newRow("unbalanced") << "f(a))|" << QString();
    QTest::newRow("brackets") << "x[a[1]]|" << "[a[1]]";
    QTest::newRow("braces") << "{ {} }|" << "{ {} }";
    QTest::newRow("angles") << "map<a, vector<b> >|" << "<a, vector<b> >";
    // Only braces of the same kind as the last token are counted; the open "[" does not disturb
    // the parentheses.
    QTest::newRow("other-kinds-skipped") << "(a[)|" << "(a[)";
    QTest::newRow("earlier-lines") << "f(a,\n  b,\n  c)|" << "(a,\n  b,\n  c)";
    // The "(" lies more than ten lines up, beyond the scanner's limit, and counts as not found.
    QTest::newRow("past-the-limit") << "f(\n\n\n\n\n\n\n\n\n\n\n\n  c)|" << QString();
    // When angles are matched, a ">>" counts as two closers. The count starts at 2, falls to 1 at
    // "vector<" and to 0 at "map<", which is the match.
    QTest::newRow("angles-shift-closer") << "map<a, vector<b>>|" << "<a, vector<b>>";
    QTest::newRow("angles-three-closers") << "A<B<C<int>>>|" << "<B<C<int>>>";
    // The last ">" makes 1 and the ">>" makes 3. Three "<" bring it back to 0 at the one after
    // "A".
    QTest::newRow("angles-shift-closer-inner")
        << "x = A<B<C<int>>, D>|" << "<B<C<int>>, D>";
    // Parentheses are jumped as a whole, so the shift inside them adds no closers.
    QTest::newRow("angles-shift-in-parens") << "A<(a >> 1), b>|" << "<(a >> 1), b>";
    QTest::newRow("angles-unbalanced-shift") << "a<b>>|" << QString();
    QTest::newRow("parens-shift-inside") << "f(a >> b)|" << "(a >> b)";
}

void tst_Scanners::matchingBrace()
{
    QFETCH(QString, text);
    QFETCH(QString, fromMatch);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    const BackwardsScanner scanner(cursor, features(Cxx11), 10);
    // startToken() is one past the last token. startOfMatchingBrace() takes such an end index,
    // looks at the token before it, and gives the same index back when there is no match.
    const int end = scanner.startToken();
    const int match = scanner.startOfMatchingBrace(end);
    if (fromMatch.isEmpty()) {
        QCOMPARE(match, end);
        return;
    }
    QVERIFY(match < end);
    QCOMPARE(scanner.mid(match), fromMatch);
}

void tst_Scanners::startOfLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBlocks");
    QTest::addColumn<QString>("line");

    QTest::newRow("this-line") << "a = b +\n   c * d|" << 10 << "c * d";
    QTest::newRow("first-line") << "c * d|" << 10 << "c * d";
    // The first line ends in a backslash, so "z" does not begin a line and the walk goes on to
    // "x".
    QTest::newRow("continued-line") << "x = y + \\\n z|" << 10 << "x = y + \\\n z";
    // The line is joined as before, but the limit of 0 keeps the first one out of reach. The start
    // is then the earliest token that can be had, "z".
    QTest::newRow("continued-past-the-limit") << "x = y + \\\n z|" << 0 << "z";
}

void tst_Scanners::startOfLine()
{
    QFETCH(QString, text);
    QFETCH(int, maxBlocks);
    QFETCH(QString, line);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    // The scanner knows from the stored state of the block above that the cursor's line is a
    // continuation.
    setBlockStates(&doc);
    const BackwardsScanner scanner(cursor, features(0), maxBlocks);
    // Taken before the walk so that the comparison below can tell whether lines were added. That
    // comparison has to precede mid(start): the start may lie on an earlier line, and asking for
    // it fetches that line.
    const QString cursorLine = scanner.text();
    const int start = scanner.startOfLine(scanner.startToken());
    // The walk ran on a copy: nothing was fetched into this scanner.
    QCOMPARE(scanner.text(), cursorLine);
    QCOMPARE(scanner.mid(start), line);
}

void tst_Scanners::expression_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("features");
    QTest::addColumn<QString>("expression");

    const quint32 qt = QtKeywords;
    QTest::newRow("member-access") << "a.b->c|" << 0u << "a.b->c";
    QTest::newRow("call-then-member") << "foo(x).bar|" << 0u << "foo(x).bar";
    QTest::newRow("static-cast") << "q = static_cast<T*>(p)|" << 0u << "static_cast<T*>(p)";
    // A trailing "::" or "." belongs to the expression, so that the part typed so far can be
    // completed.
    QTest::newRow("template-scope") << "vector<int>::|" << 0u << "vector<int>::";
    QTest::newRow("template-name") << "x = vector<int>|" << 0u << "vector<int>";
    QTest::newRow("template-call") << "foo<int>(x)|" << 0u << "foo<int>(x)";
    // From C++11 on ">>" closes two template argument lists.
    const quint32 cxx11 = Cxx11;
    QTest::newRow("template-scope-spaced-closers")
        << "Traits<Box<int> >::|" << cxx11 << "Traits<Box<int> >::";
    QTest::newRow("template-scope-shift-closer")
        << "Traits<Box<int>>::|" << cxx11 << "Traits<Box<int>>::";
    // The closers arrive as ">>" and ">", three in all, and are matched by the "<" after A, B and
    // C.
    QTest::newRow("template-scope-three-closers")
        << "A<B<C<int>>>::|" << cxx11 << "A<B<C<int>>>::";
    QTest::newRow("template-scope-shift-in-parens")
        << "x = Array<int, (a >> 2)>::|" << cxx11 << "Array<int, (a >> 2)>::";
    QTest::newRow("template-name-shift-closer")
        << "x = Box<Box<int>>|" << cxx11 << "Box<Box<int>>";
    QTest::newRow("template-call-shift-closer")
        << "make<Box<int>>(x).|" << cxx11 << "make<Box<int>>(x).";
    QTest::newRow("static-cast-shift-closer")
        << "q = static_cast<Box<int>>(p)->|" << cxx11 << "static_cast<Box<int>>(p)->";
    QTest::newRow("qualified-member-shift-closer")
        << "Traits<Box<int>>::value|" << cxx11 << "Traits<Box<int>>::value";
    // The name of the call a tip is shown for: the expression before its "(".
    QTest::newRow("called-template-three-closers")
        << "x = f(a, make<A<B<int>>>|" << cxx11 << "make<A<B<int>>>";
    // No "<" matches this ">>", so it is an operator and ends the expression.
    QTest::newRow("shift-then-member") << "x = a >> b.|" << cxx11 << "b.";
    QTest::newRow("shift-then-call") << "x = a >> f(b).|" << cxx11 << "f(b).";
    // Without the C++11 flag ">>" is not taken for two closers. Nothing in front of "::" can then
    // be added to it.
    QTest::newRow("shift-before-cxx11") << "x = a<b<c>>::|" << 0u << "::";
    QTest::newRow("binary-operator") << "x + y|" << 0u << "y";
    QTest::newRow("qualified-destructor") << "A::~A|" << 0u << "A::~A";
    QTest::newRow("member-destructor") << "p->~A|" << 0u << "p->~A";
    QTest::newRow("lone-destructor") << "x = ~A|" << 0u << "~A";
    QTest::newRow("qualified-name") << "return ::std::string|" << 0u << "::std::string";
    // After SIGNAL the comma is stepped over once and the object in front of it is taken along.
    // This depends on the Qt keyword flag, which makes SIGNAL a token kind of its own.
    QTest::newRow("connect-signal") << "connect(obj, SIGNAL|" << qt << "obj, SIGNAL";
    QTest::newRow("connect-address-signal") << "connect(&obj, SIGNAL|" << qt << "&obj, SIGNAL";
    QTest::newRow("signal-no-comma") << "x = SIGNAL|" << qt << "SIGNAL";
    QTest::newRow("literal") << "f(\"abc\"|" << 0u << "\"abc\"";
    QTest::newRow("this") << "return this|" << 0u << "this";
    QTest::newRow("this-member") << "this->m|" << 0u << "this->m";
    QTest::newRow("subscript") << "x = f(a)[2]|" << 0u << "f(a)[2]";
    QTest::newRow("parenthesised") << "(a).b|" << 0u << "(a).b";
    QTest::newRow("objc-message") << "[obj message|" << ObjectiveC << "[obj message";
    // Parentheses after "}" are a call if the braces are a lambda's body. The walk then goes back
    // over body and parameters to the "[".
    QTest::newRow("lambda-called") << "x = [](int a) { return a; }(1)|" << 0u
                                   << "[](int a) { return a; }(1)";
    QTest::newRow("lambda-throw") << "[=]() mutable throw() { }()|" << 0u
                                  << "[=]() mutable throw() { }()";
    QTest::newRow("lambda-no-parameters") << "y = [&] { }()|" << 0u << "[&] { }()";
    // Here the braces and "(a)" lead back to "if" and not to a "]", so the block is left out and
    // only "(c)" remains.
    QTest::newRow("block-then-parens") << "if (a) { b; }(c)|" << 0u << "(c)";
    QTest::newRow("earlier-line") << "a.\n  b|" << 0u << "a.\n  b";
    QTest::newRow("comment-between") << "a. /* c */ b|" << 0u << "a. /* c */ b";
    // The %1 to %14 in this string are plain text. arg() is called only on the short pieces added
    // in the loop, before they are joined to it, so the markers stay as they are.
    QString chain = "QString s = tr(\"%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13 %14\")";
    for (int i = 1; i <= 14; ++i)
        chain += QString("\n        .arg(a%1)").arg(i);
    // The member access lines reach further back than ten blocks. mid(12) cuts off "QString s = ",
    // which is not part of the expression.
    QTest::newRow("chain-of-many-lines") << chain + "\n        .|" << 0u
                                         << chain.mid(12) + "\n        .";
    QString trailing = "s = tr(\"%1\").";
    for (int i = 1; i <= 14; ++i)
        trailing += QString("\n    arg(a%1).").arg(i);
    QTest::newRow("chain-ending-lines") << trailing + "\n    size|" << 0u
                                        << trailing.mid(4) + "\n    size";
    QString split = "x = tr(\"%1\")\n    .arg(f(a,\n           b))\n\n    // next\n";
    for (int i = 1; i <= 12; ++i)
        split += QString("    ->arg(a%1)\n").arg(i);
    // Mixes in what may stand between the links of a chain: an argument list over two lines, a
    // blank line and a comment line.
    QTest::newRow("chain-with-other-lines") << split + "    ->m|" << 0u
                                            << split.mid(4) + "    ->m";
    QString call = "s = QString(\n";
    for (int i = 1; i <= 12; ++i)
        call += QString("    \"line %1\"\n").arg(i);
    QTest::newRow("call-of-many-lines") << call + "    ).arg|" << 0u
                                        << call.mid(4) + "    ).arg";
    QString plain = "f(a,\n";
    for (int i = 1; i <= 11; ++i)
        plain += QString("  b%1,\n").arg(i);
    // These lines are joined by neither member access nor "::". The opening "f(" is still found
    // twelve lines up.
    QTest::newRow("unjoined-lines") << plain + "  c).x|" << 0u << plain + "  c).x";
    // Lines are fetched up to 32 KiB of text.
    QString huge = "f(a,\n";
    // Makes the text longer than the bound, so that "f(" is out of reach. The ")" then has no
    // match, and just ".x" is left.
    while (huge.size() < 40 * 1024)
        huge += QString(60, QLatin1Char('b')) + ",\n";
    QTest::newRow("unjoined-lines-bounded") << huge + "  c).x|" << 0u << ".x";
    QTest::newRow("after-operator") << "x = 1 +|" << 0u << "";
    QTest::newRow("unbalanced") << "a)|" << 0u << "";
    QTest::newRow("empty") << "|" << 0u << "";
    QTest::newRow("after-nul-character") << QString::fromLatin1("f(\0 x.y|", 9) << 0u << "x.y";
}

void tst_Scanners::expression()
{
    QFETCH(QString, text);
    QFETCH(quint32, features);
    QFETCH(QString, expression);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    ExpressionUnderCursor expressionUnderCursor(::features(features));
    QCOMPARE(expressionUnderCursor(cursor), expression);
    // The comma is jumped once per call, not once per object.
    QCOMPARE(expressionUnderCursor(cursor), expression);
}

void tst_Scanners::startOfFunctionCall_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    // The answer is the document position of the innermost "(" still open at the cursor. The "("
    // of g is closed again and is passed over, which leaves the one at 1.
    QTest::newRow("inner-call-closed") << "f(a, g(b), |" << 1;
    // Here g is still open, and its "(" at 6 is nearer than the one of f.
    QTest::newRow("inner-call-open") << "f(a, g(b|" << 6;
    QTest::newRow("earlier-line") << "int y;\nfoo(a,\n  b|" << 10;
    QString chain = "g(tr(\"%1\")";
    for (int i = 1; i <= 12; ++i)
        chain += QString("\n  .arg(a%1)").arg(i);
    QTest::newRow("argument-of-many-lines") << chain + ", |" << 1;
    QString lines = "f(a,\n";
    for (int i = 1; i <= 12; ++i)
        lines += QString("  b%1,\n").arg(i);
    QTest::newRow("after-many-arguments") << lines + "  |" << 1;
    // The "(" follows the 14 characters of "make<Box<int>>". Angle brackets play no part in this
    // search.
    QTest::newRow("template-call") << "make<Box<int>>(a, |" << 14;
    QTest::newRow("shift-in-argument") << "f(a >> b, c >|" << 1;
    QTest::newRow("no-parenthesis") << "x = 1|" << -1;
    // The second ")" has no partner, so there is no open "(" to report, and -1 is returned as for
    // a text without any.
    QTest::newRow("unbalanced") << "f(a))|" << -1;
    QTest::newRow("all-closed") << "f(a)|" << -1;
}

void tst_Scanners::startOfFunctionCall()
{
    QFETCH(QString, text);
    QFETCH(int, position);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    const ExpressionUnderCursor expressionUnderCursor(features(0));
    QCOMPARE(expressionUnderCursor.startOfFunctionCall(cursor), position);
}

// The walk back from an unbalanced ")" at the end of a large document ends
// at the scanner's bound, not at the document's start.
void tst_Scanners::expressionScannerBounded()
{
    // Eight times the 32 KiB bound, so a walk that disregarded it would be caught by the size
    // check below. The parentheses on each line are balanced and cannot match the final ")".
    QString text;
    while (text.size() < 256 * 1024)
        text += QStringLiteral("    int value = compute(a, b, c);\n");
    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text + "x)|");
    const BackwardsScanner scanner = ExpressionUnderCursor::scanner(cursor, features(0));
    QCOMPARE(scanner.startOfMatchingBrace(scanner.startToken()), scanner.startToken());
    QVERIFY(scanner.text().size() <= 32 * 1024);
    // The lower limit shows that the walk used its bound and did not stop early. A line with its
    // newline is 34 characters, so the last one that fits leaves far less than 1 KiB unused.
    QVERIFY(scanner.text().size() >= 31 * 1024);
    QCOMPARE(ExpressionUnderCursor(features(0))(cursor), QString());
}

// QTextDocument is used here without being shown, so a QCoreApplication is enough and no display
// is needed. The moc include is there because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Scanners)

#include "tst_scanners.moc"
