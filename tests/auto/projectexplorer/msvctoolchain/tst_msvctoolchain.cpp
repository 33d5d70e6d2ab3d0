/*
 * Exercises the MSVC tool chain on a Unix-like host by replacing each Windows part with a fake.
 * Shell scripts stand in for the command interpreter, the compiler and the Visual Studio locator;
 * they log their arguments and print prepared output. An in-memory registry and changed
 * environment variables steer detection. init() builds a new temporary folder with a fake
 * interpreter and batch file for each run of a test, and the helpers setCaptureOutput() and
 * chainWithBatchFile() rely on it. A test first writes the output, then calls the chain, then
 * reads the logs to see what ran and how often.
 */
#include <testlib/environmentvalue.h>
#include <testlib/messagelog.h>

#include <projectexplorer/abstractmsvctoolchain.h>
#include <projectexplorer/msvctoolchain.h>
#include <projectexplorer/msvctoolchainconfigwidget.h>
#include <projectexplorer/windowsregistry.h>

#include <utils/environment.h>

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

// QtTest stores column values in QVariant, so each non-Qt type used with addColumn and QFETCH
// below has to be declared as a metatype.
Q_DECLARE_METATYPE(ProjectExplorer::ToolChain::WarningFlags)
Q_DECLARE_METATYPE(ProjectExplorer::ToolChain::CompilerFlags)
Q_DECLARE_METATYPE(ProjectExplorer::Abi::OSFlavor)
Q_DECLARE_METATYPE(ProjectExplorer::Internal::MsvcToolChain::Platform)
Q_DECLARE_METATYPE(Utils::HostOsInfo::HostArchitecture)

namespace {

using TestLib::EnvironmentValue;

// The generated batch file echoes this line before and after "set"; only what lies between the two
// is read as variables.
const char marker[] = "####################";
// Expected at the very start of predefinedMacros(), ahead of anything taken from the flags or from
// the compiler.
const char fixedMacros[] = "#define __MSVCRT__\n#define __w64\n#define __int64 long long\n"
                           "#define __int32 long\n#define __int16 short\n#define __int8 char\n"
                           "#define __ptr32\n#define __ptr64\n";

// This flavour has no word in the string form of an Abi, so tests compare the value itself and not
// its text.
const Abi msvc2019x64(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMsvc2019Flavor,
                      Abi::PEFormat, 64);

// Creates missing parent folders and replaces existing contents. The executable bit matters for
// batch files as well as scripts: a chain whose batch file lacks it is not valid, as equality()
// checks.
bool writeFile(const QString &path, const QByteArray &contents, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return true;
}

// A file that cannot be opened reads as empty, so a program that was never started simply has an
// empty log.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A script that logs each run's arguments (one per line after "RUN"), copies
// the file named by its argument `copyArg` beside itself and prints `<script>.out`.
QString writeFakeProgram(const QString &path, int copyArg, const QString &copyTo)
{
    // Quoting "$@" keeps an argument with blanks on one line. The log is appended to, so runs add
    // up over a test, and its name comes from the script's own path, so fakes do not mix.
    QByteArray script = "#!/bin/sh\n"
                        "{ echo RUN; printf '%s\\n' \"$@\"; } >> \"$0.log\"\n";
    // The copy is needed because the caller deletes its batch file after the run. The environment
    // the script was started with is saved as well, in "<script>.env".
    if (copyArg > 0)
        script += "env > \"$0.env\"\ncp \"$" + QByteArray::number(copyArg) + "\" '" + copyTo.toLocal8Bit() + "'\n";
    // The output is read at run time, so a test can change what the program prints between two
    // calls without rewriting the script.
    script += "cat \"$0.out\"\n";
    writeFile(path, script, true);
    return path;
}

// Turns the log into one argument list per run. Blank lines are skipped, so an empty argument
// leaves no trace, and a run without arguments gives an empty list.
QList<QStringList> runsOf(const QString &program)
{
    QList<QStringList> runs;
    for (const QByteArray &line : readFile(program + ".log").split('\n')) {
        if (line == "RUN")
            runs.append(QStringList());
        else if (!runs.isEmpty() && !line.isEmpty())
            runs.last().append(QString::fromLocal8Bit(line));
    }
    return runs;
}

// Ends every line the way a Windows program would, so the readers under test must cope with the
// carriage return.
QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray result;
    for (const QByteArray &line : lines)
        result += line + "\r\n";
    return result;
}

// An MSVC chain with its protected operations in reach.
class OpenMsvcToolChain : public MsvcToolChain
{
public:
    using MsvcToolChain::MsvcToolChain;
    using MsvcToolChain::readEnvironmentSetting;
};

// Keeps an environment variable of this process set for a test's lifetime.
} // namespace

// The slots ending in _data fill the table for the slot of the same name. QtTest calls them before
// init(), so they cannot use m_dir or paths below it; rows that need such a path carry a
// placeholder which the test replaces.
class tst_MsvcToolChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every data row, not just once per test function, so rows share neither files nor
    // logs.
    void init();
    void cleanup();

    void generatedBatch_data();
    void generatedBatch();
    void capturedEnvironment();
    void captureRunsOncePerBaseEnvironment();
    void failedCapture_data();
    void failedCapture();
    void dumpAloneIsNotReported();
    void reportedOutsideDump_data();
    void reportedOutsideDump();
    void unsafeArgumentRunsNothing();
    void commandInterpreter_data();
    void commandInterpreter();
    void missingBatchFileRunsNothing();
    void delayedReferences_data();
    void delayedReferences();
    void headerPathsFromInclude();

    void macroProbe();
    void macroProbeSource();
    void macroCacheIsPerFlagListAndBounded();
    void makeCommand_data();
    void makeCommand();
    void warningFlags_data();
    void warningFlags();
    void compilerFlags_data();
    void compilerFlags();

    void storedForm_data();
    void storedForm();
    void equality();
    void hostPlatforms_data();
    void hostPlatforms();
    void hostPlatformLists_data();
    void hostPlatformLists();
    void platformTable_data();
    void platformTable();
    void vsFlavors_data();
    void vsFlavors();
    void vsWhereOutput_data();
    void vsWhereOutput();
    void sdkFlavors_data();
    void sdkFlavors();
    void detectFromVsWhere();
    void detectFromRegistryBothLayouts();
    void vsWhereObjectFallsBackToRegistry();
    void detectSdksDefaultFirst();
    void knownToolChainIsReused();
    void detectFixedFolders();
    void nothingWithoutProgramFiles();

    void configWidget_data();
    void configWidget();

private:
    // A base environment for the fakes: this process's plus `extra`.
    Utils::Environment baseEnvironment(const QStringList &extra = {}) const;
    void setCaptureOutput(const QByteArray &output);
    std::unique_ptr<OpenMsvcToolChain> chainWithBatchFile(const QString &arg = "amd64");

    // Holds everything a test writes; deleting it in cleanup() removes the scripts, logs and batch
    // files together.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EnvironmentValue> m_comSpec;
    // Path of the fake interpreter and also the stem of its companion files: ".out" is printed,
    // ".log" and ".env" are written.
    QString m_cmd;
    QString m_batch;
};

void tst_MsvcToolChain::initTestCase()
{
    // Keeps the settings of the user who runs the tests out of reach.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_MsvcToolChain::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The interpreter gets four switches and then the batch file, so argument 5 is the one to copy
    // to last.bat.
    m_cmd = writeFakeProgram(m_dir->filePath("cmd"), 5, m_dir->filePath("last.bat"));
    m_comSpec.reset(new EnvironmentValue("COMSPEC", m_cmd.toLocal8Bit()));
    m_batch = m_dir->filePath("VC/Auxiliary/Build/vcvarsall.bat");
    // The contents do not matter, because the fake interpreter never runs them; the file only has
    // to exist and be executable.
    QVERIFY(writeFile(m_batch, "rem\r\n", true));
}

void tst_MsvcToolChain::cleanup()
{
    // Tests install the address of a registry that is a local variable. It is gone by now, so the
    // pointer must be dropped before the next test looks at the registry.
    WindowsRegistry::setInstanceForTesting(nullptr);
    // COMSPEC points into the temporary folder, so its holder goes before the folder does.
    m_comSpec.reset();
    m_dir.reset();
}

Utils::Environment tst_MsvcToolChain::baseEnvironment(const QStringList &extra) const
{
    Utils::Environment env = Utils::Environment::systemEnvironment();
    for (const QString &assignment : extra) {
        // Splits at the first "=", so a value may contain more of them. An assignment needs at
        // least one: otherwise the index is -1 and the whole text would become both name and
        // value.
        const int eq = assignment.indexOf('=');
        env.set(assignment.left(eq), assignment.mid(eq + 1));
    }
    return env;
}

// Sets what the next interpreter run prints, replacing earlier output. A failed check here returns
// from this helper only, so the calling test goes on but is marked as failed.
void tst_MsvcToolChain::setCaptureOutput(const QByteArray &output)
{
    QVERIFY(writeFile(m_cmd + ".out", output));
}

std::unique_ptr<OpenMsvcToolChain> tst_MsvcToolChain::chainWithBatchFile(const QString &arg)
{
    return std::make_unique<OpenMsvcToolChain>("VS", msvc2019x64, m_batch, arg,
                                               ToolChain::AutoDetection);
}

void tst_MsvcToolChain::generatedBatch_data()
{
    QTest::addColumn<QString>("batchFile");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QByteArray>("callLine");

    QTest::newRow("plain") << "C:/vs/vcvarsall.bat" << "amd64" << QByteArray("call C:/vs/vcvarsall.bat amd64");
    // Without an argument the call line ends right after the path, with no trailing blank.
    QTest::newRow("no-argument") << "C:/sdk/SetEnv.cmd" << "" << QByteArray("call C:/sdk/SetEnv.cmd");
    QTest::newRow("blank-in-path") << "C:/Program Files/vcvarsall.bat" << "x86"
                                   << QByteArray("call \"C:/Program Files/vcvarsall.bat\" x86");
    // In a batch file a single percent sign would start a variable reference, so each one is
    // doubled to keep the path literal.
    QTest::newRow("percent-in-path") << "C:/a%PATH%b/vcvarsall.bat" << "x86"
                                     << QByteArray("call C:/a%%PATH%%b/vcvarsall.bat x86");
}

