/*
 * Checks two quick fixes on small sources: one adds members that a Q_PROPERTY names but its class
 * lacks, the other rewrites string-based connect() and disconnect() calls. The data functions
 * supply source text with @ as the cursor mark and the expected text without it. Connect rows hold
 * a single statement, which connectCase() puts into the same classes for input and expected
 * output; an empty expected statement there means that the fix must not be offered. The tests
 * share one test case object, set up before the first test and torn down after the last.
 */
#include <testlib/quickfixtestcase.h>

#include <QtTest>

using TestLib::QuickFixTestFile;

namespace {

// The name is the same on every call, so the lists handed to the test case hold just one such
// file. Leaving out expected suits tests that look only at the offers.
QuickFixTestFile file(const QByteArray &original, const QByteArray &expected = QByteArray())
{
    QuickFixTestFile f;
    f.name = QStringLiteral("a.cpp");
    f.original = original;
    f.expected = expected;
    return f;
}

// These texts have to match the offers exactly. A check that an offer is absent would also pass
// with an outdated text; the rows that apply the fix are what reveals the mismatch.
const QString propertyOffer = QStringLiteral("Generate Missing Q_PROPERTY Members...");
const QString connectOffer = QStringLiteral("Convert connect() to Qt 5 Style");

// Senders, receivers and a connect of each shape, around one statement.
QByteArray connectCase(const QByteArray &statement)
{
    // The rows depend on these overload sets: changed has one form and picked two, redraw is
    // overloaded in Receiver and repaint in QObject. Receiver::update(int) hides
    // QObject::update(), so &Receiver::update names a single function. Pointer has data() besides
    // its conversion to Sender, while Handle has the conversion alone.
    return "class QObject\n"
           "{\n"
           "public:\n"
           "    static bool connect(const QObject *, const char *, const QObject *, const char *);\n"
           "    bool connect(const QObject *, const char *, const char *) const;\n"
           "    static bool disconnect(const QObject *, const char *, const QObject *, const char *);\n"
           "    void update();\n"
           "    void repaint();\n"
           "    void repaint(int);\n"
           "};\n"
           "class Sender : public QObject\n"
           "{\n"
           "signals:\n"
           "    void changed(int);\n"
           "    void picked(int);\n"
           "    void picked(const char *);\n"
           "};\n"
           "class SubSender : public Sender\n"
           "{\n"
           "};\n"
           "class Pointer\n"
           "{\n"
           "public:\n"
           "    operator Sender *() const;\n"
           "    Sender *data() const;\n"
           "};\n"
           "class Handle\n"
           "{\n"
           "public:\n"
           "    operator Sender *() const;\n"
           "};\n"
           "class Receiver : public QObject\n"
           "{\n"
           "public:\n"
           "    void run(Sender *sender, SubSender *sub, Pointer pointer, Handle handle);\n"
           "public slots:\n"
           "    void update(int);\n"
           "    void redraw();\n"
           "    void redraw(int);\n"
           "};\n"
           "void Receiver::run(Sender *sender, SubSender *sub, Pointer pointer, Handle handle)\n"
           "{\n"
           "    " + statement + "\n"
           "}\n";
}

} // namespace

// Missing Q_PROPERTY members and connects rewritten to member function
// pointers.
class tst_QtQuickFixes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void propertyMembers_data();
    void propertyMembers();
    void propertyNotOffered();
    void convertConnect_data();
    void convertConnect();

private:
    TestLib::QuickFixTestCase m_case;
};

void tst_QtQuickFixes::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_QtQuickFixes::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_QtQuickFixes::propertyMembers_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("expected");

    // The new storage is named m_ plus the property name and is value-initialized by its braces.
    // The setter returns early on an equal value, so the signal is emitted only for a change.
    QTest::newRow("all four")
            << QByteArray("class A\n{\n    @Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)\n};\n")
            << QByteArray("class A\n{\n    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)\n    \n"
                          "public:\n    int value() const\n    {\n        return m_value;\n    }\n    \n"
                          "public slots:\n    void setValue(int value)\n    {\n"
                          "        if (m_value == value)\n            return;\n        \n"
                          "        m_value = value;\n        emit valueChanged(value);\n    }\n    \n"
                          "signals:\n    void valueChanged(int value);\n    \n"
                          "private:\n    int m_value{};\n};\n");
    // Existing members stay as written, so m_value gets no braces. Slot and signal go in ahead of
    // the private section that is already there.
    QTest::newRow("getter and storage exist")
            << QByteArray("class A\n{\n    @Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)\n"
                          "public:\n    int value() const;\nprivate:\n    int m_value;\n};\n")
            << QByteArray("class A\n{\n    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)\n"
                          "public:\n    int value() const;\npublic slots:\n    void setValue(int value)\n"
                          "    {\n        if (m_value == value)\n            return;\n        \n"
                          "        m_value = value;\n        emit valueChanged(value);\n    }\n    \n"
                          "signals:\n    void valueChanged(int value);\n    \n"
                          "private:\n    int m_value;\n};\n");
    // The signal is an ordinary public function here and the setter's parameter has no name, yet
    // both count as present and nothing is left to add.
    QTest::newRow("all exist")
            << QByteArray("class A\n{\n    @Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)\n"
                          "public:\n    int value() const;\n    void setValue(int);\n"
                          "    void valueChanged(int);\n    int m_value;\n};\n")
            << QByteArray();
    // The storage is m_ plus _count_, giving m__count_, and the parameter is that name without its
    // last underscore, so the two stay distinct. Without NOTIFY the setter has neither the
    // comparison nor an emit, and without READ there is no getter.
    QTest::newRow("underscores, no signal")
            << QByteArray("class A\n{\n    @Q_PROPERTY(int _count_ WRITE setCount)\n};\n")
            << QByteArray("class A\n{\n    Q_PROPERTY(int _count_ WRITE setCount)\n    \n"
                          "public slots:\n    void setCount(int m__count)\n    {\n"
                          "        m__count_ = m__count;\n    }\n    \n"
                          "private:\n    int m__count_{};\n};\n");
}

