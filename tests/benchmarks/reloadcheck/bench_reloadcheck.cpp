// The reload check under load, with the pretend editor plugin of the tests:
// 2,000 open documents whose files another process rewrites all at once, as
// a checkout would, under "Reload All Unchanged Editors". Measured from the
// end of the writing process to the last reload; it should stay under 1 s.
// Run by hand: bench_reloadcheck

#include <testlib/fakeeditorkit.h>

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

// Opens every file through a factory whose documents note each reload, then lets a shell process
// rewrite them while this process keeps its event loop turning. The documents report through the
// file-level counter and clock, which main polls to learn when the batch is complete. The clock
// has to start before the writer does, because the end of writing and the last reload are both
// read from it and subtracted.
static const int openedFiles = 2000;
static const qint64 limitMs = 1000;

static int reloadCount = 0;
static qint64 lastReloadAt = 0;
static QElapsedTimer clock_;

class CountingDocument : public TestLib::FakeDocument
{
public:
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override
    {
        // The base class reloads first, so the time noted below includes the work of this reload.
        const bool ok = FakeDocument::reload(errorString, flag, type);
        ++reloadCount;
        lastReloadAt = clock_.elapsed();
        return ok;
    }
};

class CountingFactory : public TestLib::FakeEditorFactory
{
public:
    IEditor *createEditor() override
    {
        return new TestLib::FakeEditor(QSharedPointer<CountingDocument>::create());
    }
};

// Runs the event loop until the condition holds or the time is up.
static bool spinUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the managers, so the folder is removed only after they are destroyed.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    PluginManager pluginManager;
    PluginManager::setSettings(new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    auto documentManager = std::make_unique<DocumentManager>(nullptr);
    auto editorManager = std::make_unique<EditorManager>(nullptr);
    Internal::EditorManagerPrivate::setReloadSetting(1);
    CountingFactory factory;
    PluginManager::addObject(&factory);
    // Checks run only while the program has an active window.
    QWidget window;
    window.show();
    window.activateWindow();

    QStringList files;
    // Backdating by a minute gives the rewrite a clearly different modification time, even where
    // file times are coarse.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
    for (int i = 0; i < openedFiles; ++i) {
        // A hundred files per folder: file 1234 goes to src12/file1234.txt, and 2,000 files fill
        // src0 to src19.
        const QString folder = dir.filePath(QString("src%1").arg(i / 100));
        QDir().mkpath(folder);
        const QString path = folder + QString("/file%1.txt").arg(i);
        QFile file(path);
        // The flush must come before setFileTime, since buffered data written later would move the
        // modification time back to now.
        if (!file.open(QIODevice::WriteOnly) || file.write("int x;\n") < 0 || !file.flush()
            || !file.setFileTime(past, QFileDevice::FileModificationTime))
            return 1;
        files << path;
    }
    int opened = 0;
    for (const QString &path : qAsConst(files))
        opened += EditorManager::openEditor(path) ? 1 : 0;
    if (!spinUntil([] { return QApplication::activeWindow() != nullptr; }, 5000)) {
        std::printf("no active window\n");
        return 1;
    }
    const auto watcher = documentManager->findChild<QFileSystemWatcher *>();
    const int watches = watcher ? watcher->files().size() : 0;

    const QString list = dir.filePath("files.lst");
    QFile listFile(list);
    if (!listFile.open(QIODevice::WriteOnly))
        return 1;
    // The final newline matters: read fails on an unterminated last line, and the loop would skip
    // that file.
    listFile.write(files.join('\n').toLocal8Bit() + '\n');
    listFile.close();

    QProcess writer;
    clock_.start();
    // The second "sh" becomes $0, so the list's path arrives as $1. Each redirection truncates and
    // rewrites the file in place.
    writer.start("sh", {"-c", "while read f; do printf 'int y;\\n' > \"$f\"; done < \"$1\"",
                        "sh", list});
    if (!spinUntil([&writer] { return writer.state() == QProcess::NotRunning; }, 60000))
        return 1;
    const qint64 lastWrite = clock_.elapsed();
    // Reloads that ran during the writing are already counted. A timeout here does not end the
    // run; it marks the result as too slow.
    const bool allReloaded = spinUntil([] { return reloadCount >= openedFiles; }, 30000);

    std::printf("opened %d documents, %d watched files\n", opened, watches);
    std::printf("writing took %lld ms; %d reloads\n", static_cast<long long>(lastWrite),
                reloadCount);
    // With the writer done at 400 ms and the last reload at 900 ms, this gives 500 ms.
    const qint64 ms = lastReloadAt - lastWrite;
    std::printf("%-60s %6lld ms  (limit %lld ms)%s\n", "last write to end of the reload check",
                static_cast<long long>(ms), static_cast<long long>(limitMs),
                allReloaded && ms < limitMs ? "" : "  TOO SLOW");
    std::fflush(stdout);
    return 0;
}
