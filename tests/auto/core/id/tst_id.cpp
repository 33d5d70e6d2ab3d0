/*
 * Tests how Core::Id maps names to numbers: a new name takes the next number, a known one gives
 * back its own, and ids cross process borders by name. main() either runs the Qt Test suite or,
 * started with the child argument, writes one id to a file and exits. The slots share one registry
 * for the life of the process and run in declaration order, so names from earlier slots are still
 * known later. Absolute numbers are therefore checked only in the first slot; later ones compare
 * numbers with each other.
 */
#include <core/id.h>

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace Core;

static const char writeChildArgument[] = "--write-id-child";
// The parent compares what it reads with this name, so both processes must use the same constant.
static const char streamedName[] = "Tst.Streamed.Across.Processes";

// Run as a child: intern other names first so the numbers differ from the
// parent's, then stream one id into the file.
static int writeChild(const char *fileName)
{
    // In a fresh registry the base name takes 10000000 and the fillers 10000001 to 10000025, so
    // the streamed id gets 10000026 here.
    for (int i = 0; i < 25; ++i)
        Id("Tst.Child.Filler").withSuffix(i);
    // The path comes from argv in the local 8-bit encoding; another decoding could miss a
    // directory with non-ASCII characters.
    QFile file(QString::fromLocal8Bit(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    QDataStream ds(&file);
    ds << Id(streamedName);
    // Returning closes the file and so flushes it; the parent reads only after this process has
    // ended.
    return 0;
}

// A Qt message handler is a plain function without object state, so the list is global. Catchers
// must not overlap, since a new one clears it for all.
static QStringList caughtMessages;

static void catchMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    caughtMessages.append(msg);
}

// Collects what the code under test writes to the debug log.
class MessageCatcher
{
public:
    MessageCatcher() { caughtMessages.clear(); m_old = qInstallMessageHandler(catchMessage); }
    // Puts the previous handler back even when a failed QCOMPARE leaves the test early.
    ~MessageCatcher() { qInstallMessageHandler(m_old); }
    QStringList messages() const { return caughtMessages; }

private:
    QtMessageHandler m_old;
};

// Matches the whole message but leaves directory and line number open, so moving the source or
// editing it does not break the test.
static bool isNameAssertion(const QString &msg)
{
    static const QRegularExpression re(QStringLiteral(
        "^SOFT ASSERT: \"str && \\*str\" in file .*id\\.cpp, line \\d+$"));
    return re.match(msg).hasMatch();
}

class tst_Id : public QObject
{
    Q_OBJECT

private slots:
    // Must stay first: it sees the registry before anything else was interned.
    void firstNumbers();
    void nameHash_data();
    void nameHash();
    void emptyNames_data();
    void emptyNames();
    void unknownNumbers();
    void nonAsciiNamesAreDistinct();
    void hashCollisions_data();
    void hashCollisions();
    void suffixes_data();
    void suffixes();
    void suffixAfter_data();
    void suffixAfter();
    void settingsAndVariants();
    void precedesByName();
    void streamingByName();
    void readBackInAnotherProcess();
    void concurrentInterning();
};

void tst_Id::firstNumbers()
{
    // Queued signals look the type up by name; nothing here has asked for
    // the type yet, so the registry itself must have registered it.
    QVERIFY(QMetaType::type("Core::Id") != QMetaType::UnknownType);

    // This must be the first name interned in the process. Looking a known name up again uses no
    // number, which is why the next two new names get 10000001 and 10000002.
    const Id first("TextEdit.UnusedSymbolSelection");
    QCOMPARE(first.uniqueIdentifier(), 10000000);
    QCOMPARE(Id("TextEdit.UnusedSymbolSelection"), first);
    const Id second = Id::fromName("Tst.Second");
    QCOMPARE(second.uniqueIdentifier(), 10000001);
    QCOMPARE(Id::fromString(QStringLiteral("TextEdit.UnusedSymbolSelection")), first);
    QCOMPARE(Id("Tst.Third").uniqueIdentifier(), 10000002);
    QVERIFY(first.isValid());
    QVERIFY(!Id().isValid());
    QCOMPARE(qHash(first), uint(10000000));
}

void tst_Id::nameHash_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<quint32>("hash");
    // Fits a hash that shifts four bits per byte: (97 * 16 + 98) * 16 + 99 = 26499.
    QTest::newRow("short-ascii") << QByteArray("abc") << quint32(26499);
    // Seven bytes overflow 28 bits: the plain sum is 1737075655, whose top four bits are 6.
    // Folding them back as 6 * 32 = 192 turns the low part 126462919 into 126462727 by exclusive
    // or.
    QTest::newRow("seven-bytes-fold") << QByteArray("abcdefg") << quint32(126462727);
    QTest::newRow("long") << QByteArray("TextEdit.UnusedSymbolSelection") << quint32(84844990);
    QTest::newRow("utf8-negative-bytes") << QByteArray("\xc3\xa9") << quint32(268427321);
    // The byte counts as -1, not 255, whatever the signedness of char on the platform; unsigned,
    // the hash would be just 255.
    QTest::newRow("byte-ff") << QByteArray("\xff") << quint32(268434975);
}

