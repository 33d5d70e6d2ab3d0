/*
 * Checks the two directions of the documentation tag table: documentationTagKind() turns a word
 * into its number, and documentationTagText() turns a number back into the word. Hand-picked rows
 * cover the edges of the lookup, and a loop over all kinds then ties both functions together. Kind
 * 0 means that the word is no tag.
 */
#include <cpptools/documentationtags.h>

#include <QtTest>

using namespace CppTools;

class tst_DocumentationTags : public QObject
{
    Q_OBJECT

private slots:
    void kind_data();
    void kind();
    void everyTagFindsItself();
};

void tst_DocumentationTags::kind_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("kind");

    QTest::newRow("first") << "arg" << 1;
    QTest::newRow("param") << "param" << 80;
    QTest::newRow("brief") << "brief" << 92;
    QTest::newRow("digit-inside") << "qt3support" << 208;
    QTest::newRow("last") << "xml" << 213;
    QTest::newRow("one-letter") << "n" << 26;
    QTest::newRow("fifteen-letters") << "showinitializer" << 37;
    // From here on the words are near misses: the lookup is case-sensitive and takes neither a
    // beginning of a tag nor a tag with something added.
    QTest::newRow("capital-first") << "Param" << 0;
    QTest::newRow("capital-last") << "paraM" << 0;
    QTest::newRow("prefix-of-tag") << "para" << 0;
    QTest::newRow("tag-plus-letter") << "params" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("fourteen-letters") << "endsection1abc" << 0;
    QTest::newRow("sixteen-letters") << "showinitializers" << 0;
    // The text of kind 0 is itself no tag, so looking it up gives 0 as well.
    QTest::newRow("text-of-kind-0") << "identifier" << 0;
    QTest::newRow("non-latin") << QString::fromUtf8("bri\u00e9f") << 0;
}

void tst_DocumentationTags::kind()
{
    QFETCH(QString, word);
    QFETCH(int, kind);
    QCOMPARE(documentationTagKind(word.constData(), word.size()), kind);
}

void tst_DocumentationTags::everyTagFindsItself()
{
    QCOMPARE(QByteArray(documentationTagText(0)), QByteArray("identifier"));
    // Numbers just outside the range, on both sides, give an empty text.
    QCOMPARE(QByteArray(documentationTagText(DocumentationTagCount + 1)), QByteArray());
    QCOMPARE(QByteArray(documentationTagText(-1)), QByteArray());

    QMap<int, int> countByLength;
    for (int kind = 1; kind <= DocumentationTagCount; ++kind) {
        const QString text = QString::fromLatin1(documentationTagText(kind));
        QVERIFY2(!text.isEmpty(), QByteArray::number(kind));
        // The round trip also proves the texts distinct, since one text could not return two
        // kinds.
        QCOMPARE(documentationTagKind(text.constData(), text.size()), kind);
        ++countByLength[text.size()];
    }
    // The counts add up to 213, the kind of the last tag, "xml". Length 14 is missing because no
    // tag has it.
    const QMap<int, int> expected{{1, 9}, {2, 6}, {3, 17}, {4, 22}, {5, 18}, {6, 17},
                                  {7, 35}, {8, 26}, {9, 19}, {10, 12}, {11, 16}, {12, 8},
                                  {13, 5}, {15, 3}};
    QCOMPARE(countByLength, expected);
}

QTEST_GUILESS_MAIN(tst_DocumentationTags)

#include "tst_documentationtags.moc"
