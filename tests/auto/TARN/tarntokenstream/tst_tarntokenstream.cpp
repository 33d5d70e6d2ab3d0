#include "../tarnlexertest.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using namespace TarnLexerTest;

namespace {

// A stream over a file "TARN" with the given text, logging into messages.
class Stream
{
public:
    Stream(const QByteArray &text, QStringList *messages)
    {
        QFile file(m_dir.filePath(QStringLiteral("TARN")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(text);
        file.close();
        m_stream = tn_createStackedLexer(file.fileName().toUtf8().constData(), "proj");
        if (m_stream) {
            m_stream->levels[0].lexer->logger = collectingLogger;
            m_stream->levels[0].lexer->loggerData = messages;
        }
    }
    ~Stream() { tn_freeStackedLexer(m_stream); }

    // Pushes a level over a copy of text that lives as long as the stream.
    int push(const QByteArray &text, const char *source, uint32_t origin)
    {
        m_texts.append(text);
        return tn_stackedPushText(m_stream, m_texts.last().constData(), text.size(), source,
                                  origin);
    }

    TNStackedLexer *operator->() const { return m_stream; }
    operator TNStackedLexer *() const { return m_stream; }

    // The remaining tokens up to the end of level 0, or the first invalid one.
    QString rest() const
    {
        QStringList tokens;
        for (int guard = 0; guard < 100; ++guard) {
            const TNToken t = tn_stackedNextToken(m_stream);
            tokens.append(describe(t));
            if (t.tok == Tok_Eof || t.tok == Tok_Invalid)
                break;
        }
        return tokens.join(QLatin1Char(' '));
    }

private:
    QTemporaryDir m_dir;
    QList<QByteArray> m_texts;
    TNStackedLexer *m_stream = nullptr;
};

// The chain of an argument as the parser builds it: a head copied from the
// token before the argument, then the argument's tokens.
TNTokenNode *chain(const TNToken &before, const QList<TNToken> &tokens)
{
    auto *head = static_cast<TNTokenNode *>(calloc(1, sizeof(TNTokenNode)));
    head->token = before;
    head->token.tok = Tok_Invalid;
    TNTokenNode *last = head;
    for (const TNToken &t : tokens) {
        last->next = static_cast<TNTokenNode *>(calloc(1, sizeof(TNTokenNode)));
        last = last->next;
        last->token = t;
    }
    return head;
}

// Tokens waiting in the stream's look-ahead queue.
int queuedTokens(const TNStackedLexer *s)
{
    int n = 0;
    for (const TNTokenNode *node = s->first; node && node->token.tok != Tok_Invalid; node = node->next)
        ++n;
    return n;
}

int keptStrings(const TNStackedLexer *s)
{
    int n = 0;
    for (const TNStringNode *str = s->strings; str; str = str->next)
        ++n;
    return n;
}

} // namespace

class tst_TarnTokenStream : public QObject
{
    Q_OBJECT

private slots:
    void plainFile();
    void joining_data();
    void joining();
    void macroExpansion();
    void textOfEachLevel();
    void multiLineOrigin();
    void emptyArgument();
    void partOfParameterName();
    void levelLimit();
    void identifierRunIsNotReadAhead();
    void peekFarAcrossJoins();
    void argumentTextIsMadeOnce();
    void expansionLimit();
    void pushedLevelsLogThroughLevelZero();
    void missingFile();
};

void tst_TarnTokenStream::plainFile()
{
    QStringList messages;
    Stream s("let x = 1\n  y", &messages);
    QVERIFY(s);
    // a look-ahead of none is taken as one
    QCOMPARE(describe(tn_stackedPeekToken(s, 0)), QStringLiteral("let@1:0"));
    QCOMPARE(describe(tn_stackedPeekToken(s, 3)), QStringLiteral("=@1:6"));
    QCOMPARE(s.rest(), QStringLiteral("let@1:0 ident(x)@1:4 =@1:6 integer(1)@1:8 ident(y)@2:3 "
                                      "<eof>@2:4"));
    QCOMPARE(QByteArray(tn_stackedSourceName(s)), QByteArray("proj"));
    QCOMPARE(tn_stackedLevelCount(s), 1);
    QVERIFY(messages.isEmpty());
}

void tst_TarnTokenStream::joining_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("two") << QByteArray("ab&cd x")
                         << QStringLiteral("ident(abcd)@1:0 ident(x)@1:6 <eof>@1:7") << QStringList();
    QTest::newRow("spaced") << QByteArray("ab & cd")
                            << QStringLiteral("ident(abcd)@1:0 <eof>@1:7") << QStringList();
    QTest::newRow("joined-once") << QByteArray("a&b&c")
                                 << QStringLiteral("ident(ab)@1:0 &@1:3 ident(c)@1:4 <eof>@1:5")
                                 << QStringList();
    QTest::newRow("after-identifier") << QByteArray("a b&c")
                                      << QStringLiteral("ident(a)@1:0 ident(bc)@1:2 <eof>@1:5")
                                      << QStringList();
    QTest::newRow("right-not-identifier")
        << QByteArray("x & 1") << QStringLiteral("<invalid>(x)@1:0")
        << QStringList{QStringLiteral(
               "proj:1:2: operator '&' requires an identifier on left and right side")};
    QTest::newRow("left-not-identifier") << QByteArray("1 & x")
                                         << QStringLiteral("integer(1)@1:0 &@1:2 ident(x)@1:4 <eof>@1:5")
                                         << QStringList();
}

void tst_TarnTokenStream::joining()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tokens);
    QFETCH(QStringList, messages);

    QStringList logged;
    Stream s(text, &logged);
    QVERIFY(s);
    QCOMPARE(s.rest(), tokens);
    QCOMPARE(logged, messages);
}

