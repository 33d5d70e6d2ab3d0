#include <debugger/debuggeritem.h>

#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger;
using ProjectExplorer::Abi;

Q_DECLARE_METATYPE(Debugger::DebuggerEngineType)
Q_DECLARE_METATYPE(Debugger::AbiMatchLevel)

class tst_DebuggerItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readFromMap();
    void mapProbesOnlyWithoutVersion();
    void createId();
    void displayName_data();
    void displayName();
    void engineTypeNames();
    void equalityIgnoresProbedFields();
    void probeOutput_data();
    void probeOutput();
    void probeGivesUp();
    void probeRealGdb();
    void matchTarget_data();
    void matchTarget();

private:
    // A shell script in the temporary folder; body runs after the shebang.
    Utils::FileName writeScript(const QString &name, const QByteArray &body);

    QTemporaryDir m_dir;
};

void tst_DebuggerItem::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

Utils::FileName tst_DebuggerItem::writeScript(const QString &name, const QByteArray &body)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write("#!/bin/sh\n" + body + '\n');
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Utils::FileName::fromString(path);
}

void tst_DebuggerItem::readFromMap()
{
    const QVariantMap map{
        {"Binary", "/opt/gdb/../bin/gdb"},
        {"DisplayName", "Cross"},
        {"AutoDetected", true},
        {"AutoDetectionSource", "sdk"},
        {"Version", "8.1.0"},
        {"EngineType", int(GdbEngineType)},
        {"Abis", QStringList{"x86-windows-msvc2015-pe-64bit", "no-such-abi"}},
    };
    DebuggerItem item(map);
    QCOMPARE(item.command().toString(), QString("/opt/bin/gdb"));
    QCOMPARE(item.unexpandedDisplayName(), QString("Cross"));
    QVERIFY(item.isAutoDetected());
    QCOMPARE(item.autoDetectionSource(), QString("sdk"));
    QCOMPARE(item.version(), QString("8.1.0"));
    QCOMPARE(item.engineType(), GdbEngineType);
    QCOMPARE(item.abiNames(), QStringList{"x86-windows-msvc2015-pe-64bit"});

    // Without "Id" the id is a null text: not valid, and createId keeps it.
    QVERIFY(item.id().isValid());
    QVERIFY(item.id().toString().isNull());
    QVERIFY(!item.isValid());
    {
        TestLib::MessageLog log;
        item.createId();
        QCOMPARE(log.softAssertions(), QStringList{"!m_id.isValid()"});
    }
    QVERIFY(item.id().toString().isNull());

    // Written back and read again, every field survives.
    item.setId(QString("{id}"));
    const QVariantMap written = item.toMap();
    QCOMPARE(written.value("Binary").toString(), QString("/opt/bin/gdb"));
    QCOMPARE(written.value("Abis").toStringList(), QStringList{"x86-windows-msvc2015-pe-64bit"});
    const DebuggerItem again(written);
    QVERIFY(again == item);
    QCOMPARE(again.toMap(), written);

    // Missing keys read as false and no engine; the probe of an empty
    // command finds nothing.
    const DebuggerItem empty{QVariantMap{{"Version", "1"}}};
    QVERIFY(!empty.isAutoDetected());
    QCOMPARE(empty.engineType(), NoEngineType);
    QVERIFY(empty.abis().isEmpty());
}

void tst_DebuggerItem::mapProbesOnlyWithoutVersion()
{
    const Utils::FileName gdb = writeScript(
        "probe-gdb", "touch \"$0.ran\"\necho 'GNU gdb (GDB) 9.2'");
    const QString marker = gdb.toString() + ".ran";

    const DebuggerItem known{QVariantMap{{"Binary", gdb.toString()}, {"Version", "1.0.0"}}};
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(known.version(), QString("1.0.0"));
    QCOMPARE(known.engineType(), NoEngineType);

    const DebuggerItem probed{QVariantMap{{"Binary", gdb.toString()}, {"Version", ""}}};
    QVERIFY(QFile::exists(marker));
    QCOMPARE(probed.engineType(), GdbEngineType);
    QCOMPARE(probed.version(), QString("9.2.0"));
}

void tst_DebuggerItem::createId()
{
    DebuggerItem item;
    QVERIFY(!item.id().isValid());
    QVERIFY(!item.isValid());
    item.createId();
    const QString id = item.id().toString();
    QVERIFY2(QRegularExpression("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$")
                 .match(id).hasMatch(),
             qPrintable(id));
    QVERIFY(item.isValid());

    TestLib::MessageLog log;
    item.createId();
    QCOMPARE(log.softAssertions(), QStringList{"!m_id.isValid()"});
    QCOMPARE(item.id().toString(), id);
}

