/*
 * Takes the example project out of the README, writes it to a temporary folder and has a freshly
 * started program load, build and run it. fencedBlockAfter cuts the two files out of the text, and
 * readmeBlocks tests that parser on its own. buildAndRun then works inside the running program and
 * fills a Look, which the test slot checks after the program has ended.
 */
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>
#include <testlib/useractions.h>

#include <core/icore.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <tarnprojectmanager/tarnproject.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// The text of the fenced block that follows a line "`name`:" and an empty
// line, as the README shows a file; empty when there is none.
QString fencedBlockAfter(const QString &text, const QString &name)
{
    const QStringList lines = text.split('\n');
    const QString heading = '`' + name + "`:";
    // The bound leaves room for the heading, the empty line and the opening fence, so lines i + 1
    // and i + 2 always exist in the body.
    for (int i = 0; i + 2 < lines.size(); ++i) {
        if (lines.at(i).trimmed() != heading || !lines.at(i + 1).trimmed().isEmpty()
                || !lines.at(i + 2).startsWith("```")) {
            continue;
        }
        QStringList block;
        // The content starts after the fence, at i + 3. The opening test uses startsWith, so
        // "```cpp" counts as a fence as well.
        for (int j = i + 3; j < lines.size(); ++j) {
            if (lines.at(j).startsWith("```"))
                return block.join('\n') + '\n';
            block << lines.at(j);
        }
        // A block without a closing fence yields nothing instead of the rest of the document.
        return QString();
    }
    return QString();
}

// A file that cannot be opened reads as empty text; the caller notices it when the blocks it looks
// for are empty.
QString readText(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the parent folders first, as "hello" does not exist yet when its first file is written.
// The size is compared in UTF-8 bytes, since that is what write() counts; a character outside
// ASCII takes more than one.
bool writeText(const QString &fileName, const QString &text)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A non-empty failure means that the work stopped before the build. A failed build leaves it empty
// and is seen from built, with compileOutput and issues telling why.
struct Look
{
    QString failure;
    QString kitName;
    QString compiler;
    bool built = false;
    QString compileOutput;
    QStringList issues;
    bool ran = false;
    QString appOutput;
};

// As a new user does it: loads the project, Ctrl+B, Ctrl+R, with whatever
// the default kit of a fresh start holds.
Look buildAndRun(const QString &tarnFile)
{
    Look look;
    Kit *kit = KitManager::defaultKit();
    if (!kit) {
        look.failure = "a fresh start has no default kit";
        return look;
    }
    look.kitName = kit->displayName();
    if (const ToolChain *tc = ToolChainKitInformation::toolChain(kit))
        look.compiler = tc->compilerCommand().toString();

    // The connection lasts as long as this object. It is declared after look and so destroyed
    // before it, which keeps the lambda from writing to a record that is gone.
    QObject context;
    QObject::connect(TaskHub::instance(), &TaskHub::taskAdded, &context, [&look](const Task &task) {
        look.issues << task.description;
    });
    TestLib::loadProjectThroughDialog(tarnFile);
    auto project = qobject_cast<TarnProjectManager::Internal::TarnProject *>(
                SessionManager::startupProject());
    if (!project) {
        look.failure = "the project did not open";
        return look;
    }
    // Both conditions matter: an earlier success may still be set while a new parse is running.
    // The wait keeps the event loop going, so the parser can report back.
    if (!QTest::qWaitFor([project] { return project->lastParseSucceeded() && !project->isParsing(); },
                         30000)) {
        look.failure = "the project was not read: " + look.issues.join("; ");
        return look;
    }

    look.built = TestLib::buildWithCtrlB();
    look.compileOutput = TestLib::outputPaneText("Compile Output");
    if (!look.built)
        return look;
    look.ran = TestLib::pressShortcutOf("ProjectExplorer.Run", "Ctrl+R");
    // The text is stored on each poll, so after a timeout the record still holds the latest output
    // for the failure message. The result of the wait itself is not needed, as the test looks for
    // the text again.
    QTest::qWaitFor([&look] {
        look.appOutput = TestLib::outputPaneText("Application Output");
        return look.appOutput.contains("Hello World!");
    }, 60000);
    return look;
}

} // namespace

