#include <testlib/quickfixtestcase.h>

#include <QtTest>

using TestLib::QuickFixTestFile;
using TestLib::quickFixFile;
using Files = QList<QuickFixTestFile>;

Q_DECLARE_METATYPE(QuickFixTestFile)

namespace {

const QString both = QStringLiteral("Create Getter and Setter Member Functions");
const QString getter = QStringLiteral("Create Getter Member Function");
const QString setter = QStringLiteral("Create Setter Member Function");

QStringList ownOffers(const QStringList &offers)
{
    QStringList own;
    for (const QString &offer : offers) {
        if (offer == both || offer == getter || offer == setter)
            own << offer;
    }
    return own;
}

} // namespace

// Getters and setters of data members, with the declaration in the class and
// the definitions in the paired source when there is one on disk.
class tst_GetterSetter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offers_data();
    void offers();
    void perform_data();
    void perform();

private:
    TestLib::QuickFixTestCase m_case;
};

void tst_GetterSetter::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_GetterSetter::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_GetterSetter::offers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    const QStringList all = {both, getter, setter};
    QTest::newRow("plain member") << QByteArray("class A\n{\n    int m_@count;\n};\n") << all;
    QTest::newRow("const member")
            << QByteArray("class A\n{\n    const int m_@max = 1;\n};\n") << QStringList{getter};
    QTest::newRow("setter present")
            << QByteArray("class A\n{\n    void setCount(int);\n    int m_@count;\n};\n")
            << QStringList{getter};
    QTest::newRow("getter present")
            << QByteArray("class A\n{\n    int count() const;\n    int m_@count;\n};\n")
            << QStringList{setter};
    QTest::newRow("getter present, const member")
            << QByteArray("class A\n{\n    int max() const;\n    const int m_@max = 1;\n};\n")
            << QStringList();
    QTest::newRow("both present")
            << QByteArray("class A\n{\n    int count() const;\n    void setCount(int);\n"
                          "    int m_@count;\n};\n")
            << QStringList();
    QTest::newRow("member function")
            << QByteArray("class A\n{\n    int @count();\n};\n") << QStringList();
    QTest::newRow("array member")
            << QByteArray("class A\n{\n    int m_@counts[4];\n};\n") << QStringList();
    QTest::newRow("local variable")
            << QByteArray("void f()\n{\n    int @count = 0;\n}\n") << QStringList();
    QTest::newRow("behind the star") << QByteArray("class A\n{\n    int *@m_p;\n};\n") << all;
}

void tst_GetterSetter::offers()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);

    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.cpp", text)}, &error), qPrintable(error));
    QCOMPARE(ownOffers(m_case.offers()), expected);
    QCOMPARE(ownOffers(m_case.offersByPriority()), expected);
}

void tst_GetterSetter::perform_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("offer");

    const QByteArray qstring = "class QString {};\n";

    QTest::newRow("m_ prefix")
            << Files{quickFixFile("a.cpp", "class A\n{\n    int m_@count;\n};\n",
                                  "class A\n{\n    int m_count;\n    \npublic:\n"
                                  "    int count() const;\n    void setCount(int count);\n};\n\n"
                                  "int A::count() const\n{\n    return m_count;\n}\n\n"
                                  "void A::setCount(int count)\n{\n    m_count = count;\n}\n")}
            << both;
    QTest::newRow("no convention")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int @count;\n};\n",
                                  "class A\n{\npublic:\n    int count;\n    int getCount() const;\n"
                                  "    void setCount(int value);\n};\n\n"
                                  "int A::getCount() const\n{\n    return count;\n}\n\n"
                                  "void A::setCount(int value)\n{\n    count = value;\n}\n")}
            << both;
    QTest::newRow("leading underscore, by reference")
            << Files{quickFixFile("a.cpp", qstring + "class A\n{\npublic:\n    QString _@name;\n};\n",
                                  qstring + "class A\n{\npublic:\n    QString _name;\n"
                                  "    void setName(const QString &name);\n};\n\n"
                                  "void A::setName(const QString &name)\n{\n    _name = name;\n}\n")}
            << setter;
    QTest::newRow("trailing underscore")
            << Files{quickFixFile("a.cpp", qstring + "class A\n{\npublic:\n    QString name_@;\n};\n",
                                  qstring + "class A\n{\npublic:\n    QString name_;\n"
                                  "    QString name() const;\n};\n\n"
                                  "QString A::name() const\n{\n    return name_;\n}\n")}
            << getter;
    QTest::newRow("m and upper case")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int m@Value;\n};\n",
                                  "class A\n{\npublic:\n    int mValue;\n    int value() const;\n};\n\n"
                                  "int A::value() const\n{\n    return mValue;\n}\n")}
            << getter;
    QTest::newRow("m and lower case")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int m@value;\n};\n",
                                  "class A\n{\npublic:\n    int mvalue;\n    int getMvalue() const;\n};\n\n"
                                  "int A::getMvalue() const\n{\n    return mvalue;\n}\n")}
            << getter;
    QTest::newRow("existing get member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int getOther() const;\n    int m_@count;\n};\n",
                                  "class A\n{\npublic:\n    int getOther() const;\n    int m_count;\n"
                                  "    int getCount() const;\n};\n\n"
                                  "int A::getCount() const\n{\n    return m_count;\n}\n")}
            << getter;
    QTest::newRow("const member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    const int m_@max = 1;\n};\n",
                                  "class A\n{\npublic:\n    const int m_max = 1;\n    int max() const;\n};\n\n"
                                  "int A::max() const\n{\n    return m_max;\n}\n")}
            << getter;
    QTest::newRow("static member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    static int m_@total;\n};\n",
                                  "class A\n{\npublic:\n    static int m_total;\n    static int total();\n"
                                  "    static void setTotal(int total);\n};\n\n"
                                  "int A::total()\n{\n    return m_total;\n}\n\n"
                                  "void A::setTotal(int total)\n{\n    m_total = total;\n}\n")}
            << both;
    QTest::newRow("pointer behind the star")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int *@m_p;\n};\n",
                                  "class A\n{\npublic:\n    int *m_p;\n    void setP(int *p);\n};\n\n"
                                  "void A::setP(int *p)\n{\n    m_p = p;\n}\n")}
            << setter;

    QTest::newRow("header with its source")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    int m_@count;\n};\n",
                                  "class A\n{\npublic:\n    int m_count;\n    int count() const;\n"
                                  "    void setCount(int count);\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\nint A::count() const\n{\n    return m_count;\n}\n\n"
                                  "void A::setCount(int count)\n{\n    m_count = count;\n}\n", false)}
            << both;
    QTest::newRow("header without source")
            << Files{quickFixFile("b.h", "class B\n{\npublic:\n    int m_@count;\n};\n",
                                  "class B\n{\npublic:\n    int m_count;\n    int count() const;\n};\n\n"
                                  "inline int B::count() const\n{\n    return m_count;\n}\n")}
            << getter;
}

void tst_GetterSetter::perform()
{
    QFETCH(Files, files);
    QFETCH(QString, offer);

    QString error;
    QVERIFY2(m_case.check(files, offer, &error), qPrintable(error));
}

QTEST_MAIN(tst_GetterSetter)

#include "tst_gettersetter.moc"
