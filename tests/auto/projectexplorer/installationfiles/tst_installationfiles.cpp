/*
 * Checks the tool chains and kits files that a cmake script writes for an installation, by having
 * the program's managers load them. installFrom() copies a pair of files to the installation's
 * place in a temporary directory, start() brings up a KitEnvironment there and loads chains and
 * kits, and the tests compare ToolChainManager and KitManager with the raw stored values. Other
 * tests run the script through runScript(), to compare ids between runs or its ABI list with the
 * program's. Files must be in place before start(), and init() and cleanup() give each test its
 * own directory.
 */
#include <testlib/kitenvironment.h>
#include <testlib/requiretool.h>

#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <utils/environment.h>
#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Where the configured tree keeps the files the program reads.
const QString generatedFolder = QStringLiteral(INSTALLATION_FILES_FOLDER);

// Gives an empty map when the file cannot be loaded, so a missing file looks like one without
// entries. Where the difference matters, callers ask for a count with -1 as the default.
QVariantMap readSettings(const QString &fileName)
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(fileName)))
        return {};
    return reader.restoreValues();
}

bool writeSettings(const QString &fileName, const QString &docType, const QVariantMap &data)
{
    return Utils::PersistentSettingsWriter(Utils::FileName::fromString(fileName), docType)
            .save(data, nullptr);
}

// An unreadable file and an empty one both give an empty array; start() takes that to mean there
// are no user kits to put back.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stored chains of a tool chains file, in file order.
QList<QVariantMap> storedChains(const QString &fileName)
{
    const QVariantMap data = readSettings(fileName);
    QList<QVariantMap> chains;
    // A missing count reads as 0 and gives an empty list. With a count of 2 the keys are
    // ToolChain.0 and ToolChain.1.
    for (int i = 0; i < data.value("ToolChain.Count").toInt(); ++i)
        chains << data.value("ToolChain." + QString::number(i)).toMap();
    return chains;
}

QString storedCompiler(const QVariantMap &chain)
{
    return chain.value("ProjectExplorer.GccToolChain.Path").toString();
}

// The stored id of the chain on a compiler of that name, without its type.
QString storedId(const QString &fileName, const QString &program)
{
    // Compares the bare file name, so "gcc" matches /usr/bin/gcc but not /usr/bin/x-gcc.
    // section(':', 1) takes all after the first colon: "ProjectExplorer.ToolChain.Gcc:{own}" gives
    // "{own}". No match gives an empty string, which callers test for.
    for (const QVariantMap &chain : storedChains(fileName)) {
        if (QFileInfo(storedCompiler(chain)).fileName() == program)
            return chain.value("ProjectExplorer.ToolChain.Id").toString().section(':', 1);
    }
    return QString();
}

QStringList compilersOnPath()
{
    QStringList result;
    // The order matters: sameIdsOnEveryConfigure() compares this list as it is with the order of
    // chains in the written file.
    for (const char *program : {"gcc", "g++", "clang", "clang++"}) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            result << path;
    }
    return result;
}

QStringList abiStrings(const QList<Abi> &abis)
{
    QStringList result;
    for (const Abi &abi : abis)
        result << abi.toString();
    return result;
}

