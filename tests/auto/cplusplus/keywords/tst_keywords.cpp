#include <cplusplus/keywords.h>
#include <cplusplus/lexer.h>
#include <cplusplus/token.h>

#include <QSet>
#include <QtTest>

using namespace CPlusPlus;

static LanguageFeatures features(quint32 flags)
{
    LanguageFeatures f;
    f.flags = flags;
    return f;
}

static int classify(const QByteArray &word, quint32 flags)
{
    return Lexer::classify(word.constData(), word.size(), features(flags));
}

enum : quint32 { QtMacros = 1, QtPrivateMacros = 2, QtKeywords = 4, Cxx11 = 8, AllFeatures = 0xffffffff };

// The spellings that the classifier must know, besides the kinds' own texts.
static const QList<QPair<QByteArray, int>> &otherSpellings()
{
    static const QList<QPair<QByteArray, int>> spellings = {
        {"__asm", T_ASM}, {"__asm__", T_ASM}, {"__const", T_CONST}, {"__const__", T_CONST},
        {"__inline", T_INLINE}, {"__inline__", T_INLINE}, {"__volatile", T_VOLATILE},
        {"__volatile__", T_VOLATILE}, {"__restrict", T_VOLATILE}, {"__restrict__", T_VOLATILE},
        {"__attribute", T___ATTRIBUTE__}, {"typeof", T___TYPEOF__},
        {"__typeof", T___TYPEOF__}, {"__decltype", T_DECLTYPE}, {"__alignof__", T_ALIGNOF},
        {"__alignof", T_ALIGNOF}, {"__int128", T_LONG}, {"__signed", T_SIGNED},
        {"__signed__", T_SIGNED},
        {"Q_OVERRIDE", T_Q_PROPERTY}, {"Q_SIGNALS", T_Q_SIGNALS}, {"Q_SLOTS", T_Q_SLOTS},
        {"foreach", T_Q_FOREACH},
    };
    return spellings;
}

class tst_Keywords : public QObject
{
    Q_OBJECT

private slots:
    void kindTextsAreTheirKeywords();
    void prefixesAndCaseAreIdentifiers();
    void featureGates_data();
    void featureGates();
    void operatorWords_data();
    void operatorWords();
    void objCAtKeywords();
    void parserContextWords_data();
    void parserContextWords();
};

// Every keyword kind's text is classified back to that kind, so the name
// table and the comparison trees cannot drift apart.
void tst_Keywords::kindTextsAreTheirKeywords()
{
    for (int kind = T_ALIGNAS; kind <= T_Q_GADGET; ++kind) {
        if (kind >= T_AT_CATCH && kind <= T_AT_TRY) {
            const char *text = Token::name(kind) + 1;
            QCOMPARE(Lexer::classifyObjCAtKeyword(text, int(qstrlen(text))), kind);
            continue;
        }
        QCOMPARE(classify(Token::name(kind), AllFeatures), kind);
    }
    for (const auto &spelling : otherSpellings())
        QCOMPARE(classify(spelling.first, AllFeatures), spelling.second);
}

void tst_Keywords::prefixesAndCaseAreIdentifiers()
{
    QSet<QByteArray> words;
    for (int kind = T_ALIGNAS; kind <= T_Q_GADGET; ++kind) {
        if (kind < T_AT_CATCH || kind > T_AT_TRY)
            words.insert(Token::name(kind));
    }
    for (const auto &spelling : otherSpellings())
        words.insert(spelling.first);

    for (const QByteArray &word : qAsConst(words)) {
        for (int n = 0; n < word.size(); ++n) {
            const QByteArray prefix = word.left(n);
            if (!words.contains(prefix))
                QVERIFY2(classify(prefix, AllFeatures) == T_IDENTIFIER, prefix.constData());
        }
        // Only the given length is read.
        QCOMPARE(Lexer::classify((word + "x").constData(), word.size(), features(AllFeatures)),
                 classify(word, AllFeatures));
        if (!words.contains(word + "x"))
            QCOMPARE(classify(word + "x", AllFeatures), int(T_IDENTIFIER));
        QByteArray changedCase = word;
        for (char &c : changedCase)
            c = QChar::isLower(uchar(c)) ? char(QChar::toUpper(uchar(c))) : char(QChar::toLower(uchar(c)));
        if (!words.contains(changedCase) && changedCase != word)
            QVERIFY2(classify(changedCase, AllFeatures) == T_IDENTIFIER, changedCase.constData());
    }
    QCOMPARE(Lexer::classify("int", 0, features(AllFeatures)), int(T_IDENTIFIER));
    QCOMPARE(Lexer::classify("int", -3, features(AllFeatures)), int(T_IDENTIFIER));
}

