/*
 * Exercises a table of preprocessor macros: binding, undefining, lookup by name, hash growth,
 * clearing, and the text form of a single macro. Definitions and undefinitions are both appended
 * as records, lookup goes by the newest record for a name, and macroAt reads records in the order
 * they were added. Tests that need an Environment create their own, so no state passes from one
 * test to the next. The table-driven tests take their rows from the slot of the same name ending
 * in _data.
 */
#include <cplusplus/environment.h>
#include <cplusplus/macro.h>

#include <QtTest>

#include <vector>

using namespace CPlusPlus;

class tst_MacroEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void undefineHidesOlderRecords();
    void undefineOfUnknownName();
    void nonAsciiNamesAreFoundAgain();
    void rehashKeepsEveryName();
    void clearStartsAfresh();
    void recordsStayPutAndAreReleased();
    // Qt Test finds the rows for a slot by appending _data to its name, and runs the test once per
    // row. Renaming one of the pair without the other leaves the test without data.
    void declarationText_data();
    void declarationText();
    void builtinNames_data();
    void builtinNames();
};

// Callers pass the result to bind as a temporary, so whatever they read later through a returned
// pointer must come from the environment's own record.
static Macro objectLike(const QByteArray &name, const QByteArray &body)
{
    Macro macro;
    macro.setName(name);
    macro.setBodyText(body);
    return macro;
}

void tst_MacroEnvironment::undefineHidesOlderRecords()
{
    Environment env;
    // The current file and line are set before anything is recorded, because records take their
    // position from them; the undefinition below must report a.h and 7.
    env.currentFileName = QStringLiteral("a.h");
    env.currentLine = 7;
    env.bind(objectLike("A", "1"));
    QCOMPARE(env.lookup("A")->bodyText(), QByteArray("1"));

    const Macro *undefinition = env.undefine("A");
    QVERIFY(undefinition->isUndefinition());
    QCOMPARE(undefinition->fileName(), QStringLiteral("a.h"));
    QCOMPARE(undefinition->line(), 7u);
    QCOMPARE(env.lookup("A"), nullptr);

    const Macro *second = env.bind(objectLike("A", "2"));
    QCOMPARE(env.lookup("A"), second);
    QCOMPARE(second->bodyText(), QByteArray("2"));
    // Define, undefine and define again give three records: the undefinition hides the first one
    // from lookup but does not remove it, so index 0 still holds body 1.
    QCOMPARE(env.size(), 3);
    QCOMPARE(env.macroAt(0)->bodyText(), QByteArray("1"));
}

void tst_MacroEnvironment::undefineOfUnknownName()
{
    Environment env;
    QCOMPARE(env.lookup("B"), nullptr);
    // Undefining a name that was never bound still adds a record, so the size becomes 1 although
    // lookup finds nothing before or after.
    env.undefine("B");
    QCOMPARE(env.size(), 1);
    QCOMPARE(env.lookup("B"), nullptr);
}

void tst_MacroEnvironment::nonAsciiNamesAreFoundAgain()
{
    Environment env;
    // In UTF-8 the accented letters become bytes above 0x7f, where signed and unsigned char
    // differ. Byte 0xc3 is 195 unsigned but 195 - 256 = -61 signed.
    const QByteArray name = QStringLiteral("größe\u00e9").toUtf8();
    const Macro *bound = env.bind(objectLike(name, "1"));
    QCOMPARE(env.lookup(name), bound);
    // Bytes count as signed in the hash.
    QCOMPARE(Environment::hashCode("\xc3", 1), unsigned(-61));
    // Each step multiplies the hash so far by 31 and adds the next byte: 97 * 31 + 98 = 3105.
    QCOMPARE(Environment::hashCode("ab", 2), 97u * 31 + 98);
}

void tst_MacroEnvironment::rehashKeepsEveryName()
{
    Environment env;
    QCOMPARE(env.bucketCount(), 401);
    // Pins the growth point: 201 records (M0 to M200) still fit in 401 buckets, and the 202nd
    // doubles them to 802. By the 403rd record the count has doubled again, to 1604.
    for (int i = 0; i < 201; ++i)
        env.bind(objectLike("M" + QByteArray::number(i), QByteArray::number(i)));
    QCOMPARE(env.bucketCount(), 401);
    env.bind(objectLike("M201", "201"));
    QCOMPARE(env.bucketCount(), 802);
    for (int i = 202; i <= 402; ++i)
        env.bind(objectLike("M" + QByteArray::number(i), QByteArray::number(i)));
    QCOMPARE(env.bucketCount(), 1604);
    // Growing changes which bucket a hash falls into, so names bound before both growth steps must
    // be found again with their own bodies.
    for (int i = 0; i <= 402; ++i) {
        const Macro *macro = env.lookup("M" + QByteArray::number(i));
        QVERIFY2(macro, QByteArray::number(i).constData());
        QCOMPARE(macro->bodyText(), QByteArray::number(i));
    }
    QCOMPARE(env.lookup("M403"), nullptr);
}

