// The engine lists at the sizes of a large program: a bulk refresh of the
// modules with 2,000 real shared libraries of this system (their ELF headers
// read), the same refresh again, 50,000 source files set and sorted, and a
// view of them scrolled page by page.
//
//   bench_enginelists

#include <debugger/moduleshandler.h>
#include <debugger/sourcefileshandler.h>

#include <testlib/benchreport.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTreeView>

#include <cstdio>

using namespace Debugger::Internal;

// Shared libraries below the system's library folders and the home folder
// (interpreters keep their extension modules there), under every name a
// debugger could report, links included.
static QStringList sharedLibraries(int wanted)
{
    QStringList result;
    for (const QString &root : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib32"),
                                QStringLiteral("/usr/libexec"), QStringLiteral("/usr/local"),
                                QStringLiteral("/opt"), QDir::homePath()}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext() && result.size() < wanted) {
            const QString path = it.next();
            if (!path.contains(QLatin1String(".so")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.read(4) == "\x7f" "ELF")
                result << path;
        }
    }
    return result;
}

static void refresh(ModulesHandler &handler, const QStringList &paths)
{
    handler.beginUpdateAll();
    quint64 address = 0x7f0000000000;
    for (const QString &path : paths) {
        Module module;
        module.modulePath = path;
        module.moduleName = QFileInfo(path).fileName();
        module.startAddress = address;
        module.endAddress = address + 0x10000;
        address += 0x20000;
        handler.updateModule(module);
    }
    handler.endUpdateAll();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    const QStringList libraries = sharedLibraries(2000);
    std::printf("%d shared libraries found\n", int(libraries.size()));
    {
        ModulesHandler handler;
        QElapsedTimer timer;
        timer.start();
        refresh(handler, libraries);
        TestLib::reportTime("modules: first refresh", timer.elapsed(), 1000);
        timer.restart();
        refresh(handler, libraries);
        TestLib::reportTime("modules: repeated refresh", timer.elapsed(), 50);
        if (handler.model()->rowCount() != libraries.size())
            std::printf("wrong row count %d\n", handler.model()->rowCount());
    }

    QMap<QString, QString> files;
    for (int i = 0; i < 50000; ++i) {
        const QString name = QStringLiteral("src/module%1/file%2.cpp").arg(i % 97).arg(i);
        files.insert(name, QStringLiteral("/home/user/project/") + name);
    }
    SourceFilesHandler sources;
    QElapsedTimer timer;
    timer.start();
    sources.setSourceFiles(files);
    sources.model()->sort(1, Qt::DescendingOrder);
    TestLib::reportTime("source files: 50,000 set and sorted", timer.elapsed(), 200);

    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(sources.model());
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    const int frames = 200;
    QScrollBar *bar = view.verticalScrollBar();
    timer.restart();
    qint64 worst = 0;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue((i * bar->pageStep()) % qMax(1, bar->maximum()));
        view.viewport()->repaint();
        worst = qMax(worst, frame.elapsed());
    }
    TestLib::reportTime("source files: scrolled, average frame", timer.elapsed() / frames, 16);
    TestLib::reportTime("source files: scrolled, worst frame", worst, 16);
    return 0;
}
