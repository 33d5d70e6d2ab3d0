#include <core/editormanager/documentmodel.h>
#include <core/idocument.h>

#include <QApplication>
#include <QtTest>

using namespace Core;

// The document model in a user locale other than C: its order follows the
// locale's collation, and names the locale finds equal stay apart.
class tst_DocumentModelLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without a collation library that knows the locale there is nothing to test.
        if (QString("a").localeAwareCompare("B") >= 0)
            QSKIP("The English collation is not available here.");
    }
    void init() { DocumentModel::init(); }
    void cleanup() { DocumentModel::destroy(); }
    void order_data();
    void order();
};

void tst_DocumentModelLocale::order_data()
{
    // "folder/name" pairs, added in this order.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");   // in model order
    // Which of two earlier entries is renamed out of order first: "" none.
    QTest::addColumn<QString>("renamed");

    const QStringList mixed{"1/b.cpp", "2/\u00e4.cpp", "3/B.cpp", "4/a.cpp", "5/A.cpp", "6/b.cpp"};
    const QStringList mixedExpected{"a.cpp", "A.cpp", "\u00e4.cpp", "1/b.cpp", "6/b.cpp", "B.cpp"};
    QTest::newRow("case-and-accents") << mixed << mixedExpected << QString();
    QTest::newRow("case-and-accents-first-renamed") << mixed << mixedExpected << QString("first");
    QTest::newRow("case-and-accents-last-renamed") << mixed << mixedExpected << QString("last");

    // The soft hyphen is ignored by the collation: the three sort as equal
    // names (by path), but only the exact namesakes get path parts.
    const QStringList interleaved{"3/ab.cpp", "2/a\u00adb.cpp", "1/ab.cpp"};
    const QStringList interleavedExpected{"1/ab.cpp", "a\u00adb.cpp", "3/ab.cpp"};
    QTest::newRow("collation-equal-names") << interleaved << interleavedExpected << QString();
    QTest::newRow("collation-equal-names-first-renamed")
        << interleaved << interleavedExpected << QString("first");
}

void tst_DocumentModelLocale::order()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QFETCH(QString, renamed);

    int extra = 0;
    if (!renamed.isEmpty()) {
        DocumentModel::addRestoredDocument("/nowhere/y/yy.cpp", "yy.cpp", Id("Fake.Editor"));
        DocumentModel::addRestoredDocument("/nowhere/z/zz.cpp", "zz.cpp", Id("Fake.Editor"));
        // Entries keep their place on a rename, so the model is no longer sorted.
        if (renamed == "first")
            DocumentModel::entries().first()->document->setPreferredDisplayName("zzz");
        else
            DocumentModel::entries().last()->document->setPreferredDisplayName("aaa");
        extra = 2;
    }
    for (const QString &file : qAsConst(files)) {
        const QString name = file.section('/', 1);
        DocumentModel::addRestoredDocument("/nowhere/" + file, name, Id("Fake.Editor"));
    }
    QStringList names;
    for (const DocumentModel::Entry *entry : DocumentModel::entries())
        names.append(entry->displayName());
    QCOMPARE(names.size(), expected.size() + extra);
    QCOMPARE(names.mid(0, expected.size()), expected);
}

int main(int argc, char **argv)
{
    // Qt takes the collation from the environment when it first needs it.
    qunsetenv("LC_ALL");
    qputenv("LC_COLLATE", "en_US.UTF-8");
    QApplication app(argc, argv);
    tst_DocumentModelLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentmodellocale.moc"
