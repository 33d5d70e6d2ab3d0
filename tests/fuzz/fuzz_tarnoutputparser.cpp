// The head of a Tarn build's parser chain with the GCC or Clang parser behind
// it, over any tool output: no crash, no endless loop, and every issue that
// names a file names it by an absolute path.

#include "fuzzapplication.h"

#include <projectexplorer/clangparser.h>
#include <projectexplorer/gccparser.h>
#include <tarnprojectmanager/tarnparser.h>

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace ProjectExplorer;

// Input: the first byte picks the compiler parser (even: GCC, odd: Clang);
// the rest is cut into lines, the first of which is the working directory of
// the run below the root and the others its standard error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    // The compiler parsers draw continuation lines in the editor font.
    FuzzSupport::ensureGuiApplication();

    TarnProjectManager::Internal::TarnParser chain;
    if (data[0] & 1)
        chain.appendOutputParser(new ClangParser);
    else
        chain.appendOutputParser(new GccParser);
    QObject::connect(&chain, &IOutputParser::addTask, [](const Task &task) {
        if (!task.file.isEmpty() && !QDir::isAbsolutePath(task.file.toString()))
            std::abort();
    });

    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const QList<QByteArray> lines = bytes.split('\n');
    // Tool runs always work in an absolute directory (and ":" would name a
    // resource folder).
    chain.setWorkingDirectory(QLatin1Char('/') + QString::fromUtf8(lines.first()));
    for (int i = 1; i < lines.size(); ++i)
        chain.stdError(QString::fromUtf8(lines.at(i)) + QLatin1Char('\n'));
    chain.flush();
    return 0;
}
