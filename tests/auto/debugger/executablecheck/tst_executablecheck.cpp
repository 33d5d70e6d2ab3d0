#include "../peutils/peimage.h"

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/executablecheck.h>
#include <utils/savedaction.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using ProjectExplorer::Abi;
using Map = QMap<QString, QString>;

namespace {

const QString releaseWarning = "This does not seem to be a \"Debug\" build.\n"
                               "Setting breakpoints by file name and line number may fail.\n";

Abi abiOf(Abi::BinaryFormat format)
{
    return Abi(Abi::X86Architecture, format == Abi::PEFormat ? Abi::WindowsOS : Abi::LinuxOS,
               Abi::UnknownFlavor, format, 64);
}

// The texts of the warning boxes shown since the last call; closes them.
QStringList takeWarningBoxes()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == "Warning") {
            texts << box->text();
            box->close();
        }
    }
    return texts;
}

} // namespace

class tst_ExecutableCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void elfFixtures_data();
    void elfFixtures();
    void notExamined_data();
    void notExamined();
    void unreadableElf();
    void peExecutables_data();
    void peExecutables();
    void checkedBeforeEngineSetup();

private:
    void setWarnOnRelease(bool on) { settingAction(WarnOnReleaseBuilds)->setValue(on); }

    QStringList m_log;
    QTemporaryDir m_dir;
};

void tst_ExecutableCheck::initTestCase()
{
    QVERIFY(sourcePathMappingOptions());
    QVERIFY(settingAction(WarnOnReleaseBuilds));
    setShowMessageHook([this](const QString &message, int channel, int) {
        if (channel == ChannelDebug)
            m_log << message;
    });
}

void tst_ExecutableCheck::init()
{
    m_log.clear();
    setWarnOnRelease(true);
    // A pattern whose target expands to nothing is left out; without that it
    // would map the first string of all.
    sourcePathMappingOptions()->patternMappings = {
        {QRegExp("(/)"), QString()},
        {QRegExp("(/.*)/execcheckfixture\\.cpp"), "/local/sources"}};
    takeWarningBoxes();
}

void tst_ExecutableCheck::elfFixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("warnOnRelease");
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<bool>("warned");

    QTest::newRow("DWARF 4") << "execcheck_dwarf4" << true << true << false;
    // GCC 12's DWARF 5 keeps the file names in the line string table.
    QTest::newRow("default") << "execcheck_default" << true << true << false;
    QTest::newRow("stripped") << "execcheck_stripped" << true << false << true;
    QTest::newRow("stripped, no warning wanted") << "execcheck_stripped" << false << false
                                                 << false;
    QTest::newRow("debug link") << "execcheck_linked" << true << false << false;
}

void tst_ExecutableCheck::elfFixtures()
{
    QFETCH(QString, fixture);
    QFETCH(bool, warnOnRelease);
    QFETCH(bool, mapped);
    QFETCH(bool, warned);

    setWarnOnRelease(warnOnRelease);
    DebuggerRunParameters rp;
    rp.executable = QString(EXECCHECK_DIR) + '/' + fixture;
    QVERIFY(QFile::exists(rp.executable));
    rp.toolChainAbi = abiOf(Abi::ElfFormat);
    rp.sourcePathMap.insert("/kept", "/as/is");
    validateExecutable(rp);

    QCOMPARE(m_log.size(), 2);
    QCOMPARE(m_log.at(0), "EXAMINING " + rp.executable);
    QVERIFY2(m_log.at(1).startsWith("ELF SECTIONS:  .interp "), qPrintable(m_log.at(1)));
    QVERIFY(m_log.at(1).contains(" .text ") && m_log.at(1).endsWith(' '));
    QCOMPARE(m_log.at(1).contains(" .debug_info "), mapped);

    QMap<QString, QString> expected{{"/kept", "/as/is"}};
    if (mapped)
        expected.insert(EXECCHECK_SOURCE_DIR, "/local/sources");
    QCOMPARE(rp.sourcePathMap, expected);

    const QStringList boxes = takeWarningBoxes();
    QCOMPARE(boxes.size(), warned ? 1 : 0);
    if (warned) {
        const QStringList lines = boxes.first().mid(releaseWarning.size()).split('\n');
        QVERIFY(boxes.first().startsWith(releaseWarning));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.at(0), QString());
        QCOMPARE(lines.at(1), "Section .debug_info: Not found.");
        QCOMPARE(lines.at(4), "Section .debug_str: Not found.");
        QCOMPARE(lines.at(10), "Section .gnu_debuglink: Not found.");
    }
}

void tst_ExecutableCheck::notExamined_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<int>("languages");

    const QString stripped = QString(EXECCHECK_DIR) + "/execcheck_stripped";
    QTest::newRow("check switched off") << stripped << int(Abi::ElfFormat) << true
                                        << int(CppLanguage);
    QTest::newRow("QML only") << stripped << int(Abi::ElfFormat) << false << int(QmlLanguage);
    QTest::newRow("no executable") << QString() << int(Abi::ElfFormat) << false
                                   << int(CppLanguage);
    QTest::newRow("other format") << stripped << int(Abi::MachOFormat) << false
                                  << int(CppLanguage);
}

