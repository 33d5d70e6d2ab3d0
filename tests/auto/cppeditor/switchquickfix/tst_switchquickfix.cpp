#include <testlib/quickfixtestcase.h>

#include <QtTest>

namespace {

const char completeSwitch[] = "Complete Switch Statement";

QByteArray withEnums(const QByteArray &body)
{
    return "enum Color { Red, Green, Blue };\n"
           "namespace N { enum Shape { Round, Square }; }\n"
           "struct S { enum Mode { On, Off }; Mode mode; };\n"
           "void f(Color c, N::Shape shape, S s, int i)\n"
           "{\n" + body + "}\n";
}

} // namespace

class tst_SwitchQuickFix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void completes_data();
    void completes();
    void offersNothing_data();
    void offersNothing();

private:
    TestLib::QuickFixTestCase m_case;
};

void tst_SwitchQuickFix::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_SwitchQuickFix::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_SwitchQuickFix::completes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("missing-labels-first-in-enum-order")
            << QByteArray("    @switch (c) {\n"
                          "    case Red: break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    case Red: break;\n"
                          "    }\n");
    QTest::newRow("empty-body")
            << QByteArray("    sw@itch (c) {\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Red:\n"
                          "        break;\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    }\n");
    // Both spellings resolve to the same enumerator.
    QTest::newRow("qualified-and-plain-labels-count")
            << QByteArray("    switch@ (c) {\n"
                          "    case Color::Red: break;\n"
                          "    case Blue: break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Color::Red: break;\n"
                          "    case Blue: break;\n"
                          "    }\n");
    QTest::newRow("default-and-non-name-labels")
            << QByteArray("    @switch (c) {\n"
                          "    case 1: break;\n"
                          "    case Red | Blue: break;\n"
                          "    default: break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Red:\n"
                          "        break;\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    case 1: break;\n"
                          "    case Red | Blue: break;\n"
                          "    default: break;\n"
                          "    }\n");
    QTest::newRow("nested-switch-labels-ignored")
            << QByteArray("    @switch (c) {\n"
                          "    case Red:\n"
                          "        switch (c) { case Green: case Blue: break; }\n"
                          "        break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    case Red:\n"
                          "        switch (c) { case Green: case Blue: break; }\n"
                          "        break;\n"
                          "    }\n");
    QTest::newRow("enum-in-namespace")
            << QByteArray("    @switch (shape) {\n"
                          "    case N::Round: break;\n"
                          "    }\n")
            << QByteArray("    switch (shape) {\n"
                          "    case N::Square:\n"
                          "        break;\n"
                          "    case N::Round: break;\n"
                          "    }\n");
    QTest::newRow("enum-in-class")
            << QByteArray("    @switch (s.mode) {\n"
                          "    }\n")
            << QByteArray("    switch (s.mode) {\n"
                          "    case S::On:\n"
                          "        break;\n"
                          "    case S::Off:\n"
                          "        break;\n"
                          "    }\n");
}

void tst_SwitchQuickFix::completes()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);

    const QByteArray original = withEnums(source);
    QString error;
    QVERIFY2(m_case.check({{"main.cpp", original, withEnums(expected)}},
                          QLatin1String(completeSwitch), &error),
             qPrintable(error));

    QTextDocument *document = m_case.editorWidget()->document();
    document->undo();
    QCOMPARE(document->toPlainText(), QString::fromUtf8(original).remove(QLatin1Char('@')));
}

void tst_SwitchQuickFix::offersNothing_data()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("cursor-on-condition") << QByteArray("    switch (@c) {\n    }\n");
    QTest::newRow("cursor-in-body") << QByteArray("    switch (c) {\n    case Red: @break;\n    }\n");
    QTest::newRow("all-covered")
            << QByteArray("    @switch (c) {\n    case Red: case Color::Green: case Blue: break;\n"
                          "    }\n");
    QTest::newRow("not-an-enum") << QByteArray("    @switch (i) {\n    }\n");
    QTest::newRow("body-not-compound") << QByteArray("    @switch (c)\n    case Red: break;\n");
}

void tst_SwitchQuickFix::offersNothing()
{
    QFETCH(QByteArray, source);

    QString error;
    QVERIFY2(m_case.load({{"main.cpp", withEnums(source), QByteArray()}}, &error),
             qPrintable(error));
    QVERIFY(!m_case.offers().contains(QLatin1String(completeSwitch)));
}

QTEST_MAIN(tst_SwitchQuickFix)
#include "tst_switchquickfix.moc"