void tst_DebuggerItem::displayName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("abis");
    QTest::addColumn<QString>("expected");

    const QString typeAndVersion = "%{Debugger:Type} %{Debugger:Version}";
    QTest::newRow("type-version") << typeAndVersion << "8.1.0" << QStringList() << "GDB 8.1.0";
    QTest::newRow("no-version") << typeAndVersion << "" << QStringList()
                                << "GDB Unknown debugger version";
    QTest::newRow("abis") << "on %{Debugger:Abi}" << ""
                          << QStringList{"x86-linux-generic-elf-64bit", "arm-linux-generic-elf-32bit"}
                          << "on x86-linux-generic-elf-64bit arm-linux-generic-elf-32bit";
    QTest::newRow("no-abis") << "on %{Debugger:Abi}" << "" << QStringList()
                             << "on Unknown debugger ABI";
    QTest::newRow("braces-without-percent") << "{Debugger:Type} {x}" << "" << QStringList()
                                            << "{Debugger:Type} {x}";
}

void tst_DebuggerItem::displayName()
{
    QFETCH(QString, stored);
    QFETCH(QString, version);
    QFETCH(QStringList, abis);
    QFETCH(QString, expected);

    DebuggerItem item;
    item.setEngineType(GdbEngineType);
    item.setUnexpandedDisplayName(stored);
    item.setVersion(version);
    QList<Abi> list;
    for (const QString &abi : abis)
        list.append(Abi(abi));
    item.setAbis(list);
    QCOMPARE(item.displayName(), expected);
    QCOMPARE(item.unexpandedDisplayName(), stored);
}

void tst_DebuggerItem::engineTypeNames()
{
    const QList<QPair<DebuggerEngineType, QString>> names{
        {NoEngineType, "Not recognized"}, {GdbEngineType, "GDB"}, {CdbEngineType, "CDB"},
        {PdbEngineType, ""}, {QmlEngineType, ""}, {LldbEngineType, "LLDB"}};
    for (const auto &name : names) {
        DebuggerItem item;
        item.setEngineType(name.first);
        QCOMPARE(item.engineTypeName(), name.second);
        QCOMPARE(item.hasEngineType(), name.first != NoEngineType);
        QCOMPARE(item.validityMessage().isEmpty(), name.first != NoEngineType);
    }
    QCOMPARE(DebuggerItem().validityMessage(), QString("Could not determine debugger type"));
}

void tst_DebuggerItem::equalityIgnoresProbedFields()
{
    DebuggerItem a(QString("{a}"));
    a.setUnexpandedDisplayName("GDB");
    a.setCommand(Utils::FileName::fromString("/usr/bin/gdb"));
    DebuggerItem b = a;
    b.setVersion("13.1.0");
    b.setEngineType(GdbEngineType);
    b.setAbis({Abi::hostAbi()});
    b.setAutoDetectionSource("elsewhere");
    QVERIFY(a == b);

    const QList<std::function<void(DebuggerItem &)>> changes{
        [](DebuggerItem &i) { i.setId(QString("{b}")); },
        [](DebuggerItem &i) { i.setUnexpandedDisplayName("Other"); },
        [](DebuggerItem &i) { i.setAutoDetected(true); },
        [](DebuggerItem &i) { i.setCommand(Utils::FileName::fromString("/usr/bin/lldb")); },
    };
    for (const auto &change : changes) {
        DebuggerItem c = a;
        change(c);
        QVERIFY(a != c);
    }
}