void tst_ExecutableCheck::notExamined()
{
    QFETCH(QString, executable);
    QFETCH(int, format);
    QFETCH(bool, skip);
    QFETCH(int, languages);

    DebuggerRunParameters rp;
    rp.executable = executable;
    rp.toolChainAbi = abiOf(Abi::BinaryFormat(format));
    rp.skipExecutableCheck = skip;
    rp.languages = languages;
    validateExecutable(rp);
    QCOMPARE(m_log, QStringList());
    QCOMPARE(takeWarningBoxes(), QStringList());
    QVERIFY(rp.sourcePathMap.isEmpty());
}

void tst_ExecutableCheck::unreadableElf()
{
    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a program\n");
    text.close();
    DebuggerRunParameters rp;
    rp.executable = text.fileName();
    rp.toolChainAbi = abiOf(Abi::ElfFormat);
    validateExecutable(rp);
    QCOMPARE(m_log.size(), 3);
    QCOMPARE(m_log.at(1), QString("ELF SECTIONS: "));
    QVERIFY2(m_log.at(2).startsWith("ERROR WHILE READING ELF SECTIONS: ")
                 && m_log.at(2).size() > 34,
             qPrintable(m_log.at(2)));
    QCOMPARE(takeWarningBoxes(), QStringList());
}

Q_DECLARE_METATYPE(TestLib::PeImage)

void tst_ExecutableCheck::peExecutables_data()
{
    QTest::addColumn<QString>("fileName");   // written, empty for none
    QTest::addColumn<QString>("executable"); // given to the check
    QTest::addColumn<bool>("withPdb");
    QTest::addColumn<int>("engineType");
    QTest::addColumn<bool>("warnOnRelease");
    QTest::addColumn<QString>("detail");     // the box's text after the warning, or none

    QTest::newRow("suffix appended") << "app.exe" << "app" << true << int(CdbEngineType)
                                     << true << QString();
    QTest::newRow("capital suffix kept") << "APP2.EXE" << "APP2.EXE" << true
                                         << int(CdbEngineType) << true << QString();
    QTest::newRow("no program database") << "plain.exe" << "plain" << false
                                         << int(CdbEngineType) << true << "";
    QTest::newRow("missing file") << QString() << "gone" << false << int(CdbEngineType) << true
                                  << "\nCannot open \"%1.exe\": ";
    QTest::newRow("other engine") << "plain.exe" << "plain" << false << int(GdbEngineType)
                                  << true << QString();
    QTest::newRow("no warning wanted") << "plain.exe" << "plain" << false
                                       << int(CdbEngineType) << false << QString();
}

void tst_ExecutableCheck::peExecutables()
{
    QFETCH(QString, fileName);
    QFETCH(QString, executable);
    QFETCH(bool, withPdb);
    QFETCH(int, engineType);
    QFETCH(bool, warnOnRelease);
    QFETCH(QString, detail);

    if (!fileName.isEmpty()) {
        TestLib::PeImage image;
        if (withPdb)
            image.codeViews = {{"RSDS", "C:\\build\\app.pdb"}};
        QFile file(m_dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image.build());
    }
    setWarnOnRelease(warnOnRelease);
    DebuggerRunParameters rp;
    rp.executable = m_dir.filePath(executable);
    rp.toolChainAbi = abiOf(Abi::PEFormat);
    rp.masterEngineType = engineType;
    validateExecutable(rp);

    const QStringList boxes = takeWarningBoxes();
    if (detail.isNull()) {
        QCOMPARE(boxes, QStringList());
        return;
    }
    QCOMPARE(boxes.size(), 1);
    const QString expected = releaseWarning
            + (detail.isEmpty() ? detail : detail.arg(rp.executable));
    if (detail.isEmpty())
        QCOMPARE(boxes.first(), expected);
    else
        QVERIFY2(boxes.first().startsWith(expected) && boxes.first().size() > expected.size(),
                 qPrintable(boxes.first()));
}

void tst_ExecutableCheck::checkedBeforeEngineSetup()
{
    DebuggerRunParameters rp;
    rp.executable = QString(EXECCHECK_DIR) + "/execcheck_dwarf4";
    rp.toolChainAbi = abiOf(Abi::ElfFormat);
    auto engine = new TestLib::DebuggerTestEngine(rp);
    QPointer<DebuggerEngine> guard(engine);
    auto runControl = new DebuggerRunControl(nullptr, engine);
    QSignalSpy finished(runControl, &ProjectExplorer::RunControl::finished);
    runControl->start();
    QTRY_COMPARE(engine->calls, QStringList("setupEngine"));
    QVERIFY(m_log.contains("EXAMINING " + rp.executable));
    // The mapping lands in the engine's own parameters.
    QCOMPARE(engine->runParameters().sourcePathMap,
             Map({{EXECCHECK_SOURCE_DIR, "/local/sources"}}));

    engine->notifyEngineSetupFailed();
    QTRY_COMPARE(finished.count(), 1);
    delete runControl;
    QTRY_VERIFY(guard.isNull());
}

int main(int argc, char **argv)
{
    tst_ExecutableCheck test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_executablecheck.moc"