// Runs the script that writes the files, in cmake's script mode, with these
// definitions and PATH; what it prints on the error channel, one a line.
QStringList runScript(const QStringList &definitions, const QString &path, bool *ok)
{
    QProcess cmake;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces the inherited PATH and leaves the other variables, so the caller decides which
    // compilers the script can find.
    env.insert("PATH", path);
    cmake.setProcessEnvironment(env);
    QStringList arguments;
    // cmake wants the definitions before -P, or the script would not see them.
    for (const QString &d : definitions)
        arguments << "-D" + d;
    arguments << "-P" << QStringLiteral(INSTALLATION_FILES_SCRIPT);
    // *ok becomes true only when the script ends by itself within 60 seconds with exit code 0; a
    // crash, a timeout or a failed start makes it false.
    cmake.start(QStringLiteral(CMAKE_COMMAND), arguments);
    *ok = cmake.waitForFinished(60000) && cmake.exitStatus() == QProcess::NormalExit
            && cmake.exitCode() == 0;
    if (!*ok)
        qWarning("%s", cmake.readAllStandardError().constData());
    // Skipping empty parts removes the piece after the last newline: two printed lines give two
    // entries, and no output gives an empty list.
    return QString::fromLocal8Bit(cmake.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The tool chains and kits files the build writes beside the installation's
// settings, read as the program reads them.
class tst_InstallationFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void generatedFilesReadBack();
    void sameIdsOnEveryConfigure();
    void secondStartKeepsOneOfEach();
    void userEntriesWin();
    void noCompilerOnPath();
    void abisFromTriple_data();
    void abisFromTriple();

private:
    QString installationFile(const char *name) const;
    QString userFile(const char *name) const;
    bool installFrom(const QString &folder);
    void start(const std::function<void()> &beforeKits = {});

    // Declared before the environment that works in it, so that it is destroyed last, the order
    // cleanup() keeps too.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
};

void tst_InstallationFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<ToolChain *>("ProjectExplorer::ToolChain*");
}

void tst_InstallationFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_InstallationFiles::cleanup()
{
    m_environment.reset();
    m_dir.reset();
}

// The test environment's installation settings are system/global.ini.
QString tst_InstallationFiles::installationFile(const char *name) const
{
    return m_dir->filePath(QString("system/vortane/") + name);
}

QString tst_InstallationFiles::userFile(const char *name) const
{
    return m_dir->filePath(QString("config/vortane/") + name);
}

bool tst_InstallationFiles::installFrom(const QString &folder)
{
    // A failed mkpath() shows up as a failed copy. QFile::copy() does not overwrite, so this works
    // once per test directory.
    QDir().mkpath(m_dir->filePath("system/vortane"));
    return QFile::copy(folder + "/toolchains.xml", installationFile("toolchains.xml"))
            && QFile::copy(folder + "/profiles.xml", installationFile("profiles.xml"));
}