void tst_MsvcToolChain::generatedBatch()
{
    QFETCH(QString, batchFile);
    QFETCH(QString, args);
    QFETCH(QByteArray, callLine);

    setCaptureOutput(crlf({marker, "A=1", "NOVALUE=", "B=x=y", marker}));
    QMap<QString, QString> pairs;
    // A static function, so the batch text and the parsing are checked without a chain object and
    // its cache.
    QVERIFY(AbstractMsvcToolChain::generateEnvironmentSettings(baseEnvironment(), batchFile,
                                                               args, pairs));
    // A variable printed without a value is not taken.
    QCOMPARE(pairs, (QMap<QString, QString>{{"A", "1"}, {"B", "x=y"}}));

    const QList<QStringList> runs = runsOf(m_cmd);
    QCOMPARE(runs.size(), 1);
    // "/V:ON" switches on delayed expansion, the source of the "!NAME!" references treated further
    // down; "/c" makes the interpreter end after the batch file.
    QCOMPARE(runs.at(0).mid(0, 4), QStringList({"/D", "/E:ON", "/V:ON", "/c"}));
    QCOMPARE(runs.at(0).size(), 5);
    QVERIFY(runs.at(0).at(4).endsWith(".bat"));
    // Only the copy made by the fake interpreter is left to compare.
    QVERIFY2(!QFile::exists(runs.at(0).at(4)), "the generated batch file is removed");

    // Compared byte by byte, line ends and indentation included. Any change to the generated text,
    // even to the order of its lines, has to be repeated here.
    const QByteArray expected = crlf({
        "chcp 65001",
        "set VSCMD_SKIP_SENDTELEMETRY=1",
        "set CLINK_NOAUTORUN=1",
        "setlocal enableextensions",
        "if defined VCINSTALLDIR (",
        "  if not defined ORB_NO_MSVC_CLEAN_ENV (",
        "    call \"%VCINSTALLDIR%/Auxiliary/Build/vcvarsall.bat\" /clean_env",
        "  )",
        ")",
        callLine,
        QByteArray("@echo ") + marker,
        "set",
        QByteArray("@echo ") + marker});
    // The copy written by the fake interpreter during the run above.
    QCOMPARE(readFile(m_dir->filePath("last.bat")), expected);
}

void tst_MsvcToolChain::capturedEnvironment()
{
    // Each line stands for one case: text before the first marker and after the second, a
    // reference inside a value, an empty value, a name with parentheses, a reference to an unset
    // name, a line without "=", and a blank line.
    setCaptureOutput(crlf({"Active code page: 65001",
                           "ERROR: something went Error-prone",
                           marker,
                           "X=!PATH!;c:\\y",
                           "Empty=",
                           "ProgramFiles(x86)=C:\\Program Files (x86)",
                           "Lower=value with = sign",
                           "Unset=!NOT_THERE_AT_ALL!",
                           "AAA=captured",
                           "BBB=!AAA!",
                           "",
                           "no equals sign",
                           marker,
                           "trailing"}));
    auto tc = chainWithBatchFile();
    // "AAA" is in both the base and the capture, so that BBB's reference to it can show which of
    // the two is read.
    const Utils::Environment base = baseEnvironment({"EMPTY=kept", "ORIGINALPATH=/old",
                                                     "AAA=base"});

    // Created before the call so that it is in place when the warning is issued.
    TestLib::MessageLog log;
    const Utils::Environment result = tc->readEnvironmentSetting(base);

    // Written by the script during the run, so it shows what the interpreter really received, not
    // what the chain returned.
    const QByteArray interpreterEnv = readFile(m_cmd + ".env");
    QVERIFY(interpreterEnv.contains("\nEMPTY=kept\n"));
    // ORIGINALPATH is withheld from the interpreter but is still in the result, as the next check
    // shows.
    QVERIFY(!interpreterEnv.contains("ORIGINALPATH"));
    QCOMPARE(result.value("ORIGINALPATH"), QString("/old"));

    // "!PATH!" was left unexpanded by the capture and is filled in from the base environment; the
    // rest of the value is kept as it is.
    QCOMPARE(result.value("X"), base.value("PATH") + ";c:\\y");
    // "Empty=" carries no value and is not taken, so the value from the base survives.
    QCOMPARE(result.value("EMPTY"), QString("kept"));
    QCOMPARE(result.value("Lower"), QString("value with = sign"));
    // The reference expands to nothing, and a variable whose value becomes empty is left out
    // altogether.
    QVERIFY(!result.hasKey("Unset"));
    // References read the base environment, not what the capture set before them.
    QCOMPARE(result.value("AAA"), QString("captured"));
    // "!AAA!" gives "base" although the line before it set AAA to "captured".
    QCOMPARE(result.value("BBB"), QString("base"));
    QVERIFY(!result.hasKey("ProgramFiles(x86)"));
    // Variables the capture does not mention come through from the base unchanged.
    QCOMPARE(result.value("HOME"), base.value("HOME"));

    // The dump between the markers never reaches the log.
    QCOMPARE(log.warnings().size(), 1);
    const QString warning = log.warnings().at(0);
    QVERIFY2(warning.contains("' reports:\n"), qPrintable(warning));
    // The warning quotes the call with its argument, so a reader can tell which chain it is about.
    QVERIFY(warning.contains(QString("'call %1 amd64'").arg(m_batch)));
    QVERIFY(warning.contains("went Error-prone"));
    // Text after the second marker is reported together with the text before the first.
    QVERIFY(warning.contains("trailing"));
    QVERIFY2(!warning.contains("X=") && !warning.contains(marker), qPrintable(warning));
}

void tst_MsvcToolChain::captureRunsOncePerBaseEnvironment()
{
    // The output stays the same throughout, so the number of runs in the log is what tells a
    // cached answer from a new one.
    setCaptureOutput(crlf({marker, "CAPTURED=yes", marker}));
    auto tc = chainWithBatchFile();

    Utils::Environment env = baseEnvironment();
    tc->addToEnvironment(env);
    QCOMPARE(env.value("CAPTURED"), QString("yes"));
    // Starts again from the base: env now holds the captured variables and would count as a
    // different base.
    Utils::Environment again = baseEnvironment();
    tc->addToEnvironment(again);
    QCOMPARE(again, env);
    QCOMPARE(runsOf(m_cmd).size(), 1);

    // One additional variable makes a different base environment and costs a second run.
    Utils::Environment other = baseEnvironment({"SOMETHING=else"});
    tc->addToEnvironment(other);
    QCOMPARE(other.value("SOMETHING"), QString("else"));
    QCOMPARE(runsOf(m_cmd).size(), 2);

    // A clone keeps what was captured.
    std::unique_ptr<ToolChain> clone(tc->clone());
    // The same base as for "other", so the clone answers from the copied cache and the count stays
    // at 2.
    Utils::Environment cloned = baseEnvironment({"SOMETHING=else"});
    clone->addToEnvironment(cloned);
    QCOMPARE(cloned, other);
    QCOMPARE(runsOf(m_cmd).size(), 2);
}

void tst_MsvcToolChain::failedCapture_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("warning");

    // The two rows fail at different points: without any marker the start is missing, with a
    // single marker only the end is.
    QTest::newRow("no-marker") << crlf({"A=1"})
                               << "Could not find start marker in stdout output.";
    QTest::newRow("one-marker") << crlf({marker, "A=1"})
                                << "Could not find end marker in stdout output.";
}

void tst_MsvcToolChain::failedCapture()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, warning);

    setCaptureOutput(output);
    auto tc = chainWithBatchFile();
    const Utils::Environment base = baseEnvironment();
    Utils::Environment env = base;

    TestLib::MessageLog log;
    tc->addToEnvironment(env);
    // A failed capture leaves the caller's environment exactly as it was, with no partial result
    // such as "A=1".
    QCOMPARE(env, base);
    QCOMPARE(log.warnings(), QStringList(warning));

    // The failure is cached for this base environment.
    tc->addToEnvironment(env);
    // The environment is still equal to the base after the failure, so the second call finds the
    // stored failure and starts nothing.
    QCOMPARE(runsOf(m_cmd).size(), 1);
}

void tst_MsvcToolChain::dumpAloneIsNotReported()
{
    // The value contains both "Unknown" and "Error", which would be reported if they stood outside
    // the markers.
    setCaptureOutput(crlf({marker, "LAST_ERROR=Unknown Error", marker}));
    auto tc = chainWithBatchFile();
    TestLib::MessageLog log;
    QCOMPARE(tc->readEnvironmentSetting(baseEnvironment()).value("LAST_ERROR"),
             QString("Unknown Error"));
    QCOMPARE(log.warnings(), QStringList());
}

void tst_MsvcToolChain::reportedOutsideDump_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("reported");

    // The words count on either side of the dump: here before it, in the next row after it.
    QTest::newRow("unknown-before") << crlf({"Unknown platform", marker, "A=1", marker}) << true;
    QTest::newRow("error-after") << crlf({marker, "A=1", marker, "Error in script"}) << true;
    // The search is case-sensitive, so ordinary lower-case text raises no warning.
    QTest::newRow("lower-case-words") << crlf({"unknown error", marker, "A=1", marker}) << false;
    QTest::newRow("quiet") << crlf({"Active code page: 65001", marker, "A=1", marker}) << false;
}

void tst_MsvcToolChain::reportedOutsideDump()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, reported);

    setCaptureOutput(output);
    auto tc = chainWithBatchFile();
    TestLib::MessageLog log;
    // Reporting is a warning only: the variables are still read.
    QCOMPARE(tc->readEnvironmentSetting(baseEnvironment()).value("A"), QString("1"));
    QCOMPARE(log.warnings().size(), reported ? 1 : 0);
    if (reported)
        QVERIFY(log.warnings().at(0).contains("' reports:\n"));
}