// What the parser does for «define m(name) { var name&_suffix = name }» called
// as «m(foo)»: the body lands on its "{", the argument on the "(" of the call.
void tst_TarnTokenStream::macroExpansion()
{
    QStringList messages;
    Stream s("m(foo) after", &messages);
    QVERIFY(s);
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("ident(m)@1:0"));
    const TNToken lpar = tn_stackedNextToken(s);
    const TNToken foo = tn_stackedNextToken(s);
    const TNToken rpar = tn_stackedNextToken(s);
    QCOMPARE(describe(rpar), QStringLiteral(")@1:5"));

    tn_stackedMarkCallSite(s);
    QCOMPARE(s.push("{ var name&_suffix = name }", "lib", TN_LOC(7, 15)), 0);
    QCOMPARE(tn_stackedBind(s, "name", chain(lpar, {foo})), 0);
    QCOMPARE(tn_stackedLevelCount(s), 2);
    QCOMPARE(QByteArray(tn_stackedSourceName(s)), QByteArray("lib"));
    QCOMPARE(describe(tn_stackedEntryToken(s, 0)), QStringLiteral(")@1:5"));

    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("{@7:15"));
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("var@7:17"));
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("ident(foo_suffix)@1:1"));
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("=@7:34"));
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("ident(foo)@1:1"));
    // the first argument level was entered after "var"; later ones keep that entry
    QCOMPARE(describe(tn_stackedEntryToken(s, 1)), QStringLiteral("var@7:17"));
    QCOMPARE(s.rest(), QStringLiteral("}@7:41 ident(after)@1:7 <eof>@1:12"));
    QCOMPARE(tn_stackedLevelCount(s), 1);
    QVERIFY(messages.isEmpty());
}

// Each pushed level is a text of its own, told apart by the number of the
// last consumed token's text; the parser keeps a macro body in one text.
void tst_TarnTokenStream::textOfEachLevel()
{
    QStringList messages;
    Stream s("( x ) y", &messages);
    QVERIFY(s);
    const TNToken lpar = tn_stackedNextToken(s);
    const TNToken x = tn_stackedNextToken(s);
    tn_stackedNextToken(s);
    QCOMPARE(tn_stackedLastText(s), 0u);
    QCOMPARE(s.push("{ p }", "lib", TN_LOC(1, 1)), 0);
    QCOMPARE(tn_stackedBind(s, "p", chain(lpar, {x})), 0);

    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("{@1:1"));
    const unsigned body = tn_stackedLastText(s);
    QVERIFY(body != 0);
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("ident(x)@1:0"));
    const unsigned argument = tn_stackedLastText(s);
    QVERIFY(argument != 0 && argument != body);
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("}@1:5"));
    QCOMPARE(tn_stackedLastText(s), body);
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("ident(y)@1:6"));
    QCOMPARE(tn_stackedLastText(s), 0u);

    // the same body pushed again is another text
    QCOMPARE(s.push("{ }", "lib", TN_LOC(1, 1)), 0);
    tn_stackedNextToken(s);
    QVERIFY(tn_stackedLastText(s) != body && tn_stackedLastText(s) != argument);
    QVERIFY(messages.isEmpty());
}