void tst_MacroEnvironment::clearStartsAfresh()
{
    Environment env;
    // 300 records are enough to grow the table once, so the check after clear shows that the
    // bucket count goes back to 401 too.
    for (int i = 0; i < 300; ++i)
        env.bind(objectLike("M" + QByteArray::number(i), "x"));
    env.clear();
    QCOMPARE(env.size(), 0);
    QCOMPARE(env.bucketCount(), 401);
    QCOMPARE(env.lookup("M1"), nullptr);
    env.bind(objectLike("M1", "y"));
    QCOMPARE(env.lookup("M1")->bodyText(), QByteArray("y"));
}

// Records are held in blocks: a pointer handed out stays valid while many
// more are bound, and clear() and the destructor release every copy.
void tst_MacroEnvironment::recordsStayPutAndAreReleased()
{
    QByteArray body("shared body");
    // QByteArray shares its data by reference count, and isDetached is true only while a single
    // owner is left. Starting with one owner lets body serve as a probe for copies still held by
    // records.
    body.detach();
    {
        Environment env;
        std::vector<const Macro *> handedOut;
        for (int round = 0; round < 2; ++round) {
            handedOut.clear();
            for (int i = 0; i < 1000; ++i)
                handedOut.push_back(env.bind(objectLike("M" + QByteArray::number(i), body)));
            // Proves that the records really share the data; without this, the later isDetached
            // checks could pass for the wrong reason.
            QVERIFY(!body.isDetached());
            for (int i = 1000; i < 3000; ++i)
                env.bind(objectLike("M" + QByteArray::number(i), body));
            for (int i = 0; i < 1000; ++i) {
                QCOMPARE(env.lookup("M" + QByteArray::number(i)), handedOut[size_t(i)]);
                QCOMPARE(env.macroAt(i), handedOut[size_t(i)]);
                QCOMPARE(handedOut[size_t(i)]->name(), "M" + QByteArray::number(i));
            }
            QCOMPARE(env.size(), 3000);
            // The first round ends with clear, the second leaves its records to the destructor, so
            // both ways of releasing them are covered. The second round also shows that indexes
            // start at 0 again after clear.
            if (round == 0) {
                env.clear();
                QVERIFY(body.isDetached());
            }
        }
    }
    QVERIFY(body.isDetached());
}

void tst_MacroEnvironment::declarationText_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QList<QByteArray>>("parameters");
    QTest::addColumn<int>("flags"); // 1 undefinition, 2 function-like, 4 variadic
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("object-like") << QByteArray("X") << QList<QByteArray>() << 0
                                 << QByteArray("1 + 2") << "#define X 1 + 2";
    // Flags 6 is 2 + 4, function-like and variadic. A last parameter called __VA_ARGS__ is written
    // as a bare ellipsis, while a named one keeps its name before the dots.
    QTest::newRow("unnamed-variadic")
            << QByteArray("F") << QList<QByteArray>{"a", "b", "__VA_ARGS__"} << 6
            << QByteArray("a") << "#define F(a, b, ...) a";
    QTest::newRow("named-variadic") << QByteArray("G") << QList<QByteArray>{"args"} << 6
                                    << QByteArray() << "#define G(args...) ";
    // The function-like flag, not the parameter count, decides whether parentheses are written, so
    // H without parameters still gets them.
    QTest::newRow("no-parameters") << QByteArray("H") << QList<QByteArray>() << 2
                                   << QByteArray("h") << "#define H() h";
    // The space before the body is written even when the body is empty, which is why this text
    // ends in a blank.
    QTest::newRow("undefinition") << QByteArray("A") << QList<QByteArray>() << 1
                                  << QByteArray() << "#undef A ";
}

void tst_MacroEnvironment::declarationText()
{
    QFETCH(QByteArray, name);
    QFETCH(QList<QByteArray>, parameters);
    QFETCH(int, flags);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);

    Macro macro;
    macro.setName(name);
    for (const QByteArray &parameter : qAsConst(parameters))
        macro.addParameter(parameter);
    macro.setUndefinition(flags & 1);
    macro.setFunctionLike(flags & 2);
    macro.setVariadic(flags & 4);
    macro.setBodyText(body);
    QCOMPARE(macro.toString(), text);
}

void tst_MacroEnvironment::builtinNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("builtin");
    QTest::newRow("line") << QByteArray("__LINE__") << true;
    QTest::newRow("file") << QByteArray("__FILE__") << true;
    QTest::newRow("date") << QByteArray("__DATE__") << true;
    QTest::newRow("time") << QByteArray("__TIME__") << true;
    // A name must match in full and in case: a shortened or lower-case form does not count.
    QTest::newRow("prefix") << QByteArray("__LINE_") << false;
    QTest::newRow("lower-case") << QByteArray("__line__") << false;
    QTest::newRow("counter") << QByteArray("__COUNTER__") << false;
}

void tst_MacroEnvironment::builtinNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, builtin);
    QCOMPARE(Environment::isBuiltinName(name), builtin);
}

QTEST_GUILESS_MAIN(tst_MacroEnvironment)

#include "tst_macroenvironment.moc"