void tst_MsvcToolChain::unsafeArgumentRunsNothing()
{
    setCaptureOutput(crlf({marker, "A=1", marker}));
    // "&" would end the call in the generated line and start a second command, so such an argument
    // is refused before any batch file is run.
    auto tc = chainWithBatchFile("amd64 & calc");
    const Utils::Environment base = baseEnvironment();
    Utils::Environment env = base;

    TestLib::MessageLog log;
    tc->addToEnvironment(env);
    QCOMPARE(env, base);
    // The prepared output would have set A, so an empty log and an unchanged environment together
    // show that the interpreter was not started.
    QVERIFY(runsOf(m_cmd).isEmpty());
    QCOMPARE(log.warnings().size(), 1);
    // The refused argument is quoted in the warning in full.
    QVERIFY(log.warnings().at(0).contains("'amd64 & calc'"));
}

void tst_MsvcToolChain::commandInterpreter_data()
{
    QTest::addColumn<QString>("comSpec");
    QTest::addColumn<bool>("cmdInPath");
    QTest::addColumn<bool>("captured");

    // "@CMD@" and "@DIR@" are replaced in the test, because the temporary folder does not exist
    // yet when the rows are made.
    QTest::newRow("comspec") << "@CMD@" << true << true;
    // A null string stands for a run without COMSPEC, in contrast to one that names a missing
    // file.
    QTest::newRow("cmd-in-path-without-comspec") << QString() << true << true;
    // A COMSPEC that names a missing file is an error of its own: cmd.exe is in PATH here and is
    // still not used instead.
    QTest::newRow("comspec-missing") << "@DIR@/none" << true << false;
    QTest::newRow("neither") << QString() << false << false;
}

void tst_MsvcToolChain::commandInterpreter()
{
    QFETCH(QString, comSpec);
    QFETCH(bool, cmdInPath);
    QFETCH(bool, captured);

    const QString bin = m_dir->filePath("path");
    const QString cmdExe = writeFakeProgram(bin + "/cmd.exe", 0, QString());
    // The two interpreters print different values for FROM, which tells afterwards which one was
    // run.
    QVERIFY(writeFile(cmdExe + ".out", crlf({marker, "FROM=path", marker})));
    setCaptureOutput(crlf({marker, "FROM=comspec", marker}));
    comSpec.replace("@CMD@", m_cmd).replace("@DIR@", m_dir->path());
    // The old holder is destroyed first. A single reset would build the new one while the old one
    // still exists, and their effects on COMSPEC would overlap.
    m_comSpec.reset();
    m_comSpec.reset(new EnvironmentValue("COMSPEC", comSpec.isNull() ? QByteArray()
                                                                     : comSpec.toLocal8Bit()));
    // The interpreter is looked for in the base environment, not in this process's.
    Utils::Environment env = baseEnvironment();
    // The system folders stay in PATH because the fake scripts need cat and env; the folder with
    // cmd.exe is put in front only if the row asks for it.
    env.set("PATH", (cmdInPath ? bin + ':' : QString()) + "/usr/bin:/bin");

    TestLib::MessageLog log;
    QMap<QString, QString> pairs;
    QCOMPARE(AbstractMsvcToolChain::generateEnvironmentSettings(env, m_batch, "x86", pairs),
             captured);
    // A working interpreter must be silent; one that cannot be started must give a single warning
    // that names the batch file, not the interpreter.
    if (captured) {
        QCOMPARE(pairs.value("FROM"), QString(comSpec.isNull() ? "path" : "comspec"));
        QCOMPARE(log.warnings(), QStringList());
    } else {
        QCOMPARE(log.warnings().size(), 1);
        QVERIFY2(log.warnings().at(0).contains("Unable to run '" + m_batch + "': "),
                 qPrintable(log.warnings().at(0)));
    }
}

void tst_MsvcToolChain::missingBatchFileRunsNothing()
{
    setCaptureOutput(crlf({marker, "A=1", marker}));
    // The file is in a folder that exists, so only the file itself is missing.
    OpenMsvcToolChain tc("VS", msvc2019x64, m_dir->filePath("missing.bat"), "x86");
    const Utils::Environment base = baseEnvironment();
    Utils::Environment env = base;
    tc.addToEnvironment(env);
    QCOMPARE(env, base);
    // The output was prepared, so an attempt to run would have left an entry in the log.
    QVERIFY(runsOf(m_cmd).isEmpty());
}

void tst_MsvcToolChain::delayedReferences_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The lower-case name finds the upper-case variable FOO.
    QTest::newRow("reference") << "a!foo!b" << "aFOOVALUEb";
    QTest::newRow("two-references") << "!foo!;!foo!" << "FOOVALUE;FOOVALUE";
    // A name that is not set is replaced by nothing, and both marks go with it.
    QTest::newRow("unset-name") << "a!nope!b" << "ab";
    // A lone mark has no partner and stays.
    QTest::newRow("single-bang") << "a!b" << "a!b";
    // "!bang!" becomes "!x" and the rest is "x!", giving "!xx!". A second search over the result
    // would take that for a reference to XX and remove it.
    QTest::newRow("inserted-text-not-searched") << "!bang!x!" << "!xx!";
    // Marks are paired from the left, so the third one has no partner and stays in the text.
    QTest::newRow("three-bangs") << "!foo!x!" << "FOOVALUEx!";
}

void tst_MsvcToolChain::delayedReferences()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);

    Utils::Environment env(QStringList{"FOO=FOOVALUE", "BANG=!x"});
    QCOMPARE(winExpandDelayedEnvReferences(value, env), expected);
}

void tst_MsvcToolChain::headerPathsFromInclude()
{
    // Splitting at ";" gives four parts, two of them empty. The empty ones are kept as entries in
    // their places.
    setCaptureOutput(crlf({marker, "INCLUDE=C:\\a;;C:\\b;", marker}));
    auto tc = chainWithBatchFile();
    const QList<HeaderPath> expected = {
        HeaderPath("C:\\a", HeaderPath::GlobalHeaderPath), HeaderPath("", HeaderPath::GlobalHeaderPath),
        HeaderPath("C:\\b", HeaderPath::GlobalHeaderPath), HeaderPath("", HeaderPath::GlobalHeaderPath)};
    QCOMPARE(tc->systemHeaderPaths({}, Utils::FileName()), expected);

    // Computed once per object, even after another base environment was captured.
    setCaptureOutput(crlf({marker, "INCLUDE=C:\\other", marker}));
    // This base was not captured before, so the chain reads the new output and returns the other
    // INCLUDE, while its header paths stay those of the first call.
    Utils::Environment other = baseEnvironment({"SOMETHING=else"});
    tc->addToEnvironment(other);
    QCOMPARE(other.value("INCLUDE"), QString("C:\\other"));
    QCOMPARE(tc->systemHeaderPaths({}, Utils::FileName()), expected);
}

void tst_MsvcToolChain::macroProbe()
{
    const QString bin = m_dir->filePath("bin");
    // The chain looks for cl.exe in the captured PATH, so the fake must be named exactly like this
    // and its folder must be in the dump.
    const QString cl = writeFakeProgram(bin + "/cl.exe", 0, QString());
    // A line "V<name>=<value>" becomes a define: "V_WIN32=1" gives "#define _WIN32 1". Blank lines
    // and "noise" are skipped, and an empty value leaves a blank after the name.
    QVERIFY(writeFile(cl + ".out", crlf({"", "V_MSC_VER=1929", "V_WIN32=1", "noise", "VEMPTY="})));
    // The captured PATH replaces the old one, so the system folders are listed again for the
    // script's own use of cat.
    setCaptureOutput(crlf({marker, "PATH=" + bin.toLocal8Bit() + ":/usr/bin:/bin", marker}));
    auto tc = chainWithBatchFile();

    const QByteArray macros = tc->predefinedMacros({"/DFOO=1", "/UBAR", "/DBARE", "-I/x", "/O2"});
    // The order is part of the result: fixed macros, then those from the flags, then those from
    // the compiler. "/DFOO=1" turns into "#define FOO 1", while "/DBARE" gets no value.
    QCOMPARE(macros, QByteArray(fixedMacros)
             + "#define FOO 1\n#undef BAR\n#define BARE\n"
               "#define _MSC_VER 1929\n#define _WIN32 1\n#define EMPTY \n");

    const QList<QStringList> runs = runsOf(cl);
    QCOMPARE(runs.size(), 1);
    // Three arguments remain: "/O2", "/EP" and the source file. The macro flags were turned into
    // text above, and "-I/x" is not handed on either.
    QCOMPARE(runs.at(0).size(), 3);
    QCOMPARE(runs.at(0).mid(0, 2), QStringList({"/O2", "/EP"}));
    QVERIFY(QFileInfo(runs.at(0).at(2)).fileName().startsWith("envtest"));
    QVERIFY(runs.at(0).at(2).endsWith(".cpp"));
}

void tst_MsvcToolChain::macroProbeSource()
{
    const QByteArray source = msvcMacroProbeSource();
    // In the macro's body "V##x" pastes the bare name while the second x is expanded, so a set
    // _MSC_VER prints "V_MSC_VER=1929". This is the form macroProbe() feeds back.
    QVERIFY(source.startsWith("#define __PPOUT__(x) V##x=x\n\n#if defined(_ATL_VER)\n"
                              "__PPOUT__(_ATL_VER)\n#endif\n#if defined(_CHAR_UNSIGNED)\n"));
    QVERIFY(source.endsWith("#if defined(__TIMESTAMP__)\n__PPOUT__(__TIMESTAMP__)\n#endif\n"
                            "\nvoid main(){}\n\n"));
    // There are 46 probed macros, each with its own condition and #endif. __PPOUT__( occurs 47
    // times because its definition counts too, so a new macro raises all three numbers.
    QCOMPARE(source.count("#if defined("), 46);
    QCOMPARE(source.count("#endif\n"), 46);
    QCOMPARE(source.count("__PPOUT__("), 47);
    QVERIFY(source.contains("#if defined(_MSC_VER)\n__PPOUT__(_MSC_VER)\n#endif\n"
                            "#if defined(__MSVC_RUNTIME_CHECKS)\n"));
}