void tst_Id::nameHash()
{
    QFETCH(QByteArray, name);
    QFETCH(quint32, hash);
    QCOMPARE(Internal::idNameHash(name.constData(), name.size()), hash);
}

void tst_Id::emptyNames_data()
{
    // Selects the case of the switch in emptyNames(), so the two must be kept in step.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("asserts");
    QTest::newRow("fromString-empty") << 0 << true;
    QTest::newRow("fromName-empty") << 1 << true;
    QTest::newRow("c-string-null") << 2 << true;
    QTest::newRow("stream-empty") << 3 << true;
    // Settings may lack a value, so these two rows expect an invalid id without any message.
    QTest::newRow("fromSetting-empty") << 4 << false;
    QTest::newRow("fromSetting-invalid") << 5 << false;
}

void tst_Id::emptyNames()
{
    QFETCH(int, kind);
    QFETCH(bool, asserts);

    // Starts out valid, so the final check proves that the result replaced it.
    Id id("Tst.Some.Valid");
    // The row's tag makes the name new for each row. It is also the last name interned before the
    // call under test, so its number marks the end of the registry.
    const Id probe = Id("Tst.Probe.").withSuffix(QTest::currentDataTag());
    const int before = probe.uniqueIdentifier();
    {
        MessageCatcher catcher;
        switch (kind) {
        case 0: id = Id::fromString(QString()); break;
        case 1: id = Id::fromName(QByteArray()); break;
        case 2: id = Id(static_cast<const char *>(nullptr)); break;
        case 3: {
            QByteArray data;
            QDataStream out(&data, QIODevice::WriteOnly);
            // An id is streamed as its name in a QByteArray, so an empty array stands for an id
            // without a name.
            out << QByteArray();
            QDataStream in(data);
            in >> id;
            break;
        }
        case 4: id = Id::fromSetting(QString()); break;
        case 5: id = Id::fromSetting(QVariant()); break;
        }
        const QStringList messages = catcher.messages();
        if (asserts) {
            // Must come before first(), which needs a non-empty list; a failed QCOMPARE returns.
            QCOMPARE(messages.size(), 1);
            QVERIFY2(isNameAssertion(messages.first()), qPrintable(messages.first()));
        } else {
            QCOMPARE(messages, QStringList());
        }
    }
    QVERIFY(!id.isValid());
    // Nothing was registered: the next new name takes the very next number.
    QCOMPARE(probe.withSuffix(".After").uniqueIdentifier(), before + 1);
}

