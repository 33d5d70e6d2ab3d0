/*
 * Checks how Utils::PortList turns a textual specification into ports, which faults it reports and
 * how copies behave. A table feeds one parse test: each row gives the input, the normalised text,
 * the ports in order and the expected warning, empty for none. Warnings are gathered in a static
 * list that a temporarily installed Qt message handler fills. Taking ports consumes the list, so
 * the text has to be compared before the ports are drained.
 */
#include <utils/portlist.h>

#include <QtTest>

using namespace Utils;

static QStringList s_warnings;

static void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Messages of other types are dropped while this handler is installed.
    if (type == QtWarningMsg)
        s_warnings << message;
}

// Drains the list through the pointer, so the caller's object is empty afterwards.
static QList<int> takeAll(PortList *list)
{
    QList<int> ports;
    while (list->hasMorePorts())
        ports << list->takeNextPort();
    return ports;
}

class tst_PortList : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void emptyListGivesZero();
    void copiesAreIndependent();
};

void tst_PortList::parse_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ports");
    QTest::addColumn<QString>("warning");

    const QString malformed("Malformed port list: ");
    const QString invalidPort = malformed + "Invalid port value.";

    QTest::newRow("empty") << "" << "" << QList<int>() << "";
    QTest::newRow("range-and-port")
        << "10000-10010,10012" << "10000-10010,10012"
        << QList<int>{10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009,
                      10010, 10012}
        << "";
    QTest::newRow("one-port-range") << "5-5" << "5" << QList<int>{5} << "";
    QTest::newRow("highest-port") << "131071" << "131071" << QList<int>{131071} << "";
    QTest::newRow("leading-zeros") << "007-0009" << "7-9" << QList<int>{7, 8, 9} << "";
    QTest::newRow("order-and-repeats-kept")
        << "3,1-2,3" << "3,1-2,3" << QList<int>{3, 1, 2, 3} << "";
    // A fault does not empty the list: the 10 parsed before the comma stays.
    QTest::newRow("trailing-comma")
        << "10," << "10" << QList<int>{10} << malformed + "Element list empty.";
    QTest::newRow("blank-before-comma")
        << "10 ,11" << "10" << QList<int>{10}
        << malformed + "Element followed by something else than a comma.";
    QTest::newRow("reversed-range")
        << "20-10" << "" << QList<int>() << malformed + "Invalid range (end < start).";
    QTest::newRow("open-range") << "10-" << "" << QList<int>() << malformed + "Empty port string.";
    // The limits are tested from both sides: 1 and 131071 parse, 0 and 131072 do not.
    QTest::newRow("zero") << "0" << "" << QList<int>() << invalidPort;
    QTest::newRow("too-high") << "131072" << "" << QList<int>() << invalidPort;
    QTest::newRow("overflowing") << "99999999999999999999" << "" << QList<int>() << invalidPort;
    // 2^32 + 5000: digits past the limit must not wrap round to a valid port.
    QTest::newRow("wrapping-to-valid") << "4294972296" << "" << QList<int>() << invalidPort;
    QTest::newRow("leading-dash") << "-5" << "" << QList<int>() << invalidPort;
    QTest::newRow("letter") << "a" << "" << QList<int>() << invalidPort;
    QTest::newRow("double-comma") << "1,,2" << "1" << QList<int>{1} << invalidPort;
    // The faulty element is dropped as a whole: 4 is a valid start, yet it appears neither in the
    // text nor among the ports.
    QTest::newRow("fault-keeps-earlier-ranges")
        << "1,2-3,4-x" << "1,2-3" << QList<int>{1, 2, 3} << invalidPort;
    QTest::newRow("non-ascii-digit")
        << QString("1,") + QChar(0x0663) << "1" << QList<int>{1} << invalidPort;
}

void tst_PortList::parse()
{
    QFETCH(QString, spec);
    QFETCH(QString, text);
    QFETCH(QList<int>, ports);
    QFETCH(QString, warning);

    s_warnings.clear();
    // The former handler is restored before the first comparison, because a failing QCOMPARE
    // returns at once and would leave this one installed for later tests.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    PortList list = PortList::parsePortList(spec);
    qInstallMessageHandler(previous);

    // Compares the whole list, so a second warning for the same fault fails too.
    QCOMPARE(s_warnings, warning.isEmpty() ? QStringList() : QStringList(warning));
    QCOMPARE(list.toText(), text);
    QCOMPARE(takeAll(&list), ports);
    QVERIFY(!list.hasMorePorts());
    QCOMPARE(list.toText(), QString());
}

void tst_PortList::emptyListGivesZero()
{
    PortList list = PortList::parsePortList("7");
    QCOMPARE(list.takeNextPort(), 7);
    // An exhausted list yields 0, which parsing refuses as a port.
    QCOMPARE(list.takeNextPort(), 0);
    QCOMPARE(PortList().takeNextPort(), 0);
}

void tst_PortList::copiesAreIndependent()
{
    const PortList original = PortList::parsePortList("1-3,9");

    PortList copy(original);
    QCOMPARE(copy.takeNextPort(), 1);

    PortList assigned;
    assigned = original;
    QCOMPARE(takeAll(&assigned), (QList<int>{1, 2, 3, 9}));

    assigned = copy;
    // Self-assignment must keep the ports. The copy has already given away 1, so 2-3,9 remain.
    copy = copy;
    QCOMPARE(copy.toText(), QString("2-3,9"));
    QCOMPARE(assigned.toText(), QString("2-3,9"));
    QCOMPARE(original.toText(), QString("1-3,9"));
}

QTEST_GUILESS_MAIN(tst_PortList)

#include "tst_portlist.moc"