void tst_QtQuickFixes::propertyMembers()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, expected);

    QString error;
    QVERIFY2(m_case.check({file(original, expected)}, propertyOffer, &error), qPrintable(error));
}

void tst_QtQuickFixes::propertyNotOffered()
{
    QString error;
    // The property names no READ, WRITE or NOTIFY function, and its MEMBER variable is already
    // declared, so there is nothing to generate.
    QVERIFY2(m_case.load({file("class A\n{\n    @Q_PROPERTY(int x MEMBER m_x)\n    int m_x;\n};\n")},
                         &error), qPrintable(error));
    QVERIFY(!m_case.offers().contains(propertyOffer));
}

void tst_QtQuickFixes::convertConnect_data()
{
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("four arguments")
            << QByteArray("conn@ect(sender, SIGNAL(changed(int)), this, SLOT(update(int)));")
            << QByteArray("connect(sender, &Sender::changed, this, &Receiver::update);");
    // The short form has the calling object as its receiver, which the new form spells out as
    // this.
    QTest::newRow("three arguments")
            << QByteArray("conn@ect(sender, SIGNAL(changed(int)), SLOT(update(int)));")
            << QByteArray("connect(sender, &Sender::changed, this, &Receiver::update);");
    QTest::newRow("qualified disconnect, cursor inside")
            << QByteArray("QObject::disconnect(sender, SIGNAL(chan@ged(int)), this, SLOT(update(int)));")
            << QByteArray("QObject::disconnect(sender, &Sender::changed, this, &Receiver::update);");
    // The pointer names Sender, the class that declares the signal, and not SubSender, the type of
    // the argument.
    QTest::newRow("inherited signal")
            << QByteArray("conn@ect(sub, SIGNAL(changed(int)), this, SLOT(update(int)));")
            << QByteArray("connect(sub, &Sender::changed, this, &Receiver::update);");
    QTest::newRow("smart pointer")
            << QByteArray("conn@ect(pointer, SIGNAL(changed(int)), this, SLOT(update(int)));")
            << QByteArray("connect(pointer.data(), &Sender::changed, this, &Receiver::update);");
    // The parentheses are needed because member access binds tighter than the unary operators:
    // *&pointer.data() would call data() on pointer first.
    QTest::newRow("smart pointer behind an operator")
            << QByteArray("conn@ect(*&pointer, SIGNAL(changed(int)), this, SLOT(update(int)));")
            << QByteArray("connect((*&pointer).data(), &Sender::changed, this, &Receiver::update);");
    QTest::newRow("smart pointer without accessor")
            << QByteArray("conn@ect(handle, SIGNAL(changed(int)), this, SLOT(update(int)));")
            << QByteArray();
    // In the short form the receiver is the object before the arrow, here sender, so filling in
    // this as above would connect to a different object.
    QTest::newRow("through an object")
            << QByteArray("sender->conn@ect(sender, SIGNAL(changed(int)), SLOT(update(int)));")
            << QByteArray();
    QTest::newRow("misspelled signal")
            << QByteArray("conn@ect(sender, SIGNAL(chanegd(int)), this, SLOT(update(int)));")
            << QByteArray();
    // The pointer to an overloaded member does not say which one it is.
    QTest::newRow("overloaded signal")
            << QByteArray("conn@ect(sender, SIGNAL(picked(int)), this, SLOT(update(int)));")
            << QByteArray();
    QTest::newRow("overloaded slot")
            << QByteArray("conn@ect(sender, SIGNAL(changed(int)), this, SLOT(redraw(int)));")
            << QByteArray();
    // Receiver does not redeclare repaint, so the overloads that rule out the fix are found in the
    // base class.
    QTest::newRow("overloaded inherited slot")
            << QByteArray("conn@ect(sender, SIGNAL(changed(int)), SLOT(repaint(int)));")
            << QByteArray();
    QTest::newRow("already pointers")
            << QByteArray("conn@ect(sender, &Sender::changed, this, &Receiver::update);")
            << QByteArray();
}

void tst_QtQuickFixes::convertConnect()
{
    QFETCH(QByteArray, statement);
    QFETCH(QByteArray, expected);

    QString error;
    // connectCase() returns the surrounding classes even for an empty statement, so the check
    // below has to look at expected itself.
    QVERIFY2(m_case.load({file(connectCase(statement), connectCase(expected))}, &error),
             qPrintable(error));
    if (expected.isEmpty()) {
        QVERIFY(!m_case.offers().contains(connectOffer));
        return;
    }
    // The order is fixed: the fix is applied to the loaded source, and only then can the result be
    // compared.
    QVERIFY2(m_case.perform(connectOffer, &error), qPrintable(error));
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

QTEST_MAIN(tst_QtQuickFixes)

#include "tst_qtquickfixes.moc"