void tst_Id::unknownNumbers()
{
    const Id invalid;
    QCOMPARE(invalid.name(), QByteArray());
    QCOMPARE(invalid.toString(), QString());
    QCOMPARE(invalid.toSetting(), QVariant(QString()));
    // An invalid id is saved as an empty string, not as an unset QVariant.
    QCOMPARE(invalid.toSetting().type(), QVariant::String);
    // An invalid id equals no name at all, not even the empty one it reports.
    QVERIFY(!(invalid == ""));
    QVERIFY(!(invalid == static_cast<const char *>(nullptr)));

    const Id known("Tst.Known");
    QVERIFY(known == "Tst.Known");
    QVERIFY(!(known == "Tst.Know"));
    QVERIFY(!(known == static_cast<const char *>(nullptr)));
    QVERIFY(known != "Tst.Other");
}

void tst_Id::nonAsciiNamesAreDistinct()
{
    // The names differ in a single non-ASCII character; a conversion that replaced such characters
    // would merge them into one id.
    const QString a = QString::fromUtf8("Tst.\xc3\xa9");
    const QString b = QString::fromUtf8("Tst.\xc3\xa8");
    const Id ida = Id::fromString(a);
    const Id idb = Id::fromString(b);
    QVERIFY(ida != idb);
    QCOMPARE(ida.toString(), a);
    QCOMPARE(idb.name(), b.toUtf8());
    QCOMPARE(Id::fromName(a.toUtf8()), ida);
}

void tst_Id::hashCollisions_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    // The tails collide because 'A' * 16 + 'B' = 65 * 16 + 66 = 1106 and '@' * 16 + 'R' = 64 * 16
    // + 82 = 1106.
    QTest::newRow("ascii") << QByteArray("Tst.Collide.AB") << QByteArray("Tst.Collide.@R");
    // With signed bytes, -61 * 16 - 87 and -62 * 16 - 71 both give -1063.
    QTest::newRow("utf8") << QByteArray("Tst.\xc3\xa9") << QByteArray("Tst.\xc2\xb9");
}

// Equal hashes must not make two names one id.
void tst_Id::hashCollisions()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    // Guards the rows themselves: without a real collision the checks below would prove nothing.
    QCOMPARE(Internal::idNameHash(a.constData(), a.size()),
             Internal::idNameHash(b.constData(), b.size()));
    const Id ida = Id::fromName(a);
    const Id idb = Id::fromName(b);
    QVERIFY(ida != idb);
    QCOMPARE(ida.name(), a);
    QCOMPARE(idb.name(), b);
    QCOMPARE(Id(b.constData()), idb);
}

void tst_Id::suffixes_data()
{
    QTest::addColumn<Id>("id");
    QTest::addColumn<QByteArray>("expected");
    const Id base("Help.Window.");
    QTest::newRow("int") << base.withSuffix(2) << QByteArray("Help.Window.2");
    QTest::newRow("negative-int") << base.withSuffix(-1) << QByteArray("Help.Window.-1");
    QTest::newRow("c-string") << base.withSuffix("Side") << QByteArray("Help.Window.Side");
    QTest::newRow("qstring") << base.withSuffix(QString::fromUtf8("\xc3\xa9"))
                             << QByteArray("Help.Window.\xc3\xa9");
    QTest::newRow("prefix") << base.withPrefix("Tst.") << QByteArray("Tst.Help.Window.");
    // An invalid id counts as an empty name, so only the added part remains.
    QTest::newRow("invalid-suffix") << Id().withSuffix("Alone") << QByteArray("Alone");
    QTest::newRow("invalid-prefix") << Id().withPrefix("Front") << QByteArray("Front");
    QTest::newRow("invalid-int") << Id().withSuffix(7) << QByteArray("7");
    // The new name is measured up to its first NUL.
    QTest::newRow("embedded-nul") << base.withSuffix(QString::fromLatin1("A\0B", 3))
                                  << QByteArray("Help.Window.A");
}

void tst_Id::suffixes()
{
    QFETCH(Id, id);
    QFETCH(QByteArray, expected);
    QCOMPARE(id.name(), expected);
    // The derived id must be the very one that interning the full name gives.
    QCOMPARE(id, Id::fromName(expected));
}