void tst_Keywords::featureGates_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("kind");

    QTest::newRow("decltype-without-c++11") << QByteArray("decltype") << quint32(QtMacros | QtKeywords) << int(T_IDENTIFIER);
    QTest::newRow("decltype-with-c++11") << QByteArray("decltype") << quint32(Cxx11) << int(T_DECLTYPE);
    QTest::newRow("__decltype-always") << QByteArray("__decltype") << quint32(0) << int(T_DECLTYPE);
    QTest::newRow("alignof-without-c++11") << QByteArray("alignof") << quint32(0) << int(T_IDENTIFIER);
    QTest::newRow("__alignof__-always") << QByteArray("__alignof__") << quint32(0) << int(T_ALIGNOF);
    QTest::newRow("nullptr-with-c++11") << QByteArray("nullptr") << quint32(Cxx11) << int(T_NULLPTR);
    QTest::newRow("char16_t-without-c++11") << QByteArray("char16_t") << quint32(0) << int(T_IDENTIFIER);
    QTest::newRow("static_assert-with-c++11") << QByteArray("static_assert") << quint32(Cxx11) << int(T_STATIC_ASSERT);
    QTest::newRow("typeof-no-features") << QByteArray("typeof") << quint32(0) << int(T_TYPEOF);
    QTest::newRow("__restrict-no-features") << QByteArray("__restrict") << quint32(0) << int(T_VOLATILE);
    QTest::newRow("restrict-is-a-name") << QByteArray("restrict") << quint32(AllFeatures) << int(T_IDENTIFIER);
    QTest::newRow("signals-qt-macros-only") << QByteArray("signals") << quint32(QtMacros) << int(T_IDENTIFIER);
    QTest::newRow("signals-qt-keywords") << QByteArray("signals") << quint32(QtKeywords) << int(T_Q_SIGNALS);
    QTest::newRow("Q_SIGNALS-qt-macros-only") << QByteArray("Q_SIGNALS") << quint32(QtMacros) << int(T_Q_SIGNALS);
    QTest::newRow("Q_SIGNALS-qt-keywords-only") << QByteArray("Q_SIGNALS") << quint32(QtKeywords) << int(T_IDENTIFIER);
    QTest::newRow("Q_OVERRIDE-qt-macros") << QByteArray("Q_OVERRIDE") << quint32(QtMacros) << int(T_Q_PROPERTY);
    QTest::newRow("Q_D-without-private") << QByteArray("Q_D") << quint32(QtMacros) << int(T_IDENTIFIER);
    QTest::newRow("Q_Q-with-private") << QByteArray("Q_Q") << quint32(QtPrivateMacros) << int(T_Q_Q);
    QTest::newRow("SLOT-qt-macros") << QByteArray("SLOT") << quint32(QtMacros) << int(T_SLOT);
    QTest::newRow("SIGNAL-qt-macros-only") << QByteArray("SIGNAL") << quint32(QtMacros) << int(T_IDENTIFIER);
    QTest::newRow("SIGNAL-qt-keywords") << QByteArray("SIGNAL") << quint32(QtKeywords) << int(T_SIGNAL);
    QTest::newRow("Q_SIGNAL-qt-macros") << QByteArray("Q_SIGNAL") << quint32(QtMacros) << int(T_Q_SIGNAL);
    QTest::newRow("Q_SLOT-qt-macros-only") << QByteArray("Q_SLOT") << quint32(QtMacros) << int(T_IDENTIFIER);
    QTest::newRow("emit-qt-keywords") << QByteArray("emit") << quint32(QtKeywords) << int(T_EMIT);
    QTest::newRow("Q_EMIT-qt-macros-only") << QByteArray("Q_EMIT") << quint32(QtMacros) << int(T_IDENTIFIER);
    QTest::newRow("foreach-qt-keywords") << QByteArray("foreach") << quint32(QtKeywords) << int(T_Q_FOREACH);
    QTest::newRow("Q_FOREACH-qt-macros") << QByteArray("Q_FOREACH") << quint32(QtMacros) << int(T_Q_FOREACH);
    QTest::newRow("Q_OBJECT-no-features") << QByteArray("Q_OBJECT") << quint32(0) << int(T_IDENTIFIER);
    QTest::newRow("objective-c-bit-not-read") << QByteArray("Q_OBJECT") << quint32(16) << int(T_IDENTIFIER);
    QTest::newRow("const") << QByteArray("const") << quint32(0) << int(T_CONST);
    QTest::newRow("const_cast") << QByteArray("const_cast") << quint32(0) << int(T_CONST_CAST);
    QTest::newRow("Const") << QByteArray("Const") << quint32(0) << int(T_IDENTIFIER);
    QTest::newRow("15-characters") << QByteArray("reinterpret_cas") << quint32(AllFeatures) << int(T_IDENTIFIER);
    QTest::newRow("17-characters") << QByteArray("reinterpret_casts") << quint32(AllFeatures) << int(T_IDENTIFIER);
    QTest::newRow("20-characters") << QByteArray("Q_DECLARE_INTERFACES") << quint32(AllFeatures) << int(T_IDENTIFIER);
}

