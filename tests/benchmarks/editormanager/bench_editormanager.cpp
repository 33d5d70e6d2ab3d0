// The open road under load, with the pretend editor plugin of the tests:
//   - 2,000 files opened one after the other (each lands in the document
//     model, the document manager's watcher and the recent files);
//   - 5,000 suspended entries restored into the document model, 300 of them
//     files named "TARN" in folders of their own, which need long names;
//   - the open road's share for one 100 MB file given to a factory whose
//     document reads nothing: the MIME type must come from the file's head.
// Each should stay under its limit (1 s, 1 s, 50 ms).
// Run by hand: bench_editormanager

#include <testlib/benchreport.h>
#include <testlib/fakeeditorkit.h>

#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

static const int openedFiles = 2000;
static const int restoredEntries = 5000;
static const int tarnFiles = 300;
static const qint64 hugeFileSize = 100 * 1000 * 1000;

// Its documents take the file without reading a byte of it.
class NonReadingDocument : public TestLib::FakeDocument
{
public:
    NonReadingDocument() : FakeDocument({}, "Bench.Binary") {}
    OpenResult open(QString *, const QString &fileName, const QString &) override
    {
        setFilePath(Utils::FileName::fromString(fileName));
        return OpenResult::Opened;
    }
};

class NonReadingFactory : public IEditorFactory
{
public:
    NonReadingFactory()
    {
        setId("Bench.Binary");
        setDisplayName("Binary");
        setMimeTypes({"application/octet-stream"});
    }
    IEditor *createEditor() override
    {
        return new TestLib::FakeEditor(QSharedPointer<NonReadingDocument>::create());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    PluginManager pluginManager;
    PluginManager::setSettings(new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    auto documentManager = std::make_unique<DocumentManager>(nullptr);
    auto editorManager = std::make_unique<EditorManager>(nullptr);
    TestLib::FakeEditorFactory textFactory;
    NonReadingFactory binaryFactory;
    PluginManager::addObject(&textFactory);
    PluginManager::addObject(&binaryFactory);
    // Real editors take the focus: without that, every switch of the visible
    // editor walks the whole focus chain of the view in search of one.
    QObject::connect(EditorManager::instance(), &EditorManager::editorCreated,
                     [](IEditor *editor) { editor->widget()->setFocusPolicy(Qt::StrongFocus); });

    QStringList files;
    for (int i = 0; i < openedFiles; ++i) {
        const QString folder = dir.filePath(QString("src%1").arg(i / 100));
        QDir().mkpath(folder);
        const QString path = folder + QString("/file%1.txt").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("int x;\n");
        files << path;
    }
    QElapsedTimer timer;
    timer.start();
    int opened = 0;
    for (const QString &path : qAsConst(files))
        opened += EditorManager::openEditor(path) ? 1 : 0;
    TestLib::reportTime("open 2,000 files", timer.elapsed(), 1000);
    if (opened != openedFiles)
        std::printf("  only %d of %d files opened\n", opened, openedFiles);

    timer.restart();
    for (int i = 0; i < restoredEntries; ++i) {
        const QString path = i < tarnFiles
                                 ? dir.filePath(QString("projects/p%1/TARN").arg(i))
                                 : dir.filePath(QString("restored/r%1/name%1.cpp").arg(i));
        DocumentModel::addRestoredDocument(path, QFileInfo(path).fileName(), "Fake.Editor");
    }
    TestLib::reportTime("restore 5,000 entries, 300 named TARN", timer.elapsed(), 1000);

    const QString huge = dir.filePath("huge.blob");
    {
        QFile file(huge);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(hugeFileSize))
            return 1;
    }
    timer.restart();
    IEditor *editor = EditorManager::openEditor(huge);
    TestLib::reportTime("open road for a 100 MB file, reading nothing", timer.elapsed(), 50);
    if (!editor || editor->document()->id() != Id("Bench.Binary"))
        std::printf("  the 100 MB file did not reach the binary factory\n");

    PluginManager::removeObject(&binaryFactory);
    PluginManager::removeObject(&textFactory);
    editorManager.reset();
    documentManager.reset();
    return 0;
}