// A fresh start with the installation files of the configured tree builds
// and runs the README's Tarn C++ project, nothing set by hand.
class tst_FirstStartBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readmeBlocks();
    void buildAndRunReadmeProject();

private:
    QTemporaryDir m_root;
};

void tst_FirstStartBuild::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_FirstStartBuild::readmeBlocks()
{
    const QString readme = m_root.filePath("README.md");
    // The text holds near misses before the real block: another path ending in TARN and the right
    // name inside a sentence. The wanted block also has an empty line of its own, which must
    // survive, and the last block never closes.
    QVERIFY(writeText(readme,
                      "# Something\n\n`other/TARN`:\n\n```\nnot this\n```\n\n"
                      "Inline `hello/TARN`: is no heading\n\n```\nnor this\n```\n\n"
                      "`hello/TARN`:\n\n```\nlet a : Config {\n    .x += \"y\"\n}\n\n"
                      "let b ! : Executable { }\n```\n\n"
                      "`hello/main.cpp`:\n\n```cpp\nint main() {}\n```\n\n"
                      "`hello/unclosed`:\n\n```\nno end\n"));
    const QString text = readText(readme);
    QCOMPARE(fencedBlockAfter(text, "hello/TARN"),
             QString("let a : Config {\n    .x += \"y\"\n}\n\nlet b ! : Executable { }\n"));
    QCOMPARE(fencedBlockAfter(text, "hello/main.cpp"), QString("int main() {}\n"));
    QCOMPARE(fencedBlockAfter(text, "hello/unclosed"), QString());
    QCOMPARE(fencedBlockAfter(text, "hello/missing"), QString());
}

void tst_FirstStartBuild::buildAndRunReadmeProject()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    // Beside the test executable's share folder, where the program looks.
    const QString installation = INSTALLATION_FILES_FOLDER;
    QVERIFY2(QFile::exists(installation + "/toolchains.xml"), qPrintable(installation));
    QVERIFY2(QFile::exists(installation + "/profiles.xml"), qPrintable(installation));

    const QString readme = readText(README_FILE);
    const QString tarn = fencedBlockAfter(readme, "hello/TARN");
    const QString source = fencedBlockAfter(readme, "hello/main.cpp");
    QVERIFY2(!tarn.isEmpty(), "README.md shows no `hello/TARN`");
    QVERIFY2(!source.isEmpty(), "README.md shows no `hello/main.cpp`");
    // Resolves symbolic links in the temporary path, so the project is opened under its real
    // location.
    const QString root = QFileInfo(m_root.path()).canonicalFilePath();
    QVERIFY(writeText(root + "/hello/TARN", tarn));
    QVERIFY(writeText(root + "/hello/main.cpp", source));

    Look look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_firststartbuild", {"-settingspath", m_root.filePath("settings")}, [&] {
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    look = buildAndRun(root + "/hello/TARN");
                    QCoreApplication::exit(0);
                });
            });
            // The limit must stay above the waits inside buildAndRun. Those for parsing and for
            // the output take up to 30 + 60 seconds, which leaves 190 for the start and the build.
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QCOMPARE(look.kitName, QString("Desktop"));
    QVERIFY2(QFileInfo(look.compiler).fileName() == "gcc", qPrintable(look.compiler));
    // On failure the message carries the compiler's output and the collected issues, which are
    // otherwise lost with the temporary folder and the ended program.
    QVERIFY2(look.built, qPrintable(look.compileOutput + "\n" + look.issues.join('\n')));
    QVERIFY(look.ran);
    QVERIFY2(look.appOutput.contains("Hello World!"), qPrintable(look.appOutput));
}

QTEST_APPLESS_MAIN(tst_FirstStartBuild)

#include "tst_firststartbuild.moc"