void tst_DebuggerItem::probeOutput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<DebuggerEngineType>("engine");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("abis");

    // Each fake names the option it was given.
    const QByteArray echoOption = "echo \"lldb-$1\"";
    QTest::newRow("lldb-mi") << "lldb-mi" << echoOption << LldbEngineType << "--version\n"
                             << QStringList();
    QTest::newRow("LLDB-MI-3") << "LLDB-MI-3" << echoOption << LldbEngineType << "--version\n"
                               << QStringList();
    QTest::newRow("lldbmi2") << "lldbmi2" << echoOption << LldbEngineType << "--version\n"
                             << QStringList();
    QTest::newRow("lldbmi2x") << "lldbmi2x" << echoOption << LldbEngineType << "-version\n"
                              << QStringList();
    QTest::newRow("lldb.suffix") << "lldb.sh" << echoOption << LldbEngineType << "-version\n"
                                 << QStringList();

    QTest::newRow("lldb-version") << "lldb" << QByteArray("printf 'lldb version 3.8.0 (x)\\n'")
                                  << LldbEngineType << "3.8.0" << QStringList();
    // Its input is empty, not a pipe left open: reading it ends at once.
    QTest::newRow("lldb-reads-input")
        << "lldb" << QByteArray("cat >/dev/null\nprintf 'lldb version 3.8.0 (x)\\n'")
        << LldbEngineType << "3.8.0" << QStringList();
    QTest::newRow("lldb-dash") << "lldb" << QByteArray("printf 'lldb-350.0.21.9\\n'")
                               << LldbEngineType << "350.0.21.9\n" << QStringList();
    QTest::newRow("lldb-other") << "lldb" << QByteArray("printf 'LLDB 17'")
                                << LldbEngineType << "old" << QStringList();
    QTest::newRow("cdb") << "cdb" << QByteArray("printf 'cdb version 6.2.9200.16384\\nmore'")
                         << CdbEngineType << "6.2.9200.16384\nmore" << QStringList();
    QTest::newRow("stderr-ignored") << "cdb"
                                    << QByteArray("echo gdb >&2\nprintf 'cdb version 10.0'")
                                    << CdbEngineType << "10.0" << QStringList();
    QTest::newRow("python") << "python3" << QByteArray("printf 'Python 3.11.2\\n'")
                            << PdbEngineType << "old" << QStringList();
    QTest::newRow("unknown") << "tool" << QByteArray("printf 'Tool 1.2.3\\n'")
                             << NoEngineType << "old" << QStringList();
    QTest::newRow("silent") << "tool" << QByteArray("true") << NoEngineType << "old"
                            << QStringList();

    QTest::newRow("gdb-target")
        << "gdb"
        << QByteArray("printf 'GNU gdb (GDB) 7.8.1\\nThis GDB was configured as "
                      "\"--host=i686-pc-linux-gnu --target=arm-unknown-nto-qnx6.5.0\".\\n'")
        << GdbEngineType << "7.8.1"
        << QStringList{Abi::abiFromTargetTriple("arm-unknown-nto-qnx6.5.0").toString()};
    QTest::newRow("gdb-unclosed")
        << "gdb" << QByteArray("printf 'GNU gdb 8.3\\nThis GDB was configured as \"x86_64-linux-gnu'")
        << GdbEngineType << "8.3.0"
        << QStringList{Abi::abiFromTargetTriple("x86_64-linux-gnu").toString()};
    // A script has no ABIs of its own; the version parser finds no digits.
    QTest::newRow("gdb-after-lldb") << "lldb" << QByteArray("printf 'lldb, really gdb'")
                                    << GdbEngineType << "old" << QStringList();
}

void tst_DebuggerItem::probeOutput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, script);
    QFETCH(DebuggerEngineType, engine);
    QFETCH(QString, version);
    QFETCH(QStringList, abis);

    DebuggerItem item;
    item.setCommand(writeScript(name, script));
    item.setVersion("old");
    item.setAbis({Abi::hostAbi()});
    item.setEngineType(CdbEngineType);
    item.detectFromCommand();
    QCOMPARE(item.engineType(), engine);
    QCOMPARE(item.version(), version);
    QCOMPARE(item.abiNames(), abis);
}

void tst_DebuggerItem::probeGivesUp()
{
    const QList<Utils::FileName> commands{
        writeScript("sleeping-gdb", "echo gdb\nexec sleep 30"),
        Utils::FileName::fromString(m_dir.filePath("no-such-debugger")),
    };
    for (const Utils::FileName &command : commands) {
        DebuggerItem item;
        item.setCommand(command);
        item.setEngineType(GdbEngineType);
        item.setVersion("old");
        item.setAbis({Abi::hostAbi()});
        QElapsedTimer timer;
        timer.start();
        item.detectFromCommand(300);
        // Waiting for the sleeper would take 30 s; half of it tells the two apart on any load.
        QVERIFY2(timer.elapsed() < 15000, qPrintable(command.toString()));
        QCOMPARE(item.engineType(), NoEngineType);
        QCOMPARE(item.version(), QString("old"));
        QCOMPARE(item.abis(), QList<Abi>{Abi::hostAbi()});
    }
}