void tst_MsvcToolChain::macroCacheIsPerFlagListAndBounded()
{
    const QString bin = m_dir->filePath("bin");
    const QString cl = writeFakeProgram(bin + "/cl.exe", 0, QString());
    // The compiler answers the same for any flags, so differences between results can only come
    // from the flag lists.
    QVERIFY(writeFile(cl + ".out", crlf({"V_MSC_VER=1929"})));
    setCaptureOutput(crlf({marker, "PATH=" + bin.toLocal8Bit() + ":/usr/bin:/bin", marker}));
    auto tc = chainWithBatchFile();

    const QByteArray withFoo = tc->predefinedMacros({"/DFOO"});
    const QByteArray withBar = tc->predefinedMacros({"/DBAR"});
    QVERIFY(withFoo.contains("#define FOO\n"));
    QVERIFY(withBar.contains("#define BAR\n"));
    QVERIFY(!withBar.contains("FOO"));
    // Answered from the cache. It also makes "/DFOO" more recently used than "/DBAR", which
    // decides the eviction below.
    QCOMPARE(tc->predefinedMacros({"/DFOO"}), withFoo);
    QCOMPARE(runsOf(cl).size(), 2);

    // Sixteen more lists push out the least recently used one, "/DBAR".
    for (int i = 0; i < 15; ++i)
        tc->predefinedMacros({QString("/DN%1").arg(i)});
    // 2 runs from before plus 15 new lists.
    QCOMPARE(runsOf(cl).size(), 17);
    tc->predefinedMacros({"/DFOO"});
    // "/DFOO" and the 15 new lists are the 16 entries still held, so this call needs no run.
    QCOMPARE(runsOf(cl).size(), 17);
    tc->predefinedMacros({"/DBAR"});
    // "/DBAR" was the seventeenth and had to be computed again. A cache one entry larger would
    // still hold it; one entry smaller would have lost "/DFOO" above.
    QCOMPARE(runsOf(cl).size(), 18);
}

void tst_MsvcToolChain::makeCommand_data()
{
    QTest::addColumn<bool>("useJom");
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QString>("expected");

    // An expected value with a slash is a program found in PATH; a bare name is what comes back if
    // nothing was found.
    QTest::newRow("jom-found") << true << QStringList({"jom.exe", "nmake.exe"}) << "bin/jom.exe";
    // With jom switched on, nmake is still used if only that is there; if neither is, the bare
    // name is the one of jom.
    QTest::newRow("jom-on-only-nmake") << true << QStringList({"nmake.exe"}) << "bin/nmake.exe";
    QTest::newRow("jom-on-nothing") << true << QStringList() << "jom.exe";
    QTest::newRow("jom-off-ignores-jom") << false << QStringList({"jom.exe", "nmake.exe"})
                                         << "bin/nmake.exe";
    QTest::newRow("jom-off-nothing") << false << QStringList() << "nmake.exe";
}

void tst_MsvcToolChain::makeCommand()
{
    QFETCH(bool, useJom);
    QFETCH(QStringList, programs);
    QFETCH(QString, expected);

    const QString bin = m_dir->filePath("bin");
    QDir().mkpath(bin);
    for (const QString &program : programs)
        QVERIFY(writeFile(bin + '/' + program, "#!/bin/sh\n", true));

    // An environment with nothing but PATH, so a real jom or nmake on the machine cannot be picked
    // up.
    Utils::Environment env;
    env.set("PATH", bin);
    const QString command = msvcMakeCommand(env, useJom);
    // The project explorer's switch is on by default.
    if (useJom)
        QCOMPARE(chainWithBatchFile()->makeCommand(env), command);

    // "bin/jom.exe" becomes a full path in the temporary folder, whereas a fallback such as
    // "nmake.exe" is compared as it is.
    QCOMPARE(command, expected.contains('/') ? m_dir->filePath(expected) : expected);
}

void tst_MsvcToolChain::warningFlags_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<ToolChain::WarningFlags>("expected");

    // What "/W1" is expected to switch on.
    const ToolChain::WarningFlags level1 = ToolChain::WarnUnknownPragma
            | ToolChain::WarnIgnoredQualifiers | ToolChain::WarnHiddenLocals
            | ToolChain::WarnDeprecated | ToolChain::WarnUnusedParams;
    // The fuller set includes the first one and is expected alike for "/W3", "/W4" and "/Wall".
    const ToolChain::WarningFlags level2 = level1 | ToolChain::WarningsAll
            | ToolChain::WarnSignedComparison | ToolChain::WarnUnusedLocals
            | ToolChain::WarnUninitializedVars;

    QTest::newRow("none") << QStringList() << ToolChain::WarningFlags();
    // Flags are read from left to right: the level sets the whole group, then "/wd4100" takes the
    // unused parameters out. A dash works like a slash.
    QTest::newRow("dash-level1-then-disable-4100") << QStringList({"-W1", "/wd4100"})
                                                   << (level1 & ~ToolChain::WarnUnusedParams);
    QTest::newRow("dash-disable-4996") << QStringList({"/W4", "-wd4996"})
                                       << (level2 & ~ToolChain::WarnDeprecated);
    QTest::newRow("level2-holds-level1") << QStringList({"/W3"}) << level2;
    QTest::newRow("wall") << QStringList({"/Wall"}) << level2;
    // "/W0" and "/w" wipe out what earlier flags had set.
    QTest::newRow("w0-clears") << QStringList({"/W4", "/W0"}) << ToolChain::WarningFlags();
    QTest::newRow("w-clears") << QStringList({"/W4", "/w"}) << ToolChain::WarningFlags();
    // A level replaces the one before it instead of adding to it, so "/W4" followed by "/W1"
    // leaves the smaller set.
    QTest::newRow("later-level-overrides") << QStringList({"/W4", "/W1"}) << level1;
    QTest::newRow("enable-one") << QStringList({"/w4263"})
                                << ToolChain::WarningFlags(ToolChain::WarnOverloadedVirtual);
    // 4101 and 4189 share one flag, so disabling either one clears what the other had set.
    QTest::newRow("both-unused-locals") << QStringList({"/w4101", "/wd4189"})
                                        << ToolChain::WarningFlags();
    // Unknown numbers and text that is no number are ignored and leave the set as it was.
    QTest::newRow("number-outside-table") << QStringList({"/W1", "/wd1234"}) << level1;
    QTest::newRow("not-a-number") << QStringList({"/W1", "/wdabc"}) << level1;
    QTest::newRow("wx-keeps") << QStringList({"/W1", "/WX"}) << level1;
    // "/wall" is not "/Wall" and sets nothing.
    QTest::newRow("case-sensitive") << QStringList({"/wall"}) << ToolChain::WarningFlags();
}

void tst_MsvcToolChain::warningFlags()
{
    QFETCH(QStringList, flags);
    QFETCH(ToolChain::WarningFlags, expected);
    auto tc = chainWithBatchFile();
    QCOMPARE(int(tc->warningFlags(flags)), int(expected));
}

void tst_MsvcToolChain::compilerFlags_data()
{
    QTest::addColumn<Abi::OSFlavor>("flavor");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<ToolChain::CompilerFlags>("expected");

    // Microsoft extensions are on unless "/Za" turns them off.
    QTest::newRow("default") << Abi::WindowsMsvc2019Flavor << QStringList()
                             << ToolChain::CompilerFlags(ToolChain::MicrosoftExtensions);
    QTest::newRow("za-openmp") << Abi::WindowsMsvc2019Flavor << QStringList({"/Za", "/openmp"})
                               << ToolChain::CompilerFlags(ToolChain::OpenMP);
    // The C++11 flag comes from the flavour and not from a switch: it is expected for 2010 and
    // 2015, but not for 2008 or 2019.
    QTest::newRow("msvc2010-cxx11") << Abi::WindowsMsvc2010Flavor << QStringList({"/Za", "/openmp"})
                                    << (ToolChain::OpenMP | ToolChain::StandardCxx11);
    QTest::newRow("msvc2015-cxx11") << Abi::WindowsMsvc2015Flavor << QStringList()
                                    << (ToolChain::MicrosoftExtensions | ToolChain::StandardCxx11);
    QTest::newRow("msvc2008-no-cxx11") << Abi::WindowsMsvc2008Flavor << QStringList()
                                       << ToolChain::CompilerFlags(ToolChain::MicrosoftExtensions);
    // Only the exact element "/openmp" counts; a longer flag that starts with it does not.
    QTest::newRow("openmp-exact-element") << Abi::WindowsMsvc2019Flavor << QStringList({"/openmp:llvm"})
                                          << ToolChain::CompilerFlags(ToolChain::MicrosoftExtensions);
}

void tst_MsvcToolChain::compilerFlags()
{
    QFETCH(Abi::OSFlavor, flavor);
    QFETCH(QStringList, flags);
    QFETCH(ToolChain::CompilerFlags, expected);

    const Abi abi(Abi::X86Architecture, Abi::WindowsOS, flavor, Abi::PEFormat, 64);
    MsvcToolChain tc("VS", abi, m_batch, "amd64");
    QCOMPARE(int(tc.compilerFlags(flags)), int(expected));
}

void tst_MsvcToolChain::storedForm_data()
{
    QTest::addColumn<Abi::OSFlavor>("flavor");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("storedAbi");

    // The newest flavours have no string form: such a chain is not restored but
    // detected again, with its flavour.
    QTest::newRow("msvc2017") << Abi::WindowsMsvc2017Flavor << "x86"
                              << "x86-windows-unknown-pe-64bit";
    QTest::newRow("msvc2019") << Abi::WindowsMsvc2019Flavor << "amd64"
                              << "x86-windows-unknown-pe-64bit";
    QTest::newRow("msvc2022") << Abi::WindowsMsvc2022Flavor << "amd64_arm64"
                              << "x86-windows-unknown-pe-64bit";
    // The one row whose Abi can be read back from its text, so it alone reaches the round-trip
    // checks. It also covers a chain without an argument.
    QTest::newRow("msvc2015-no-argument") << Abi::WindowsMsvc2015Flavor << ""
                                          << "x86-windows-msvc2015-pe-64bit";
}