void tst_TarnTokenStream::multiLineOrigin()
{
    QStringList messages;
    Stream s("", &messages);
    QVERIFY(s);
    QCOMPARE(s.push("{\n  x }", "lib", TN_LOC(3, 5)), 0);
    QCOMPARE(s.rest(), QStringLiteral("{@3:5 ident(x)@4:3 }@4:5 <eof>@1:0"));
}

void tst_TarnTokenStream::emptyArgument()
{
    QStringList messages;
    Stream s("(", &messages);
    QVERIFY(s);
    const TNToken lpar = tn_stackedNextToken(s);
    QCOMPARE(s.push("a p b", "lib", TN_LOC(2, 0)), 0);
    QCOMPARE(tn_stackedBind(s, "p", chain(lpar, {})), 0);
    QCOMPARE(s.rest(), QStringLiteral("ident(a)@2:0 ident(b)@2:4 <eof>@1:1"));
}

// Only an identifier of the parameter's whole name expands.
void tst_TarnTokenStream::partOfParameterName()
{
    QStringList messages;
    Stream s("( x ) z", &messages);
    QVERIFY(s);
    const TNToken lpar = tn_stackedNextToken(s);
    const TNToken x = tn_stackedNextToken(s);
    tn_stackedNextToken(s);
    QCOMPARE(s.push("na name names", "lib", TN_LOC(1, 1)), 0);
    QCOMPARE(tn_stackedBind(s, "name", chain(lpar, {x})), 0);
    QCOMPARE(s.rest(),
             QStringLiteral("ident(na)@1:1 ident(x)@1:0 ident(names)@1:9 ident(z)@1:6 <eof>@1:7"));
    QVERIFY(messages.isEmpty());
}

void tst_TarnTokenStream::levelLimit()
{
    QStringList messages;
    Stream s("x", &messages);
    QVERIFY(s);
    for (int i = 1; i < TN_STACKED_LEVELS; ++i)
        QCOMPARE(s.push("y", "lib", TN_LOC(1, 1)), 0);
    QCOMPARE(tn_stackedLevelCount(s), 20);
    QVERIFY(messages.isEmpty());
    QCOMPARE(s.push("y", "deep", TN_LOC(3, 4)), -1);
    QCOMPARE(messages,
             QStringList{QStringLiteral("deep:3:4 lexer stack maximum level reached (20 levels)\n")});
    QCOMPARE(tn_stackedLevelCount(s), 20);
}

// Only the token behind an identifier decides whether it joins: a run of
// identifiers is not queued to its end (each token queued walked the queue).
void tst_TarnTokenStream::identifierRunIsNotReadAhead()
{
    QStringList messages;
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += "a ";
    text += "b&c";
    Stream s(text, &messages);
    QVERIFY(s);
    QCOMPARE(describe(tn_stackedPeekToken(s, 1)), QStringLiteral("ident(a)@1:0"));
    QCOMPARE(queuedTokens(s), 2);
    QCOMPARE(describe(tn_stackedPeekToken(s, 2)), QStringLiteral("ident(a)@1:2"));
    QCOMPARE(queuedTokens(s), 3);
    int identifiers = 0;
    TNToken t;
    while ((t = tn_stackedNextToken(s)).tok == Tok_Ident) {
        ++identifiers;
        QVERIFY2(queuedTokens(s) <= 2, qPrintable(describe(t)));
        if (identifiers == 1001)
            QCOMPARE(describe(t), QStringLiteral("ident(bc)@1:2000"));
    }
    QCOMPARE(identifiers, 1001);
    QCOMPARE(t.tok, Tok_Eof);
    QVERIFY(messages.isEmpty());
}