void tst_DebuggerItem::probeRealGdb()
{
    const Utils::FileName gdb = Utils::FileName::fromString("/usr/bin/gdb");
    VORTANE_REQUIRE_TOOL(QFileInfo(gdb.toString()).isExecutable(), "gdb");

    DebuggerItem item;
    item.setCommand(gdb);
    item.detectFromCommand();
    QCOMPARE(item.engineType(), GdbEngineType);
    // "GNU gdb (Debian 13.1-3) 13.1" gives "13.1.0".
    QProcess version;
    version.start(gdb.toString(), {"-version"});
    QVERIFY(version.waitForFinished(30000));
    const QString firstLine = QString::fromUtf8(version.readAllStandardOutput()).section('\n', 0, 0);
    QStringList parts = firstLine.section(' ', -1).split('.');
    while (parts.size() < 3)
        parts.append("0");
    QCOMPARE(item.version(), parts.mid(0, 3).join('.'));
    // No configuration line in its output: the ABIs are those of the binary.
    const Abi x86Linux64(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                         Abi::ElfFormat, 64);
    QVERIFY2(item.abis().contains(x86Linux64), qPrintable(item.abiNames().join(", ")));
    QCOMPARE(item.matchTarget(x86Linux64), GoodMatch);
}

void tst_DebuggerItem::matchTarget_data()
{
    QTest::addColumn<DebuggerEngineType>("engine");
    QTest::addColumn<QStringList>("debuggerAbis");
    QTest::addColumn<QString>("target");
    QTest::addColumn<AbiMatchLevel>("expected");

    const QString anything = "unknown-unknown-unknown-unknown-unknown";
    const QString win64 = "x86-windows-msvc2015-pe-64bit";
    const QString win32 = "x86-windows-msvc2015-pe-32bit";
    const QString msys64 = "x86-windows-msys-pe-64bit";
    const QString linux64 = "x86-linux-generic-elf-64bit";

    QTest::newRow("no-abis") << GdbEngineType << QStringList() << linux64 << NoMatch;
    QTest::newRow("same") << GdbEngineType << QStringList{linux64} << linux64 << GoodMatch;
    QTest::newRow("architecture") << GdbEngineType << QStringList{"arm-linux-generic-elf-64bit"}
                                  << linux64 << NoMatch;
    QTest::newRow("os") << GdbEngineType << QStringList{"x86-bsd-freebsd-elf-64bit"} << linux64
                        << NoMatch;
    QTest::newRow("format") << GdbEngineType << QStringList{"x86-linux-generic-pe-64bit"}
                            << linux64 << NoMatch;
    QTest::newRow("64-for-32") << CdbEngineType << QStringList{win64} << win32 << WeakMatch;
    QTest::newRow("32-for-64") << CdbEngineType << QStringList{win32} << win64 << NoMatch;
    QTest::newRow("msys-for-msvc") << GdbEngineType << QStringList{msys64} << win64 << NoMatch;
    QTest::newRow("msvc-for-msys") << GdbEngineType << QStringList{win64} << msys64 << NoMatch;
    QTest::newRow("gdb-wildcard-msys") << GdbEngineType << QStringList{anything} << msys64
                                       << PerfectMatch;
    QTest::newRow("gdb-wildcard-other") << GdbEngineType << QStringList{anything} << linux64
                                        << GoodMatch;
    QTest::newRow("cdb-wildcard-msys") << CdbEngineType << QStringList{anything} << msys64
                                       << GoodMatch;
    QTest::newRow("cdb-wildcard-other") << CdbEngineType << QStringList{anything} << win64
                                        << GoodMatch;
    QTest::newRow("best-of-several") << CdbEngineType << QStringList{win32, win64, linux64}
                                     << win32 << GoodMatch;
}

void tst_DebuggerItem::matchTarget()
{
    QFETCH(DebuggerEngineType, engine);
    QFETCH(QStringList, debuggerAbis);
    QFETCH(QString, target);
    QFETCH(AbiMatchLevel, expected);

    DebuggerItem item;
    item.setEngineType(engine);
    QList<Abi> abis;
    for (const QString &text : debuggerAbis)
        abis.append(Abi(text));
    item.setAbis(abis);
    QCOMPARE(item.matchTarget(Abi(target)), expected);
}

QTEST_GUILESS_MAIN(tst_DebuggerItem)

#include "tst_debuggeritem.moc"