void tst_MsvcToolChain::storedForm()
{
    QFETCH(Abi::OSFlavor, flavor);
    QFETCH(QString, arg);
    QFETCH(QString, storedAbi);

    const Abi abi(Abi::X86Architecture, Abi::WindowsOS, flavor, Abi::PEFormat, 64);
    MsvcToolChain tc("Stored", abi, m_batch, arg, ToolChain::AutoDetection);
    QVariantMap map = tc.toMap();
    // An empty argument is not written at all, so the key itself is absent.
    QCOMPARE(map.contains("ProjectExplorer.MsvcToolChain.VarsBatArg"), !arg.isEmpty());
    QCOMPARE(map.value("ProjectExplorer.MsvcToolChain.SupportedAbi").toString(), storedAbi);
    // On this host native separators are already slashes, so the backslashes are forced. The
    // restored chain must nevertheless report the path with slashes.
    map.insert("ProjectExplorer.MsvcToolChain.VarsBat", QDir::toNativeSeparators(m_batch)
               .replace('/', '\\'));

    MsvcToolChainFactory factory;
    // Holds for all rows, even those whose restore() then fails: this question does not depend on
    // the stored Abi being readable.
    QVERIFY(factory.canRestore(map));
    std::unique_ptr<ToolChain> restored(factory.restore(map));
    // An Abi text with "unknown" in it is not valid, and restoring gives null instead of a chain
    // with a wrong target.
    if (!Abi(storedAbi).isValid()) {
        QVERIFY(!restored);
        return;
    }
    QVERIFY(restored);
    auto msvc = static_cast<MsvcToolChain *>(restored.get());
    QCOMPARE(msvc->varsBat(), m_batch);
    QCOMPARE(msvc->varsBatArg(), arg);
    QCOMPARE(msvc->targetAbi(), abi);
    QCOMPARE(msvc->displayName(), QString("Stored"));
    // The id survives too, so anything that refers to the chain by id finds the restored one.
    QCOMPARE(msvc->id(), tc.id());
    QVERIFY(*msvc == tc);
    // Storing the restored chain again gives the same map, with the path in its slash form and not
    // the backslashes inserted above.
    QCOMPARE(msvc->toMap(), tc.toMap());

    // A readable Abi and a batch file are both required: lacking either one, restore() gives null.
    QVariantMap withoutAbi = map;
    withoutAbi.insert("ProjectExplorer.MsvcToolChain.SupportedAbi", "x86-windows-unknown-pe-64bit");
    QVERIFY(!factory.restore(withoutAbi));
    QVariantMap withoutBatch = map;
    withoutBatch.remove("ProjectExplorer.MsvcToolChain.VarsBat");
    QVERIFY(!factory.restore(withoutBatch));
}

void tst_MsvcToolChain::equality()
{
    MsvcToolChain a("A", msvc2019x64, m_batch, "amd64", ToolChain::AutoDetection);
    MsvcToolChain b("B", msvc2019x64, m_batch, "amd64", ToolChain::AutoDetection);
    MsvcToolChain otherArg("A", msvc2019x64, m_batch, "x86", ToolChain::AutoDetection);
    // The display names differ, so they take no part in the comparison; batch file and argument
    // do, as the checks below show.
    QVERIFY(a == b);
    QVERIFY(!(a == otherArg));
    QVERIFY(a.isValid());
    // A valid chain needs a batch file that exists, is executable and is a file: the missing path,
    // the plain file and the folder each break one of these.
    QVERIFY(!MsvcToolChain("A", msvc2019x64, m_dir->filePath("none.bat"), "x86").isValid());
    const QString notExecutable = m_dir->filePath("plain.bat");
    QVERIFY(writeFile(notExecutable, "rem\r\n"));
    QVERIFY(!MsvcToolChain("A", msvc2019x64, notExecutable, "x86").isValid());
    QVERIFY(!MsvcToolChain("A", msvc2019x64, m_dir->path(), "x86").isValid());
    // The file does not exist, which has no bearing on equality; a different path is enough.
    MsvcToolChain otherBatch("A", msvc2019x64, m_dir->filePath("VC/other.bat"), "amd64",
                             ToolChain::AutoDetection);
    QVERIFY(!(a == otherBatch));
    QCOMPARE(a.typeDisplayName(), QString("MSVC"));
}

void tst_MsvcToolChain::hostPlatforms_data()
{
    QTest::addColumn<Utils::HostOsInfo::HostArchitecture>("host");
    QTest::addColumn<MsvcToolChain::Platform>("platform");
    QTest::addColumn<bool>("supported");

    using H = Utils::HostOsInfo;
    QTest::newRow("x86-host-x86") << H::HostArchitectureX86 << MsvcToolChain::x86 << true;
    QTest::newRow("x86-host-amd64") << H::HostArchitectureX86 << MsvcToolChain::amd64 << false;
    // A cross compiler counts by the host part of its name, so x86_arm64 is offered on x86
    // although its target is not.
    QTest::newRow("x86-host-cross-arm64") << H::HostArchitectureX86 << MsvcToolChain::x86_arm64 << true;
    QTest::newRow("amd64-host-amd64") << H::HostArchitectureAMD64 << MsvcToolChain::amd64 << true;
    QTest::newRow("amd64-host-x86") << H::HostArchitectureAMD64 << MsvcToolChain::x86 << true;
    // A 64-bit host is not enough: native ia64 tools are only for the Itanium host.
    QTest::newRow("amd64-host-ia64") << H::HostArchitectureAMD64 << MsvcToolChain::ia64 << false;
    QTest::newRow("itanium-host-ia64") << H::HostArchitectureItanium << MsvcToolChain::ia64 << true;
    QTest::newRow("arm-host-arm") << H::HostArchitectureArm << MsvcToolChain::arm << true;
    QTest::newRow("unknown-host-arm64") << H::HostArchitectureUnknown << MsvcToolChain::arm64 << false;
}

void tst_MsvcToolChain::hostPlatforms()
{
    QFETCH(Utils::HostOsInfo::HostArchitecture, host);
    QFETCH(MsvcToolChain::Platform, platform);
    QFETCH(bool, supported);
    QCOMPARE(hostSupportsPlatform(platform, host), supported);
}

void tst_MsvcToolChain::hostPlatformLists_data()
{
    QTest::addColumn<Utils::HostOsInfo::HostArchitecture>("host");
    QTest::addColumn<QStringList>("supported");

    using H = Utils::HostOsInfo;
    // On an x86 host only the x86 tools and the cross compilers that run on x86 are offered; the
    // AMD64 host has all of these and its own.
    const QStringList x86 = {"x86", "x86_amd64", "x86_ia64", "x86_arm", "x86_arm64"};
    QTest::newRow("x86") << H::HostArchitectureX86 << x86;
    QTest::newRow("amd64") << H::HostArchitectureAMD64
                           << QStringList({"x86", "amd64", "x86_amd64", "x86_ia64", "x86_arm",
                                           "amd64_arm", "amd64_x86", "x86_arm64", "amd64_arm64"});
    QTest::newRow("itanium") << H::HostArchitectureItanium << QStringList("ia64");
    QTest::newRow("arm") << H::HostArchitectureArm << QStringList("arm");
    QTest::newRow("unknown") << H::HostArchitectureUnknown << QStringList();
}

// Over every platform, in the order of the enumeration.
void tst_MsvcToolChain::hostPlatformLists()
{
    QFETCH(Utils::HostOsInfo::HostArchitecture, host);
    QFETCH(QStringList, supported);
    QStringList found;
    // The loop counts on the enumeration being without gaps from x86 to arm64_amd64. A platform
    // added after the last one would not be visited until this bound is moved.
    for (int p = MsvcToolChain::x86; p <= MsvcToolChain::arm64_amd64; ++p) {
        if (hostSupportsPlatform(MsvcToolChain::Platform(p), host))
            found << MsvcToolChain::platformName(MsvcToolChain::Platform(p));
    }
    QCOMPARE(found, supported);
}