// The start-up order of the plugin: tool chains, then kits.
void tst_InstallationFiles::start(const std::function<void()> &beforeKits)
{
    // Ends the old environment before the new one is constructed. The assignment alone would
    // construct first and destroy afterwards, with two alive at once.
    m_environment.reset();
    m_environment = std::make_unique<TestLib::KitEnvironment>(
                m_dir->path(), TestLib::KitEnvironment::GccFamily);
    // Read before startKitManager() deletes the file and written back after, so that a user's kits
    // survive into loadKits(). On a first start there is nothing to keep and no file is made.
    const QByteArray userKits = contents(userFile("profiles.xml"));
    m_environment->startKitManager(true);  // removes the user's kits file
    if (!userKits.isEmpty()) {
        QFile file(userFile("profiles.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userKits);
    }
    if (beforeKits)
        beforeKits();
    m_environment->loadKits();
}

void tst_InstallationFiles::generatedFilesReadBack()
{
    // The raw stored values are the expectation; without a compiler at configure time the list is
    // empty and there is nothing to compare.
    const QList<QVariantMap> stored = storedChains(generatedFolder + "/toolchains.xml");
    VORTANE_REQUIRE_TOOL(!stored.isEmpty(), "gcc");
    QVERIFY(installFrom(generatedFolder));
    const QByteArray installedChains = contents(installationFile("toolchains.xml"));
    const QByteArray installedKits = contents(installationFile("profiles.xml"));
    start();

    // Every compiler as the program names and probes it.
    const QList<ToolChain *> chains = ToolChainManager::toolChains();
    QCOMPARE(chains.size(), stored.size());
    QStringList programs;
    for (int i = 0; i < chains.size(); ++i) {
        auto gcc = dynamic_cast<GccToolChain *>(chains.at(i));
        QVERIFY(gcc);
        const Utils::FileName compiler = gcc->compilerCommand();
        QCOMPARE(compiler.toString(), storedCompiler(stored.at(i)));
        programs << compiler.fileName();
        QCOMPARE(gcc->typeId(), Core::Id(compiler.fileName().startsWith("clang")
                                         ? Constants::CLANG_TOOLCHAIN_TYPEID
                                         : Constants::GCC_TOOLCHAIN_TYPEID));
        QCOMPARE(gcc->detection(), ToolChain::AutoDetection);
        QVERIFY(gcc->isValid());

        // Probes the compiler afresh with its own directory on PATH, so the ABIs loaded with the
        // chain are measured against what the compiler itself reports.
        Utils::Environment env = Utils::Environment::systemEnvironment();
        addCompilerDirToPath(compiler, env);
        const QByteArray macros = probePredefinedMacros(compiler, macroProbeOptions(),
                                                        env.toStringList());
        const QList<Abi> abis = probeAbis(compiler, env.toStringList(), macros, {});
        QCOMPARE(abiStrings(gcc->supportedAbis()), abiStrings(abis));
        // The target ABI is the first of the probed list; value(0) gives a default Abi instead of
        // failing on an empty one.
        QCOMPARE(gcc->targetAbi().toString(), abis.value(0).toString());
        QCOMPARE(gcc->displayName(), gcc->autoDisplayName());
    }
    QStringList expectedOrder = {"gcc", "g++", "clang", "clang++"};
    // Drops the names that were not found and keeps the order of the rest: with gcc and clang
    // alone the expectation is {"gcc", "clang"}. An unknown program or a repeated one fails the
    // comparison.
    expectedOrder.erase(std::remove_if(expectedOrder.begin(), expectedOrder.end(),
                                       [&](const QString &p) { return !programs.contains(p); }),
                        expectedOrder.end());
    QCOMPARE(programs, expectedOrder);

    // The one kit: the desktop with GCC's C compiler, dictated by the installation.
    QCOMPARE(KitManager::kits().size(), 1);
    Kit *kit = KitManager::kits().first();
    QCOMPARE(kit->displayName(), QString("Desktop"));
    QCOMPARE(kit->id().toString(), readSettings(generatedFolder + "/profiles.xml")
             .value("Profile.0").toMap().value("PE.Profile.Id").toString());
    QVERIFY(kit->isSdkProvided());
    QVERIFY(kit->isAutoDetected());
    QCOMPARE(kit->iconPath().toString(), QString(":///DESKTOP///"));
    QCOMPARE(DeviceTypeKitInformation::deviceTypeId(kit), Core::Id("Desktop"));
    QCOMPARE(DeviceKitInformation::deviceId(kit), Core::Id("Desktop Device"));
    const ToolChain *kitChain = ToolChainKitInformation::toolChain(kit);
    // The kit's compiler is the C one, so without gcc, say with clang alone, its tool chain is
    // left unchecked.
    if (programs.contains("gcc")) {
        QVERIFY(kitChain);
        QCOMPARE(kitChain->compilerCommand().fileName(), QString("gcc"));
        QVERIFY(kit->isSticky(ToolChainKitInformation::id()));
    }
    QVERIFY(kit->isSticky(DeviceTypeKitInformation::id()));
    QVERIFY(kit->isSticky(DeviceKitInformation::id()));
    // The user can still give the kit an environment and a system root.
    QVERIFY(!kit->isSticky(EnvironmentKitInformation::id()));
    QVERIFY(!kit->isSticky(SysRootKitInformation::id()));
    QVERIFY(kit->isValid());
    QCOMPARE(KitManager::defaultKit(), kit);

    // Saving writes the user's files only.
    ToolChainManager::instance()->saveToolChains();
    KitManager::instance()->saveKits();
    QCOMPARE(contents(installationFile("toolchains.xml")), installedChains);
    QCOMPARE(contents(installationFile("profiles.xml")), installedKits);
    // The user's file receives every chain, the installation's included, which is why a second
    // start has to merge the two files.
    QCOMPARE(storedChains(userFile("toolchains.xml")).size(), chains.size());
    QCOMPARE(readSettings(userFile("profiles.xml")).value("Profile.Count").toInt(), 1);
}

void tst_InstallationFiles::sameIdsOnEveryConfigure()
{
    bool ok = false;
    const QString again = m_dir->filePath("again");
    runScript({"VORTANE_WRITE_INSTALLATION_FILES=" + again}, qEnvironmentVariable("PATH"), &ok);
    QVERIFY(ok);

    QStringList written;
    for (const QVariantMap &chain : storedChains(again + "/toolchains.xml"))
        written << storedCompiler(chain);
    QCOMPARE(written, compilersOnPath());
    for (const QString &compiler : qAsConst(written)) {
        const QString program = QFileInfo(compiler).fileName();
        const QString id = storedId(again + "/toolchains.xml", program);
        // A version 5 id is computed from a name and not drawn at random, so the same input gives
        // the same id each time. An id that does not parse has no such version and fails too.
        QVERIFY(QUuid(id).version() == QUuid::Sha1);
        // A compiler may have been added since the build was configured; it then has no earlier id
        // to compare with.
        const QString configured = storedId(generatedFolder + "/toolchains.xml", program);
        if (!configured.isEmpty())
            QCOMPARE(id, configured);
    }
    const auto kitId = [](const QString &folder) {
        return readSettings(folder + "/profiles.xml").value("Profile.0").toMap()
                .value("PE.Profile.Id").toString();
    };
    if (!written.isEmpty())
        QCOMPARE(kitId(again), kitId(generatedFolder));
}

// What the first start saved comes back once, not beside the installation's.
void tst_InstallationFiles::secondStartKeepsOneOfEach()
{
    VORTANE_REQUIRE_TOOL(!storedChains(generatedFolder + "/toolchains.xml").isEmpty(), "gcc");
    QVERIFY(installFrom(generatedFolder));
    start();
    const int chainCount = ToolChainManager::toolChains().size();
    const Core::Id kitId = KitManager::kits().first()->id();
    ToolChainManager::instance()->saveToolChains();
    KitManager::instance()->saveKits();
    m_environment.reset();

    start();
    // Equal counts show that the saved copies were matched to the installation's chains and not
    // added beside them.
    QCOMPARE(ToolChainManager::toolChains().size(), chainCount);
    for (const ToolChain *tc : ToolChainManager::toolChains())
        QCOMPARE(tc->detection(), ToolChain::AutoDetection);
    QCOMPARE(KitManager::kits().size(), 1);
    QCOMPARE(KitManager::defaultKit()->id(), kitId);
}

void tst_InstallationFiles::userEntriesWin()
{
    const QString installedChains = generatedFolder + "/toolchains.xml";
    const QString gccId = storedId(installedChains, "gcc");
    VORTANE_REQUIRE_TOOL(!gccId.isEmpty(), "gcc");
    QVERIFY(installFrom(generatedFolder));
    const QString kitId = readSettings(installationFile("profiles.xml")).value("Profile.0")
            .toMap().value("PE.Profile.Id").toString();

    // The user's tool chains: an old auto-detected copy of the installation's
    // GCC under another name, and a GCC of their own.
    QVariantMap oldCopy = storedChains(installedChains).first();
    // Confirms that first() is GCC: the file keeps gcc before the others, and the rest of the test
    // builds on that id.
    QCOMPARE(oldCopy.value("ProjectExplorer.ToolChain.Id").toString().section(':', 1), gccId);
    oldCopy.insert("ProjectExplorer.ToolChain.DisplayName", "Old name");
    QVariantMap own = oldCopy;
    own.insert("ProjectExplorer.ToolChain.Id", "ProjectExplorer.ToolChain.Gcc:{own}");
    own.insert("ProjectExplorer.ToolChain.DisplayName", "My GCC 32");
    own.insert("ProjectExplorer.ToolChain.Autodetect", false);
    own.insert("ProjectExplorer.GccToolChain.PlatformCodeGenFlags", QStringList("-m32"));
    QVERIFY(writeSettings(userFile("toolchains.xml"), "OrbelinToolChains",
                          {{"Version", 1}, {"ToolChain.Count", 2},
                           {"ToolChain.0", oldCopy}, {"ToolChain.1", own}}));

    // The user's version of the installation kit, renamed, with an environment
    // and their own compiler, and a kit of their own that is the default.
    QVariantMap desktop = readSettings(installationFile("profiles.xml")).value("Profile.0").toMap();
    desktop.insert("PE.Profile.Name", "My Desktop");
    // Two values of different kinds are changed: the compiler is dictated by the installation and
    // must go back to its choice, while the environment is the user's to set and must survive.
    QVariantMap values = desktop.value("PE.Profile.Data").toMap();
    // Kits name a tool chain by the id without its type, while the tool chains file stores it as
    // "ProjectExplorer.ToolChain.Gcc:{own}".
    values.insert("PE.Profile.ToolChain", "{own}");
    values.insert("PE.Profile.Environment", QStringList("A=1"));
    desktop.insert("PE.Profile.Data", values);
    QVariantMap mine;
    mine.insert("PE.Profile.Id", "{mine}");
    mine.insert("PE.Profile.Name", "Mine");
    mine.insert("PE.Profile.Data", QVariantMap({{"PE.Profile.ToolChain", "{own}"}}));
    QVERIFY(writeSettings(userFile("profiles.xml"), "OrbelinProfiles",
                          {{"Version", 1}, {"Profile.Count", 2}, {"Profile.0", desktop},
                           {"Profile.1", mine}, {"Profile.Default", "{mine}"}}));
    start();

    // The installation's GCC stands under its own name; the user's own is kept.
    ToolChain *installedGcc = ToolChainManager::findToolChain(gccId.toUtf8());
    QVERIFY(installedGcc);
    QCOMPARE(installedGcc->displayName(), static_cast<GccToolChain *>(installedGcc)
             ->autoDisplayName());
    QCOMPARE(installedGcc->detection(), ToolChain::AutoDetection);
    ToolChain *ownGcc = ToolChainManager::findToolChain("{own}");
    QVERIFY(ownGcc);
    QCOMPARE(ownGcc->displayName(), QString("My GCC 32"));
    QCOMPARE(ownGcc->detection(), ToolChain::ManualDetection);
    // The old copy shares its id with the installation's GCC and adds nothing; the user's own adds
    // one. With gcc and g++ installed that makes three.
    QCOMPARE(ToolChainManager::toolChains().size(), storedChains(installedChains).size() + 1);

    // The user's name and environment; the installation's compiler, still dictated.
    QCOMPARE(KitManager::kits().size(), 2);
    Kit *kit = KitManager::find(Core::Id::fromString(kitId));
    QVERIFY(kit);
    QCOMPARE(kit->displayName(), QString("My Desktop"));
    QCOMPARE(EnvironmentKitInformation::environmentChanges(kit),
             QList<Utils::EnvironmentItem>({{"A", "1"}}));
    QCOMPARE(ToolChainKitInformation::toolChain(kit), installedGcc);
    QVERIFY(kit->isSticky(ToolChainKitInformation::id()));
    QCOMPARE(KitManager::defaultKit()->displayName(), QString("Mine"));
    QCOMPARE(ToolChainKitInformation::toolChain(KitManager::defaultKit()), ownGcc);
}

// Without a compiler the files hold none and no kit: the program's own
// "Desktop" kit is made and is the default, as without the files.
void tst_InstallationFiles::noCompilerOnPath()
{
    bool ok = false;
    const QString folder = m_dir->filePath("nothing");
    runScript({"VORTANE_WRITE_INSTALLATION_FILES=" + folder}, QString(), &ok);
    QVERIFY(ok);
    // The default of -1 tells a file that says 0 from one that is missing or has no count.
    QCOMPARE(readSettings(folder + "/toolchains.xml").value("ToolChain.Count", -1).toInt(), 0);
    QCOMPARE(readSettings(folder + "/profiles.xml").value("Profile.Count", -1).toInt(), 0);
    QVERIFY(installFrom(folder));
    start();

    QVERIFY(ToolChainManager::toolChains().isEmpty());
    QCOMPARE(KitManager::kits().size(), 1);
    Kit *kit = KitManager::defaultKit();
    QVERIFY(kit);
    QCOMPARE(kit->displayName(), QString("Desktop"));
    // Tells the program's own kit from one read out of the installation's files, since the name
    // "Desktop" is the same for both.
    QVERIFY(!kit->isSdkProvided());
    QVERIFY(!ToolChainKitInformation::toolChain(kit));
}

// The script's reading of -dumpmachine against the program's.
void tst_InstallationFiles::abisFromTriple_data()
{
    QTest::addColumn<QString>("triple");
    QTest::addColumn<QString>("macros");

    const QString sizeT4 = "#define __SIZEOF_SIZE_T__ 4\n";
    const QString sizeT8 = "#define __SIZEOF_SIZE_T__ 8\n";
    // There is no column for the expected ABIs: the program's own function gives them for the same
    // triple and macros.
    for (const char *triple : {"x86_64-linux-gnu", "x86_64-pc-linux-gnu", "i686-linux-gnu",
                               "aarch64-linux-gnu", "arm-linux-gnueabihf",
                               "armv7a-linux-androideabi", "x86_64-apple-darwin20",
                               "i686-apple-darwin9", "x86_64-w64-mingw32", "i686-w64-mingw32",
                               "riscv64-linux-gnu", "riscv32-unknown-elf",
                               "mips64el-linux-gnuabi64", "powerpc64le-linux-gnu",
                               "powerpc-linux-gnu", "x86_64-unknown-freebsd13.2",
                               "amd64-unknown-openbsd7.3", "avr", "msp430-elf",
                               "xtensa-esp32-elf", "x86_64-wrs-vxworks", "X86_64-Linux-GNU",
                               "nonsense", ""}) {
        QTest::newRow(*triple ? triple : "empty") << QString(triple) << QString();
    }
    QTest::newRow("x32") << "x86_64-linux-gnux32" << sizeT4;
    // The macros contradict the triple in this row and the next: a 64-bit triple with a 4-byte
    // size_t, then a 32-bit one with 8 bytes. Script and program have to settle both in the same
    // way.
    QTest::newRow("size_t 4") << "x86_64-pc-linux-gnu" << sizeT4;
    QTest::newRow("size_t 8") << "i686-linux-gnu" << sizeT8;
    QTest::newRow("mac size_t 4") << "x86_64-apple-darwin20" << sizeT4;
}

void tst_InstallationFiles::abisFromTriple()
{
    QFETCH(QString, triple);
    QFETCH(QString, macros);
    bool ok = false;
    // QProcess hands each definition over as one argument, so the spaces and the newline in the
    // macros need no quoting.
    const QStringList printed = runScript({"VORTANE_ABI_TRIPLE=" + triple,
                                           "VORTANE_ABI_MACROS=" + macros},
                                          qEnvironmentVariable("PATH"), &ok);
    QVERIFY(ok);
    // Internal:: is required, as this method has the same name and would hide the function. The
    // comparison includes the order, and an empty list on both sides is a match.
    QCOMPARE(printed, abiStrings(Internal::abisFromTriple(triple, macros.toUtf8())));
}

QTEST_MAIN(tst_InstallationFiles)

#include "tst_installationfiles.moc"
