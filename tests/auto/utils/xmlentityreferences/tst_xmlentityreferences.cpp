/*
 * Checks how references to declared entities are counted in XML and how a document with too many
 * of them is refused. The count table feeds plain text to the scan, while countInDocument takes
 * encoded bytes and is held against QXmlStreamReader, which has to expand the same document
 * without an error. The check test then covers both sides of maxReferences, through the byte and
 * the text entry points, and compares the message with the one from the test library.
 */
#include <utils/xmlentityreferences.h>

#include <testlib/entityreferences.h>

#include <QTextCodec>
#include <QXmlStreamReader>
#include <QtTest>

using Utils::XmlEntityReferences;

class tst_XmlEntityReferences : public QObject
{
    Q_OBJECT

private slots:
    void count_data();
    void count();
    void countInDocument_data();
    void countInDocument();
    void check_data();
    void check();
};

void tst_XmlEntityReferences::count_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("none") << "<a>text</a>" << 0;
    QTest::newRow("predefined") << "<a x=\"&quot;&apos;\">&lt;&gt;&amp;</a>" << 0;
    QTest::newRow("character-references") << "<a>&#38;&#x26;&#x1F600;</a>" << 0;
    QTest::newRow("declared") << "<a x=\"&b;\">&c;&d;</a>" << 3;
    QTest::newRow("declared-beside-predefined") << "&lt;&e;&gt;&e;&amp;" << 2;
    // A predefined name has to match whole and in its exact case, so these three count as declared
    // ones.
    QTest::newRow("name-like-predefined") << "&ltx;&Amp;&quot1;" << 3;
    // References are counted where they are written, not as they would expand: two in the
    // declaration and one in the body make 3.
    QTest::newRow("in-entity-declaration") << "<!ENTITY b \"&a;&a;\"><a>&b;</a>" << 3;
    // Comments and CDATA sections are not skipped, though a parser expands nothing in them, so the
    // count can be higher than the number of expansions.
    QTest::newRow("in-comment") << "<!-- &a; &a; --><a/>" << 2;
    QTest::newRow("in-cdata") << "<a><![CDATA[&a;&b;]]></a>" << 2;
    QTest::newRow("unterminated") << "<a>&a &b</a>" << 0;
    // The first ampersand has no name of its own; the scan has to start again at the second one
    // and not swallow it.
    QTest::newRow("ampersand-before-reference") << "&&a;" << 1;
    QTest::newRow("empty-name") << "&;" << 0;
    QTest::newRow("ends-after-ampersand") << "<a>&" << 0;
    QTest::newRow("space-in-name") << "&a b;" << 0;
}

void tst_XmlEntityReferences::count()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(XmlEntityReferences::count(text), expected);
}

// An encoding that hides the ampersands from a bytewise look is still counted
// as the reader decodes it; the stream reader must expand the same document.
void tst_XmlEntityReferences::countInDocument_data()
{
    QTest::addColumn<QByteArray>("document");

    const QString text = QString::fromLatin1(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;&e;&lt;</a>");
    QTest::newRow("utf-8") << text.toUtf8();
    QTest::newRow("utf-16-with-mark") << QTextCodec::codecForName("UTF-16")->fromUnicode(text);
    QTest::newRow("utf-16le") << QTextCodec::codecForName("UTF-16LE")->fromUnicode(text);
    QTest::newRow("utf-16be") << QTextCodec::codecForName("UTF-16BE")->fromUnicode(text);
    QTest::newRow("utf-32le") << QTextCodec::codecForName("UTF-32LE")->fromUnicode(text);
    QTest::newRow("declared-latin-1")
        << QString(text).replace(QLatin1String("?>"), QLatin1String(" encoding='ISO-8859-1'?>"))
               .toLatin1();
}

void tst_XmlEntityReferences::countInDocument()
{
    QFETCH(QByteArray, document);
    QCOMPARE(XmlEntityReferences::countInDocument(document), 2);

    QXmlStreamReader reader(document);
    QString read;
    // The reader may hand out the text in several pieces, so they are joined. Two references to e
    // give "xx" and the predefined one gives "<", which the count of 2 leaves out.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters)
            read += reader.text();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(read, QString::fromLatin1("xx<"));
}

void tst_XmlEntityReferences::check_data()
{
    QTest::addColumn<int>("references");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("none") << 0 << true;
    QTest::newRow("at-limit") << XmlEntityReferences::maxReferences << true;
    // The limit is inclusive: exactly maxReferences passes, one more is refused.
    QTest::newRow("one-past-limit") << XmlEntityReferences::maxReferences + 1 << false;
    QTest::newRow("far-past-limit") << 20000 << false;
}

void tst_XmlEntityReferences::check()
{
    QFETCH(int, references);
    QFETCH(bool, accepted);

    // Predefined ones around them change nothing.
    const QByteArray document = TestLib::referringDocument("a", "<a>&lt;", references,
                                                           "&#38;</a>\n");
    // A "%2" in the name is the name's, not the count's place.
    for (const QString fileName : {QString("/some/dir/f.xml"), QString("/some/dir/50%2 f.xml")}) {
        // The preset text shows that an accepted document leaves the error string alone.
        QString error = QString::fromLatin1("before");
        QCOMPARE(XmlEntityReferences::check(document, fileName, &error), accepted);
        QCOMPARE(error, accepted ? QString::fromLatin1("before")
                                 : TestLib::entityReferencesRefusal(fileName));
        error = QString::fromLatin1("before");
        QCOMPARE(XmlEntityReferences::checkText(QString::fromUtf8(document), fileName, &error),
                 accepted);
        QCOMPARE(error, accepted ? QString::fromLatin1("before")
                                 : TestLib::entityReferencesRefusal(fileName));
        // The error pointer is optional, also when the document is refused.
        QCOMPARE(XmlEntityReferences::check(document, fileName, nullptr), accepted);
    }
}

QTEST_GUILESS_MAIN(tst_XmlEntityReferences)

#include "tst_xmlentityreferences.moc"