void tst_MsvcToolChain::platformTable_data()
{
    QTest::addColumn<MsvcToolChain::Platform>("platform");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("oldLayout");
    QTest::addColumn<QString>("abi");

    using P = MsvcToolChain;
    // For each platform: its name, its batch file in the layout with bin folders, and the Abi
    // expected for version 14.0. In cross names the second part is the target, so x86_arm has an
    // arm Abi.
    const struct { P::Platform platform; const char *name, *oldLayout, *abi; } rows[] = {
        {P::x86, "x86", "/bin/vcvars32.bat", "x86-windows-msvc2015-pe-32bit"},
        {P::amd64, "amd64", "/bin/amd64/vcvars64.bat", "x86-windows-msvc2015-pe-64bit"},
        {P::x86_amd64, "x86_amd64", "/bin/x86_amd64/vcvarsx86_amd64.bat", "x86-windows-msvc2015-pe-64bit"},
        {P::ia64, "ia64", "/bin/ia64/vcvars64.bat", "itanium-windows-msvc2015-pe-64bit"},
        {P::x86_ia64, "x86_ia64", "/bin/x86_ia64/vcvarsx86_ia64.bat", "itanium-windows-msvc2015-pe-64bit"},
        {P::arm, "arm", "/bin/arm/vcvarsarm.bat", "arm-windows-msvc2015-pe-32bit"},
        {P::x86_arm, "x86_arm", "/bin/x86_arm/vcvarsx86_arm.bat", "arm-windows-msvc2015-pe-32bit"},
        {P::amd64_arm, "amd64_arm", "/bin/amd64_arm/vcvarsamd64_arm.bat", "arm-windows-msvc2015-pe-32bit"},
        {P::amd64_x86, "amd64_x86", "/bin/amd64_x86/vcvarsamd64_x86.bat", "x86-windows-msvc2015-pe-32bit"},
        {P::x86_arm64, "x86_arm64", "/bin/x86_arm64/vcvarsx86_arm64.bat", "arm-windows-msvc2015-pe-64bit"},
        {P::amd64_arm64, "amd64_arm64", "/bin/amd64_arm64/vcvarsamd64_arm64.bat", "arm-windows-msvc2015-pe-64bit"},
        {P::arm64, "arm64", "/bin/arm64/vcvarsarm64.bat", "arm-windows-msvc2015-pe-64bit"},
        {P::arm64_x86, "arm64_x86", "/bin/arm64_x86/vcvarsarm64_x86.bat", "x86-windows-msvc2015-pe-32bit"},
        {P::arm64_amd64, "arm64_amd64", "/bin/arm64_amd64/vcvarsarm64_amd64.bat", "x86-windows-msvc2015-pe-64bit"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.platform << row.name << row.oldLayout << row.abi;
    // A value outside the enumeration gives an empty name, a path with nothing after the slash and
    // an unknown Abi.
    QTest::newRow("outside-table") << P::Platform(42) << "" << "/" << "unknown-windows-msvc2015-pe-unknown";
}

void tst_MsvcToolChain::platformTable()
{
    QFETCH(MsvcToolChain::Platform, platform);
    QFETCH(QString, name);
    QFETCH(QString, oldLayout);
    QFETCH(QString, abi);

    QCOMPARE(MsvcToolChain::platformName(platform), name);
    QCOMPARE(vcVarsBatFor("C:/vs/VC", platform, false), "C:/vs/VC" + oldLayout);
    // The newer layout has the same file names without the folders: "/bin/amd64/vcvars64.bat"
    // becomes "/vcvars64.bat".
    const QString batchFile = oldLayout.mid(oldLayout.lastIndexOf('/'));
    QCOMPARE(vcVarsBatFor("C:/vs/VC/Auxiliary/Build", platform, true),
             "C:/vs/VC/Auxiliary/Build" + batchFile);
    TestLib::MessageLog log;
    QCOMPARE(findAbiOfMsvc(MsvcToolChain::VS, platform, "14.0").toString(), abi);
    // Only the row outside the table has an empty name, and only there is a warning expected.
    QCOMPARE(log.warnings().size(), name.isEmpty() ? 1 : 0);
}

void tst_MsvcToolChain::vsFlavors_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<Abi::OSFlavor>("flavor");

    QTest::newRow("17") << "17.0" << Abi::WindowsMsvc2022Flavor;
    QTest::newRow("16") << "16.0" << Abi::WindowsMsvc2019Flavor;
    QTest::newRow("15") << "15.0" << Abi::WindowsMsvc2017Flavor;
    QTest::newRow("14") << "14.0" << Abi::WindowsMsvc2015Flavor;
    QTest::newRow("12") << "12.0" << Abi::WindowsMsvc2013Flavor;
    QTest::newRow("11") << "11.0" << Abi::WindowsMsvc2012Flavor;
    QTest::newRow("10") << "10.0" << Abi::WindowsMsvc2010Flavor;
    QTest::newRow("9") << "9.0" << Abi::WindowsMsvc2008Flavor;
    // 2005 is also what versions without an entry of their own get, as the two rows below show.
    QTest::newRow("8") << "8.0" << Abi::WindowsMsvc2005Flavor;
    // The SDK renaming is for SDK keys only.
    QTest::newRow("v7.1-stays") << "v7.1" << Abi::WindowsMsvc2005Flavor;
    QTest::newRow("6.1-stays") << "6.1" << Abi::WindowsMsvc2005Flavor;
}

void tst_MsvcToolChain::vsFlavors()
{
    QFETCH(QString, version);
    QFETCH(Abi::OSFlavor, flavor);
    // The same function serves Visual Studio and SDK versions. Its first argument decides how the
    // text is read: "v7.1" gives 2005 here but 2010 in sdkFlavors().
    QCOMPARE(findAbiOfMsvc(MsvcToolChain::VS, MsvcToolChain::x86, version),
             Abi(Abi::X86Architecture, Abi::WindowsOS, flavor, Abi::PEFormat, 32));
}

void tst_MsvcToolChain::vsWhereOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("found");

    // "@VS@" stands for a complete installation of version 16; ' for ".
    QTest::newRow("not-json") << QByteArray("no json") << QStringList("Could not parse json document from vswhere output.") << 0;
    QTest::newRow("empty-output") << QByteArray() << QStringList("Could not parse json document from vswhere output.") << 0;
    QTest::newRow("empty-array") << QByteArray("[]") << QStringList("Could not detect any versions from vswhere output.") << 0;
    // A number and an empty object are refused with the same warning, and the good entry after
    // them is still read.
    QTest::newRow("not-objects") << QByteArray("[1, {}, @VS@]")
                                 << QStringList({"Could not obtain object from vswhere version",
                                                 "Could not obtain object from vswhere version"}) << 1;
    QTest::newRow("no-version") << QByteArray("[{'installationPath': '@PATH@'}, @VS@]")
                                << QStringList("Could not obtain VS version from json output") << 1;
    // Versions without a dot, without a number in front of it, or with the number 0 are dropped
    // without a warning.
    QTest::newRow("version-without-dot-or-number") << QByteArray(
            "[{'installationPath': '@PATH@', 'installationVersion': '16'},"
            " {'installationPath': '@PATH@', 'installationVersion': 'x.1'},"
            " {'installationPath': '@PATH@', 'installationVersion': '0.1'}]")
            << QStringList() << 0;
    // The path is missing as well but is not reported, so the version is judged first.
    QTest::newRow("version-before-path") << QByteArray("[{'installationVersion': 'x.1'}]")
                                         << QStringList() << 0;
    // Two equal entries both stay in the list; duplicates are not merged at this stage.
    QTest::newRow("in-order") << QByteArray("[@VS@, @VS@]") << QStringList() << 2;
    QTest::newRow("no-setup-script") << QByteArray("[{'installationPath': '@PATH@/none', 'installationVersion': '16.0'}, @VS@]")
                                     << QStringList("Unable to find MSVC setup script @PATH@/none/VC/Auxiliary/Build in version 16")
                                     << 1;
}

void tst_MsvcToolChain::vsWhereOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, warnings);
    QFETCH(int, found);

    const QString vs = m_dir->filePath("vs");
    QVERIFY(writeFile(vs + "/VC/Auxiliary/Build/vcvarsall.bat", "rem\r\n", true));
    // The order of replacements matters: the inserted entry itself contains single quotes and
    // "@PATH@", so it goes in first. The path goes in last, so that its own characters are not
    // changed.
    output.replace("@VS@", "{'installationPath': '@PATH@', 'installationVersion': '16.2'}");
    output.replace('\'', '"');
    output.replace("@PATH@", vs.toUtf8());
    for (QString &warning : warnings)
        warning.replace("@PATH@/none/VC/Auxiliary/Build", QDir::toNativeSeparators(vs + "/none/VC/Auxiliary/Build"));

    TestLib::MessageLog log;
    const QList<VisualStudioInstallation> installations = parseVsWhereOutput(output);
    QCOMPARE(log.warnings(), warnings);
    QCOMPARE(installations.size(), found);
    for (const VisualStudioInstallation &i : installations) {
        // The name is built from the major number alone: "16.2" becomes "16.0".
        QCOMPARE(i.vsName, QString("16.0"));
        QCOMPARE(i.version, 16);
        QCOMPARE(i.path, vs);
        QCOMPARE(i.vcVarsPath, vs + "/VC/Auxiliary/Build");
        QCOMPARE(i.vcVarsAll, vs + "/VC/Auxiliary/Build/vcvarsall.bat");
    }
}

void tst_MsvcToolChain::sdkFlavors_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Abi::OSFlavor>("flavor");

    // The leading "v" is optional, as "6.1" shows, but a trailing "A" makes a difference: "v7.0"
    // is 2008 and "v7.0A" is 2010.
    QTest::newRow("v7.0") << "v7.0" << Abi::WindowsMsvc2008Flavor;
    QTest::newRow("6.1") << "6.1" << Abi::WindowsMsvc2008Flavor;
    QTest::newRow("v7.0A") << "v7.0A" << Abi::WindowsMsvc2010Flavor;
    QTest::newRow("v7.1") << "v7.1" << Abi::WindowsMsvc2010Flavor;
    // Keys that match neither group end up as 2005, even a higher one such as "v8.0".
    QTest::newRow("v6.0A") << "v6.0A" << Abi::WindowsMsvc2005Flavor;
    QTest::newRow("v8.0") << "v8.0" << Abi::WindowsMsvc2005Flavor;
}

void tst_MsvcToolChain::sdkFlavors()
{
    QFETCH(QString, key);
    QFETCH(Abi::OSFlavor, flavor);
    const Abi abi = findAbiOfMsvc(MsvcToolChain::WindowsSDK, MsvcToolChain::amd64, key);
    QCOMPARE(abi, Abi(Abi::X86Architecture, Abi::WindowsOS, flavor, Abi::PEFormat, 64));
}

void tst_MsvcToolChain::detectFromVsWhere()
{
    if (Utils::HostOsInfo::hostArchitecture() != Utils::HostOsInfo::HostArchitectureAMD64)
        QSKIP("The amd64 platform is offered on AMD64 hosts only.");

    const QString programFiles = m_dir->filePath("pf");
    // The locator is expected at this fixed place below the folder named by ProgramFiles(x86).
    const QString vswhere = writeFakeProgram(
                programFiles + "/Microsoft Visual Studio/Installer/vswhere.exe", 0, QString());
    const QString vs = m_dir->filePath("vs2019");
    QVERIFY(writeFile(vs + "/VC/Auxiliary/Build/vcvarsall.bat", "rem\r\n", true));
    // The batch file of a single platform sits beside vcvarsall.bat, so exactly one chain is
    // expected.
    QVERIFY(writeFile(vs + "/VC/Auxiliary/Build/vcvars64.bat", "rem\r\n", true));
    // Only the first entry is complete. The second lacks a path and causes the one expected
    // warning; the third has a version without a dot and is dropped silently.
    QVERIFY(writeFile(vswhere + ".out", "[\r\n {\"installationPath\": \"" + vs.toUtf8()
                      + "\", \"installationVersion\": \"16.11.31727.386\"},\r\n"
                        " {\"installationVersion\": \"17.0\"},\r\n"
                        " {\"installationPath\": \"/x\", \"installationVersion\": \"nodot\"}\r\n]\r\n"));
    EnvironmentValue programFilesEnv("ProgramFiles(x86)", programFiles.toLocal8Bit());
    // The registry is asked only when the locator finds nothing.
    const QString vs2015 = m_dir->filePath("vs2015");
    // A complete installation that would produce a chain of its own if the registry were read,
    // which the size check below would notice.
    QVERIFY(writeFile(vs2015 + "/VC/vcvarsall.bat", "rem\r\n", true));
    QVERIFY(writeFile(vs2015 + "/VC/bin/amd64/vcvars64.bat", "rem\r\n", true));
    InMemoryRegistry registry;
    registry.setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\SxS\\VS7",
                      "14.0", vs2015);
    WindowsRegistry::setInstanceForTesting(&registry);
    // Here the argument string goes through the shell, whose "*" must match nothing.
    const QString cwd = QDir::currentPath();
    // With no files here the shell leaves "*" as it is, and the locator receives it literally.
    const QString empty = m_dir->filePath("empty");
    QDir().mkpath(empty);
    QDir::setCurrent(empty);

    TestLib::MessageLog log;
    MsvcToolChainFactory factory;
    const QList<ToolChain *> found = factory.autoDetect({});
    // Put back before any check, because a failing check returns at once and would leave the
    // process in a folder that cleanup() deletes.
    QDir::setCurrent(cwd);
    // value(0) is null for an empty list, so this works even if nothing was found, and the chain
    // is freed however the checks below end.
    const std::unique_ptr<ToolChain> owner(found.value(0));

    QCOMPARE(found.size(), 1);
    auto tc = static_cast<MsvcToolChain *>(found.at(0));
    QCOMPARE(tc->displayName(), QString("Microsoft Visual C++ Compiler 16.0 (amd64)"));
    // The chain runs vcvarsall.bat with the platform as argument; vcvars64.bat only proved that
    // the platform is installed.
    QCOMPARE(tc->varsBat(), vs + "/VC/Auxiliary/Build/vcvarsall.bat");
    QCOMPARE(tc->varsBatArg(), QString("amd64"));
    QCOMPARE(tc->targetAbi(), msvc2019x64);
    QVERIFY(tc->isAutoDetected());
    QCOMPARE(log.warnings(), QStringList("Could not obtain VS installation path from json output"));
    // One run with exactly these arguments; "*" arriving unchanged shows that it was not expanded.
    QCOMPARE(runsOf(vswhere), QList<QStringList>(
                 {{"-products", "*", "-prerelease", "-legacy", "-format", "json", "-utf8"}}));
}

