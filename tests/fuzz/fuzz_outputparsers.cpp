// The output parser chain of a make build (ANSI filter, make, operating
// system, GCC or Clang with the linker behind, MSVC) over any tool output:
// no crash, no endless loop, no escape character behind the filter, and
// every issue well formed (a real task, line counts within the lines fed,
// format ranges inside its description).

#include "fuzzapplication.h"

#include <projectexplorer/ansifilterparser.h>
#include <projectexplorer/clangparser.h>
#include <projectexplorer/gccparser.h>
#include <projectexplorer/gnumakeparser.h>
#include <projectexplorer/msvcparser.h>
#include <projectexplorer/osparser.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace ProjectExplorer;

namespace {

// Sits right behind the filter: nothing of an escape sequence may pass it.
class FilteredCheck : public IOutputParser
{
public:
    void stdOutput(const QString &line) override
    {
        check(line);
        IOutputParser::stdOutput(line);
    }
    void stdError(const QString &line) override
    {
        check(line);
        IOutputParser::stdError(line);
    }

private:
    static void check(const QString &line)
    {
        if (line.contains(QChar(0x1b)) || line.contains(QChar(0x9b)))
            std::abort();
    }
};

// The parsers draw continuation lines in the editor font, so they want a
// GUI application; the make parser completes file names below this folder.
const QString &workingDirectory()
{
    static const QString path = [] {
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("VORTANE_FUZZ_VERBOSE"))
            qInstallMessageHandler(FuzzSupport::silentHandler);
        new QGuiApplication(argc, argv);
        static QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("sub"));
        for (const char *file : {"a.c", "sub/a.c", "sub/b.c"}) {
            QFile f(folder.filePath(QLatin1String(file)));
            f.open(QIODevice::WriteOnly);
        }
        return folder.path();
    }();
    return path;
}

void checkTask(const Task &task, int linked, int skip, int linesFed)
{
    if (task.isNull() || !task.category.isValid())
        std::abort();
    if (linked < 0 || skip < 0 || linked > linesFed)
        std::abort();
    for (const QTextLayout::FormatRange &range : task.formats) {
        // A monospaced range of the compiler parsers reaches one past the end.
        if (range.start < 0 || range.length < 0
                || range.start + range.length > task.description.length() + 1) {
            std::abort();
        }
    }
}

} // namespace

// Input: the first byte picks the compiler parser (even: GCC, odd: Clang);
// the rest is cut into lines, and a line that begins with 0x02 goes, without
// that byte, to standard error, every other line to standard output.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const QString &folder = workingDirectory();

    auto chain = std::make_unique<AnsiFilterParser>();
    chain->appendOutputParser(new FilteredCheck);
    chain->appendOutputParser(new GnuMakeParser);
    chain->appendOutputParser(new OsParser);
    if (data[0] & 1)
        chain->appendOutputParser(new ClangParser);
    else
        chain->appendOutputParser(new GccParser);
    chain->appendOutputParser(new MsvcParser);
    chain->setWorkingDirectory(folder);

    int linesFed = 0;
    QObject::connect(chain.get(), &IOutputParser::addTask,
                     [&linesFed](const Task &task, int linked, int skip) {
                         checkTask(task, linked, skip, linesFed);
                     });

    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    for (const QByteArray &line : bytes.split('\n')) {
        ++linesFed;
        if (line.startsWith('\x02'))
            chain->stdError(QString::fromUtf8(line.mid(1)) + QLatin1Char('\n'));
        else
            chain->stdOutput(QString::fromUtf8(line) + QLatin1Char('\n'));
    }
    chain->flush();
    chain->hasFatalErrors();
    return 0;
}