// A look-ahead of several tokens joins identifiers as reading one by one does.
void tst_TarnTokenStream::peekFarAcrossJoins()
{
    QStringList messages;
    Stream s("a&b c&d e", &messages);
    QVERIFY(s);
    QCOMPARE(describe(tn_stackedPeekToken(s, 3)), QStringLiteral("ident(e)@1:8"));
    QCOMPARE(describe(tn_stackedPeekToken(s, 2)), QStringLiteral("ident(cd)@1:4"));
    QCOMPARE(s.rest(), QStringLiteral("ident(ab)@1:0 ident(cd)@1:4 ident(e)@1:8 <eof>@1:9"));
    QVERIFY(messages.isEmpty());
}

// A body that uses its parameter often lexes one copy of the argument's text.
void tst_TarnTokenStream::argumentTextIsMadeOnce()
{
    QStringList messages;
    Stream s("( x y ) z", &messages);
    QVERIFY(s);
    const TNToken lpar = tn_stackedNextToken(s);
    const TNToken x = tn_stackedNextToken(s);
    const TNToken y = tn_stackedNextToken(s);
    tn_stackedNextToken(s);
    QByteArray body = "{";
    for (int i = 0; i < 100; ++i)
        body += " p";
    body += " }";
    QCOMPARE(s.push(body, "lib", TN_LOC(1, 1)), 0);
    QCOMPARE(tn_stackedBind(s, "p", chain(lpar, {x, y})), 0);
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("{@1:1"));
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("ident(x)@1:0"));
        QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("ident(y)@1:2"));
    }
    QCOMPARE(s.rest(), QStringLiteral("}@1:203 ident(z)@1:8 <eof>@1:9"));
    QCOMPARE(keptStrings(s), 1);
    QCOMPARE(s->kept, size_t(4)); // "x y "
    QVERIFY(messages.isEmpty());
}

// Arguments made of arguments grow with every level of macros; past a limit
// the token that would expand is invalid.
void tst_TarnTokenStream::expansionLimit()
{
    QStringList messages;
    Stream s("( x ) z", &messages);
    QVERIFY(s);
    const TNToken lpar = tn_stackedNextToken(s);
    const QByteArray big(1 << 20, 'a');
    TNToken word = tn_stackedNextToken(s);
    word.val = big.constData();
    word.len = unsigned(big.size());
    tn_stackedNextToken(s);
    const int copies = int(TN_MAX_EXPANSION_SIZE / size_t(big.size())) + 1;
    QCOMPARE(s.push("{ p }", "lib", TN_LOC(1, 1)), 0);
    QList<TNToken> words;
    for (int i = 0; i < copies; ++i)
        words.append(word);
    QCOMPARE(tn_stackedBind(s, "p", chain(lpar, words)), 0);
    QCOMPARE(describe(tn_stackedNextToken(s)), QStringLiteral("{@1:1"));
    const TNToken t = tn_stackedNextToken(s);
    QCOMPARE(t.tok, Tok_Invalid);
    QCOMPARE(messages, QStringList{QStringLiteral("lib:1:3: macro expansion too large (more than %1 bytes)\n")
                                       .arg(TN_MAX_EXPANSION_SIZE)});
    QCOMPARE(s->kept, size_t(0));
}

// Lexical errors inside pushed text reach the logger installed on level 0.
void tst_TarnTokenStream::pushedLevelsLogThroughLevelZero()
{
    QStringList messages;
    Stream s("x", &messages);
    QVERIFY(s);
    QCOMPARE(s.push("a \"open", "lib", TN_LOC(1, 1)), 0);
    // the look-ahead behind "a" is invalid, and an invalid token comes first
    QCOMPARE(s.rest(), QStringLiteral("<invalid>(\"open)@1:3"));
    QCOMPARE(messages, QStringList{QStringLiteral("lib:1:7 non-terminated string\n")});
}

void tst_TarnTokenStream::missingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!tn_createStackedLexer(dir.filePath(QStringLiteral("none")).toUtf8().constData(),
                                   nullptr));
    tn_freeStackedLexer(nullptr);
}

QTEST_GUILESS_MAIN(tst_TarnTokenStream)

#include "tst_tarntokenstream.moc"