void tst_MsvcToolChain::detectFromRegistryBothLayouts()
{
    if (Utils::HostOsInfo::hostArchitecture() != Utils::HostOsInfo::HostArchitectureAMD64)
        QSKIP("The amd64 platforms are offered on AMD64 hosts only.");

    // Version 14 keeps its batch files in per-platform bin folders, 15 and later beside
    // vcvarsall; a batch file where the other layout would have it proves nothing.
    const QString vs14 = m_dir->filePath("vs14");
    // Two of these must yield nothing: bin/ia64/vcvars64.bat because this host does not support
    // ia64, and the last one because it lies outside the bin folders.
    for (const char *file : {"vcvarsall.bat", "bin/vcvars32.bat", "bin/amd64/vcvars64.bat",
                             "bin/x86_amd64/vcvarsx86_amd64.bat", "bin/amd64_x86/vcvarsamd64_x86.bat",
                             "bin/x86_arm/vcvarsx86_arm.bat", "bin/ia64/vcvars64.bat",
                             "vcvarsamd64_arm.bat"}) {
        QVERIFY(writeFile(vs14 + "/VC/" + file, "rem\r\n", true));
    }
    const QString vs15 = m_dir->filePath("vs15");
    // Here bin/vcvars32.bat is in the wrong place, so no x86 chain may appear for version 15.
    for (const char *file : {"vcvarsall.bat", "vcvars64.bat", "vcvarsamd64_arm64.bat",
                             "bin/vcvars32.bat"}) {
        QVERIFY(writeFile(vs15 + "/VC/Auxiliary/Build/" + file, "rem\r\n", true));
    }
    InMemoryRegistry registry;
    const QString vs7 = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\SxS\\VS7";
    // Backslashes and a trailing separator must both be cleaned away, or the batch paths compared
    // below would not match.
    registry.setValue(vs7, "14.0", QDir::toNativeSeparators(vs14).replace('/', '\\') + '\\');
    registry.setValue(vs7, "15.0", vs15);
    // A value name without a "." is no version.
    registry.setValue(vs7, "14", vs14);
    WindowsRegistry::setInstanceForTesting(&registry);
    // The folder has no locator in it, so detection goes on to the registry, and does so without a
    // warning.
    EnvironmentValue programFilesEnv("ProgramFiles(x86)", m_dir->filePath("pf").toLocal8Bit());

    TestLib::MessageLog log;
    MsvcToolChainFactory factory;
    const QList<ToolChain *> found = factory.autoDetect({});
    // Everything to be compared is copied into strings first, so the chains can be deleted before
    // a failing check can leave the function.
    QStringList shown;
    for (ToolChain *tc : found) {
        auto msvc = static_cast<MsvcToolChain *>(tc);
        shown << tc->displayName() + '|' + msvc->varsBat() + '|' + msvc->varsBatArg() + '|'
                 + tc->targetAbi().toString();
    }
    qDeleteAll(found);
    QCOMPARE(log.warnings(), QStringList());
    const QString all14 = vs14 + "/VC/vcvarsall.bat";
    const QString all15 = vs15 + "/VC/Auxiliary/Build/vcvarsall.bat";
    // Five platforms for 14.0 and two for 15.0, in the order detection returns them. Version 15
    // shows "unknown" because its flavour has no word in the string form.
    QCOMPARE(shown, QStringList({
        "Microsoft Visual C++ Compiler 14.0 (x86)|" + all14 + "|x86|x86-windows-msvc2015-pe-32bit",
        "Microsoft Visual C++ Compiler 14.0 (amd64_x86)|" + all14 + "|amd64_x86|x86-windows-msvc2015-pe-32bit",
        "Microsoft Visual C++ Compiler 14.0 (amd64)|" + all14 + "|amd64|x86-windows-msvc2015-pe-64bit",
        "Microsoft Visual C++ Compiler 14.0 (x86_amd64)|" + all14 + "|x86_amd64|x86-windows-msvc2015-pe-64bit",
        "Microsoft Visual C++ Compiler 14.0 (x86_arm)|" + all14 + "|x86_arm|arm-windows-msvc2015-pe-32bit",
        "Microsoft Visual C++ Compiler 15.0 (amd64)|" + all15 + "|amd64|x86-windows-unknown-pe-64bit",
        "Microsoft Visual C++ Compiler 15.0 (amd64_arm64)|" + all15 + "|amd64_arm64|arm-windows-unknown-pe-64bit"}));
}

void tst_MsvcToolChain::vsWhereObjectFallsBackToRegistry()
{
    const QString programFiles = m_dir->filePath("pf");
    const QString vswhere = writeFakeProgram(
                programFiles + "/Microsoft Visual Studio/Installer/vswhere.exe", 0, QString());
    // An object instead of the expected array: valid JSON, but no versions can be taken from it.
    QVERIFY(writeFile(vswhere + ".out", "{\"installationVersion\": \"16.0\"}\r\n"));
    EnvironmentValue programFilesEnv("ProgramFiles(x86)", programFiles.toLocal8Bit());

    InMemoryRegistry registry;
    const QString vs7 = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\SxS\\VS7";
    const QString noVc = m_dir->filePath("vs2015");
    QDir().mkpath(noVc);
    // The folder exists but has no VC subfolder. The trailing slash must not show up doubled in
    // the warning below.
    registry.setValue(vs7, "14.0", QDir::toNativeSeparators(noVc) + '/');
    // Without a dot this is not a version and is passed over without a warning.
    registry.setValue(vs7, "garbage", "/nowhere");
    WindowsRegistry::setInstanceForTesting(&registry);

    TestLib::MessageLog log;
    MsvcToolChainFactory factory;
    QVERIFY(factory.autoDetect({}).isEmpty());
    // One warning from each source, in the order in which they are tried.
    QCOMPARE(log.warnings(), QStringList({
        "Could not detect any versions from vswhere output.",
        "Unable to find MSVC setup script " + QDir::toNativeSeparators(noVc + "/VC")
                + " in version 14"}));
}

void tst_MsvcToolChain::detectSdksDefaultFirst()
{
    InMemoryRegistry registry;
    const QString sdks = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SDKs\\Windows";
    const QString sdk70 = m_dir->filePath("sdk70");
    const QString sdk71 = m_dir->filePath("sdk71");
    const QString noBin = m_dir->filePath("sdk80");
    QVERIFY(writeFile(sdk70 + "/bin/SetEnv.cmd", "rem\r\n", true));
    QVERIFY(writeFile(sdk71 + "/bin/SetEnv.cmd", "rem\r\n", true));
    QDir().mkpath(noBin);
    // Names the 7.1 folder, which puts its chains first although the key for 7.0 was entered
    // earlier.
    registry.setValue(sdks, "CurrentInstallFolder", sdk71);
    registry.setValue(sdks, "v7.0/ProductName", "SDK 7.0");
    registry.setValue(sdks, "v7.0/InstallationFolder", sdk70);
    registry.setValue(sdks, "v7.1/ProductName", "SDK 7.1");
    registry.setValue(sdks, "v7.1/InstallationFolder", sdk71);
    registry.setValue(sdks, "v8.0/ProductName", "SDK 8.0");
    // The folder exists but holds no bin/SetEnv.cmd, so the version contributes nothing.
    registry.setValue(sdks, "v8.0/InstallationFolder", noBin);
    registry.setValue(sdks, "v6.0A/ProductName", "SDK without folder");
    WindowsRegistry::setInstanceForTesting(&registry);

    // A key without a folder must not find the "bin" of the working folder.
    const QString cwd = QDir::currentPath();
    // This folder does contain bin/SetEnv.cmd, so a path built from an empty folder name would
    // find it and add false chains.
    QDir::setCurrent(sdk70);
    MsvcToolChainFactory factory;
    QList<ToolChain *> found = factory.autoDetect({});
    QDir::setCurrent(cwd);
    QStringList shown;
    for (ToolChain *tc : found) {
        auto msvc = static_cast<MsvcToolChain *>(tc);
        shown << tc->displayName() + '|' + msvc->varsBatArg() + '|' + tc->targetAbi().toString();
    }
    qDeleteAll(found);
    // Each SDK gives four chains from its one batch file, with arguments in the script's own form
    // such as "/x64". The host is not considered, so ia64 and arm64 appear everywhere and the test
    // needs no skip.
    QCOMPARE(shown, QStringList({
        "SDK 7.1 (x86)|/x86|x86-windows-msvc2010-pe-32bit",
        "SDK 7.1 (amd64)|/x64|x86-windows-msvc2010-pe-64bit",
        "SDK 7.1 (ia64)|/ia64|itanium-windows-msvc2010-pe-64bit",
        "SDK 7.1 (arm64)|/arm64|arm-windows-msvc2010-pe-64bit",
        "SDK 7.0 (x86)|/x86|x86-windows-msvc2008-pe-32bit",
        "SDK 7.0 (amd64)|/x64|x86-windows-msvc2008-pe-64bit",
        "SDK 7.0 (ia64)|/ia64|itanium-windows-msvc2008-pe-64bit",
        "SDK 7.0 (arm64)|/arm64|arm-windows-msvc2008-pe-64bit"}));

    // Without a current installation folder no SDK is detected, although the keys for the versions
    // are still there.
    registry.setValue(sdks, "CurrentInstallFolder", QString());
    QVERIFY(factory.autoDetect({}).isEmpty());
}

