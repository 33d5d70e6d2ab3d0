/*
 * Checks that toUtf8InSlices() returns the same bytes as one QString::toUtf8() call, on short
 * texts cut in many ways and on one long text.
 */
#include <utils/utf8slices.h>

#include <QtTest>

using Utils::toUtf8InSlices;

class tst_Utf8Slices : public QObject
{
    Q_OBJECT

private slots:
    void sameBytesAsOneConversion_data();
    void sameBytesAsOneConversion();
    void longText();
};

void tst_Utf8Slices::sameBytesAsOneConversion_data()
{
    QTest::addColumn<QString>("text");

    const QChar high(0xD83D);
    const QChar low(0xDE00);
    QTest::newRow("ascii") << QString::fromLatin1("int main() { return 0; }");
    QTest::newRow("two and three bytes") << QString::fromUtf8("Grüße, 日本語 ünd ß");
    // A cut between the two halves of a pair must still give one character of four bytes.
    QTest::newRow("pairs") << QString(QString(high) + low + 'a' + high + low + high + low + 'b');
    // Halves without a partner must be replaced just as toUtf8() replaces them, also where a cut
    // falls beside them.
    QTest::newRow("lone halves") << QString(QString('a') + high + 'b' + low + low + high + high
                                            + low + 'c' + high);
    QTest::newRow("ends with a high half") << QString(QString("ab") + high + low + high);
    QTest::newRow("starts with a low half") << QString(QString(low) + high + low + "cd");
}

// Every count of slices, so that a cut falls between any two characters.
void tst_Utf8Slices::sameBytesAsOneConversion()
{
    QFETCH(QString, text);
    const QByteArray expected = text.toUtf8();
    // The last round asks for one slice more than the text has characters.
    for (int slices = 1; slices <= text.size() + 1; ++slices)
        QCOMPARE(toUtf8InSlices(text, slices, 1), expected);
}

void tst_Utf8Slices::longText()
{
    QString text;
    // The text grows to at least 5 * 1024 * 1024 UTF-16 units. Lines whose number divides by 7 end
    // in a lone low half, the others in a pair.
    for (int i = 0; text.size() < 5 << 20; ++i) {
        text += QString::fromUtf8("x = \"äöü\"; // ") + QString::number(i);
        text += i % 7 ? QString(QChar(0xD83D)) + QChar(0xDE00) : QString(QChar(0xDC00));
        text += '\n';
    }
    QCOMPARE(toUtf8InSlices(text), text.toUtf8());
    QCOMPARE(toUtf8InSlices(text, 3), text.toUtf8());
}

QTEST_GUILESS_MAIN(tst_Utf8Slices)

#include "tst_utf8slices.moc"