void tst_Id::suffixAfter_data()
{
    QTest::addColumn<Id>("base");
    QTest::addColumn<QString>("expected");
    QTest::newRow("prefix") << Id("Tarn.RunConfiguration:") << QStringLiteral("Quill");
    QTest::newRow("not-a-prefix") << Id("Tarn.Deploy:") << QString();
    // The empty name of an invalid id is a prefix of every name, so the whole name is left over.
    QTest::newRow("invalid-base") << Id() << QStringLiteral("Tarn.RunConfiguration:Quill");
}

void tst_Id::suffixAfter()
{
    QFETCH(Id, base);
    QFETCH(QString, expected);
    QCOMPARE(Id("Tarn.RunConfiguration:Quill").suffixAfter(base), expected);
}

void tst_Id::settingsAndVariants()
{
    const Id id("Tst.Setting");
    const QVariant setting = id.toSetting();
    QCOMPARE(setting, QVariant(QStringLiteral("Tst.Setting")));
    QCOMPARE(Id::fromSetting(setting), id);

    const QVariant v = QVariant::fromValue(id);
    QCOMPARE(QByteArray(v.typeName()), QByteArray("Core::Id"));
    QCOMPARE(v.value<Id>(), id);
    QCOMPARE(QMetaType::type("Core::Id"), qMetaTypeId<Id>());

    QSet<Id> set{id, Id("Tst.Setting"), Id("Tst.Other")};
    QCOMPARE(set.size(), 2);
}

void tst_Id::precedesByName()
{
    const Id lower("tst.apple");
    const Id upper("TST.Banana");
    // Case is ignored: in plain byte order 'T' (84) would sort before 't' (116) and put the Banana
    // name first.
    QVERIFY(lower.precedesByName(upper));
    QVERIFY(!upper.precedesByName(lower));
    // Names that differ only in case precede each other in neither direction, as a strict ordering
    // requires.
    QVERIFY(!lower.precedesByName(Id("TST.APPLE")));
}

void tst_Id::streamingByName()
{
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out << Id("Tst.Stream");
    }
    QDataStream raw(data);
    QByteArray name;
    raw >> name;
    QCOMPARE(name, QByteArray("Tst.Stream"));

    QDataStream in(data);
    Id id;
    in >> id;
    QCOMPARE(id, Id("Tst.Stream"));
}

void tst_Id::readBackInAnotherProcess()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("id.bin"));

    QProcess child;
    // Starts this same binary again; with the program name that makes the three arguments main()
    // looks for.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(writeChildArgument), fileName});
    // Also false when the child could not be started, so the file is not read in that case.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream in(&file);
    Id id;
    in >> id;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(id.name(), QByteArray(streamedName));
    QCOMPARE(id, Id(streamedName));
}

void tst_Id::concurrentInterning()
{
    // Eight threads intern overlapping names; each name must get one number.
    QVector<QVector<int>> numbers(8);
    QList<QThread *> threads;
    for (int t = 0; t < numbers.size(); ++t) {
        // t is captured by value because the loop goes on changing it. Each thread appends to its
        // own inner vector, and the outer one must be neither resized nor copied while they run.
        threads.append(QThread::create([&numbers, t] {
            for (int i = 0; i < 2000; ++i)
                numbers[t].append(Id("Tst.Concurrent.").withSuffix(i).uniqueIdentifier());
        }));
        threads.last()->start();
    }
    for (QThread *thread : qAsConst(threads)) {
        // The results may be read only after each thread has ended.
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    for (int t = 1; t < numbers.size(); ++t)
        QCOMPARE(numbers.at(t), numbers.at(0));
    // Lookups after the race must still give the numbers the threads saw.
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(Id("Tst.Concurrent.").withSuffix(i).uniqueIdentifier(), numbers.at(0).at(i));
}

int main(int argc, char *argv[])
{
    // Comes before qExec(), which would not know the argument and would run no child code.
    if (argc == 3 && std::strcmp(argv[1], writeChildArgument) == 0)
        return writeChild(argv[2]);
    QCoreApplication app(argc, argv);
    tst_Id tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_id.moc"