void tst_MsvcToolChain::knownToolChainIsReused()
{
    InMemoryRegistry registry;
    const QString sdks = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SDKs\\Windows";
    const QString sdk = m_dir->filePath("sdk");
    QVERIFY(writeFile(sdk + "/bin/SetEnv.cmd", "rem\r\n", true));
    registry.setValue(sdks, "CurrentInstallFolder", sdk);
    registry.setValue(sdks, "v7.1/ProductName", "SDK");
    registry.setValue(sdks, "v7.1/InstallationFolder", sdk);
    WindowsRegistry::setInstanceForTesting(&registry);

    // Same batch file and argument as the second chain detection would create, but another Abi and
    // name. It is taken over all the same, so those two do not decide the match.
    MsvcToolChain known("Renamed by user", msvc2019x64, sdk + "/bin/SetEnv.cmd", "/x64",
                        ToolChain::AutoDetectionFromSettings);
    MsvcToolChainFactory factory;
    const QList<ToolChain *> found = factory.autoDetect({&known});
    QCOMPARE(found.size(), 4);
    // The pointer itself is returned in the place where a new amd64 chain would be, so callers
    // must expect known and new chains mixed in the list.
    QCOMPARE(found.at(1), &known);
    QCOMPARE(known.displayName(), QString("Renamed by user"));
    // The known chain is a local variable here and must not be deleted; the other three belong to
    // the caller.
    for (ToolChain *tc : found) {
        if (tc != &known)
            delete tc;
    }
}

void tst_MsvcToolChain::detectFixedFolders()
{
    if (Utils::HostOsInfo::hostArchitecture() != Utils::HostOsInfo::HostArchitectureAMD64)
        QSKIP("The amd64 platform is offered on AMD64 hosts only.");

    const QString programFiles = m_dir->filePath("pf");
    // With neither a locator nor registry entries, detection is left to look into well-known
    // folders like this one.
    const QString buildTools2017 = programFiles
            + "/Microsoft Visual Studio/2017/BuildTools/VC/Auxiliary/Build";
    QVERIFY(writeFile(buildTools2017 + "/vcvarsall.bat", "rem\r\n", true));
    // The only platform file, so the 2017 tools give a single chain.
    QVERIFY(writeFile(buildTools2017 + "/vcvars64.bat", "rem\r\n", true));
    const QString buildTools2015 = programFiles
            + "/Microsoft Visual C++ Build Tools/vcbuildtools.bat";
    // The 2015 build tools need just this file: all six of their platforms come from it, without a
    // batch file for each one.
    QVERIFY(writeFile(buildTools2015, "rem\r\n", true));
    EnvironmentValue programFilesEnv("ProgramFiles(x86)", programFiles.toLocal8Bit());

    MsvcToolChainFactory factory;
    const QList<ToolChain *> found = factory.autoDetect({});
    QStringList shown;
    for (ToolChain *tc : found) {
        auto msvc = static_cast<MsvcToolChain *>(tc);
        shown << tc->displayName() + '|' + QFileInfo(msvc->varsBat()).fileName() + '|'
                 + msvc->varsBatArg() + '|' + tc->targetAbi().toString();
    }
    // The string form has no word for the 2017 flavour; the value keeps it.
    const Abi::OSFlavor firstFlavor = found.isEmpty() ? Abi::UnknownFlavor
                                                      : found.first()->targetAbi().osFlavor();
    qDeleteAll(found);
    QCOMPARE(firstFlavor, Abi::WindowsMsvc2017Flavor);
    // The names say x64 where the argument says amd64; both spellings are part of what is checked.
    QCOMPARE(shown, QStringList({
        "Microsoft Visual C++ Compiler 15.0 (amd64)|vcvarsall.bat|amd64|x86-windows-unknown-pe-64bit",
        "Microsoft Visual C++ Build Tools (x86)|vcbuildtools.bat|x86|x86-windows-msvc2015-pe-32bit",
        "Microsoft Visual C++ Build Tools (x64)|vcbuildtools.bat|amd64|x86-windows-msvc2015-pe-64bit",
        "Microsoft Visual C++ Build Tools (x86_arm)|vcbuildtools.bat|x86_arm|arm-windows-msvc2015-pe-32bit",
        "Microsoft Visual C++ Build Tools (x64_arm)|vcbuildtools.bat|amd64_arm|arm-windows-msvc2015-pe-32bit",
        "Microsoft Visual C++ Build Tools (x86_arm64)|vcbuildtools.bat|x86_arm64|arm-windows-msvc2015-pe-64bit",
        "Microsoft Visual C++ Build Tools (x64_arm64)|vcbuildtools.bat|amd64_arm64|arm-windows-msvc2015-pe-64bit"}));
}

void tst_MsvcToolChain::nothingWithoutProgramFiles()
{
    // Remembered apart from the value, so that a variable which was not set is not created
    // afterwards as an empty one.
    const bool had = qEnvironmentVariableIsSet("ProgramFiles(x86)");
    const QByteArray old = qgetenv("ProgramFiles(x86)");
    qunsetenv("ProgramFiles(x86)");
    TestLib::MessageLog log;
    MsvcToolChainFactory factory;
    const QList<ToolChain *> found = factory.autoDetect({});
    // Restored before the checks, since a failing one would return and leave the variable missing
    // for later tests.
    if (had)
        qputenv("ProgramFiles(x86)", old);
    QVERIFY(found.isEmpty());
    // A missing variable is a normal case and is not reported.
    QCOMPARE(log.warnings(), QStringList());
}

void tst_MsvcToolChain::configWidget_data()
{
    QTest::addColumn<QString>("varsBat");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("expected");

    const QString setEnv = "C:/sdk/bin/SetEnv.cmd";
    QTest::newRow("sdk-argument") << setEnv << "/x64" << QDir::toNativeSeparators(setEnv) + " /x64";
    // Without an argument only the path is shown, with no blank after it.
    QTest::newRow("no-argument") << setEnv << "" << QDir::toNativeSeparators(setEnv);
    // A stored path is shown as it is, never as markup or a link.
    const QString markup = "C:/<a href=\"file:///x\">sdk</a>/<b>bin</b>/SetEnv.cmd";
    QTest::newRow("markup-path") << markup << "" << QDir::toNativeSeparators(markup);
}

void tst_MsvcToolChain::configWidget()
{
    QFETCH(QString, varsBat);
    QFETCH(QString, arg);
    QFETCH(QString, expected);

    // A flavour with a stored form, so that the chain can be read back below.
    const Abi abi(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMsvc2015Flavor,
                  Abi::PEFormat, 64);
    // The name contains markup as well, so the name row can be checked for plain text just like
    // the path.
    MsvcToolChain tc("SDK <b>(amd64)</b>", abi, varsBat, arg);
    std::unique_ptr<ToolChainConfigWidget> widget(tc.configurationWidget());
    // The base class pointer must really hold the MSVC widget, and the caller owns it.
    QVERIFY(qobject_cast<MsvcToolChainConfigWidget *>(widget.get()));

    auto form = widget->findChild<QFormLayout *>();
    QVERIFY(form);
    // Goes from the field back to its label, so row 2 is proved to be the initialization row
    // before its contents are compared.
    auto label = qobject_cast<QLabel *>(form->labelForField(
                                            form->itemAt(2, QFormLayout::FieldRole)->widget()));
    QCOMPARE(label->text(), QString("Initialization:"));
    auto display = qobject_cast<QLabel *>(form->itemAt(2, QFormLayout::FieldRole)->widget());
    QCOMPARE(display->text(), expected);
    QCOMPARE(display->textFormat(), Qt::PlainText);
    QVERIFY(display->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The name takes up the whole of row 1 and has no label of its own, hence the spanning role.
    auto nameRow = qobject_cast<QLabel *>(form->itemAt(1, QFormLayout::SpanningRole)->widget());
    QCOMPARE(nameRow->text(), QString("SDK <b>(amd64)</b>"));
    QCOMPARE(nameRow->textFormat(), Qt::PlainText);
    // The error row comes last.
    QCOMPARE(form->rowCount(), 4);
    // Called by name through the meta-object system; the check also fails if no such invokable
    // method exists.
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "setErrorMessage", Q_ARG(QString, "failed")));
    auto errorRow = qobject_cast<QLabel *>(form->itemAt(3, QFormLayout::SpanningRole)->widget());
    QVERIFY(errorRow);
    QCOMPARE(errorRow->text(), QString("failed"));

    // The name row keeps the text it was built with: neither the new name nor discard() changes
    // it.
    tc.setDisplayName("Renamed");
    widget->discard();
    QVERIFY(!widget->isDirty());
    QCOMPARE(nameRow->text(), QString("SDK <b>(amd64)</b>"));
    QCOMPARE(display->text(), expected);
    // Applying without any edits must not write the old name back over the new one.
    widget->apply();
    QCOMPARE(tc.displayName(), QString("Renamed"));

    // Discarding reads the batch file and argument again.
    QVariantMap map = tc.toMap();
    map.insert("ProjectExplorer.MsvcToolChain.VarsBatArg", "/x86");
    // Reading the map changes the chain while the widget is open. It works only because the 2015
    // flavour survives the trip through its string form.
    QVERIFY(tc.fromMap(map));
    widget->discard();
    // The new argument appears after discard(), so the row is filled from the chain again and not
    // from a remembered text.
    QCOMPARE(display->text(), QDir::toNativeSeparators(varsBat) + " /x86");
}

// Unlike the parser test, this one creates widgets, so it needs a full application object.
QTEST_MAIN(tst_MsvcToolChain)

#include "tst_msvctoolchain.moc"