void tst_Keywords::featureGates()
{
    QFETCH(QByteArray, word);
    QFETCH(quint32, flags);
    QFETCH(int, kind);
    QCOMPARE(classify(word, flags), kind);
}

void tst_Keywords::operatorWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("kind");

    QTest::newRow("and") << QByteArray("and") << int(T_AMPER_AMPER);
    QTest::newRow("and_eq") << QByteArray("and_eq") << int(T_AMPER_EQUAL);
    QTest::newRow("bitand") << QByteArray("bitand") << int(T_AMPER);
    QTest::newRow("bitor") << QByteArray("bitor") << int(T_PIPE);
    QTest::newRow("compl") << QByteArray("compl") << int(T_TILDE);
    QTest::newRow("not") << QByteArray("not") << int(T_EXCLAIM);
    QTest::newRow("not_eq") << QByteArray("not_eq") << int(T_EXCLAIM_EQUAL);
    QTest::newRow("or") << QByteArray("or") << int(T_PIPE_PIPE);
    QTest::newRow("or_eq") << QByteArray("or_eq") << int(T_PIPE_EQUAL);
    QTest::newRow("xor") << QByteArray("xor") << int(T_CARET);
    QTest::newRow("xor_eq") << QByteArray("xor_eq") << int(T_CARET_EQUAL);
    QTest::newRow("And") << QByteArray("And") << int(T_IDENTIFIER);
    QTest::newRow("an") << QByteArray("an") << int(T_IDENTIFIER);
    QTest::newRow("ands") << QByteArray("ands") << int(T_IDENTIFIER);
    QTest::newRow("keyword") << QByteArray("int") << int(T_IDENTIFIER);
}

void tst_Keywords::operatorWords()
{
    QFETCH(QByteArray, word);
    QFETCH(int, kind);
    QCOMPARE(Lexer::classifyOperator(word.constData(), word.size()), kind);
    // Operator words are not keywords of the main classifier.
    QCOMPARE(classify(word, AllFeatures), word == "int" ? int(T_INT) : int(T_IDENTIFIER));
}

void tst_Keywords::objCAtKeywords()
{
    QCOMPARE(Lexer::classifyObjCAtKeyword("end", 3), int(T_AT_END));
    QCOMPARE(Lexer::classifyObjCAtKeyword("not_keyword", 11), int(T_AT_NOT_KEYWORD));
    QCOMPARE(Lexer::classifyObjCAtKeyword("compatibility_alias", 19), int(T_AT_COMPATIBILITY_ALIAS));
    QCOMPARE(Lexer::classifyObjCAtKeyword("ends", 4), int(T_ERROR));
    QCOMPARE(Lexer::classifyObjCAtKeyword("End", 3), int(T_ERROR));
    QCOMPARE(Lexer::classifyObjCAtKeyword("en", 2), int(T_ERROR));
    QCOMPARE(Lexer::classifyObjCAtKeyword("end", 0), int(T_ERROR));
}

void tst_Keywords::parserContextWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("objCQualifier");
    QTest::addColumn<int>("qtAttribute");

    const QList<QByteArray> qualifiers = {"in", "out", "copy", "byref", "inout", "assign", "bycopy",
                                          "getter", "retain", "setter", "oneway", "readonly",
                                          "nonatomic", "readwrite"};
    for (int code = 0; code < qualifiers.size(); ++code)
        QTest::newRow(qualifiers.at(code)) << qualifiers.at(code) << code << int(QtPropertyNoAttribute);
    const QList<QByteArray> attributes = {"READ", "USER", "FINAL", "RESET", "WRITE", "NOTIFY", "STORED",
                                          "CONSTANT", "DESIGNABLE", "SCRIPTABLE", "REVISION", "MEMBER"};
    for (int code = 0; code < attributes.size(); ++code)
        QTest::newRow(attributes.at(code)) << attributes.at(code) << int(ObjCQualifierNone) << code + 1;
    QTest::newRow("read-lower-case") << QByteArray("read") << int(ObjCQualifierNone) << int(QtPropertyNoAttribute);
    QTest::newRow("IN-upper-case") << QByteArray("IN") << int(ObjCQualifierNone) << int(QtPropertyNoAttribute);
    QTest::newRow("empty") << QByteArray() << int(ObjCQualifierNone) << int(QtPropertyNoAttribute);
}

void tst_Keywords::parserContextWords()
{
    QFETCH(QByteArray, word);
    QFETCH(int, objCQualifier);
    QFETCH(int, qtAttribute);
    QCOMPARE(classifyObjCTypeQualifier(word.constData(), word.size()), objCQualifier);
    QCOMPARE(classifyQtPropertyAttribute(word.constData(), word.size()), qtAttribute);
    QCOMPARE(ObjCQualifierNone, 14);
    QCOMPARE(classify(word, AllFeatures), int(T_IDENTIFIER));
}

QTEST_GUILESS_MAIN(tst_Keywords)

#include "tst_keywords.moc"
