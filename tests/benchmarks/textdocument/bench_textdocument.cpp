// The text document under large files:
//   - a generated 100 MB file opened with TextDocument::open: the time, the
//     peak resident size and the longest stretch without a turn of the event
//     loop (the chunked load must let the user interface paint);
//   - 100,000 lines saved with the whole document cleaned (trailing white
//     space and indentation rewritten with the Mixed tab policy).
// Limits: open 2 s with event-loop gaps under 100 ms; save 2 s.
// Run by hand: bench_textdocument

#include <testlib/benchreport.h>

#include <core/actionmanager/actionmanager.h>
#include <core/progressmanager/progressmanager_p.h>

#include <texteditor/storagesettings.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/theme.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace TextEditor;

static const qint64 hugeFileSize = 100 * 1000 * 1000;
static const int savedLines = 100000;

static long peakRssMiB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Source-like lines of varying length, written in pieces to keep memory low.
static bool writeHugeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    qint64 written = 0;
    for (int line = 0; written < hugeFileSize; ++line) {
        block += QByteArray(line % 5 * 4, ' ') + "value_" + QByteArray::number(line)
                 + " = compute(value_" + QByteArray::number(line % 97) + ", "
                 + QByteArray(line % 31, 'x') + ");\n";
        if (block.size() >= (1 << 20) || written + block.size() >= hugeFileSize) {
            if (file.write(block) != block.size())
                return false;
            written += block.size();
            block.clear();
        }
    }
    return true;
}

static QString mixedLines()
{
    QString text;
    for (int i = 0; i < savedLines; ++i) {
        switch (i % 4) {
        case 0: text += "\t    if (a) {   \n"; break;
        case 1: text += "        call(b);\t\n"; break;
        case 2: text += "  \t  }\n"; break;
        default: text += "   \n"; break;
        }
    }
    return text;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    Utils::setGlobalTheme(new Utils::Theme("bench"));
    auto actionManager = std::make_unique<Core::ActionManager>();
    auto progressManager = std::make_unique<Core::Internal::ProgressManagerPrivate>();
    progressManager->init();

    const QString hugeFile = dir.filePath("huge.txt");
    if (!writeHugeFile(hugeFile)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(hugeFile));
        return 1;
    }

    // The editor manager has asked the MIME database about the file before
    // any document opens it; its first use reads the whole database.
    Utils::MimeDatabase().mimeTypeForFile(hugeFile);

    int exitCode = 0;
    {
        const long rssBefore = peakRssMiB();
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestGap = qMax(longestGap, now - lastTick);
            lastTick = now;
        });

        TextDocument document;
        QString error;
        ticker.start();
        clock.start();
        const auto result = document.open(&error, hugeFile, hugeFile);
        const qint64 openMs = clock.elapsed();
        longestGap = qMax(longestGap, openMs - lastTick);
        ticker.stop();
        if (result != Core::IDocument::OpenResult::Opened) {
            std::fprintf(stderr, "open failed: %s\n", qPrintable(error));
            exitCode = 1;
        }
        TestLib::reportTime("open a 100 MB file", openMs, 2000);
        TestLib::reportTime("  longest event-loop gap while opening", longestGap, 100);
        std::printf("  %d lines, peak RSS %ld MiB (%ld MiB before the open)\n",
                    document.document()->blockCount(), peakRssMiB(), rssBefore);
    }
    QFile::remove(hugeFile);

    {
        TextDocument document;
        TabSettings tabs;
        tabs.tabPolicy = TabSettings::Mixed;
        document.setTabSettings(tabs);
        StorageSettings storage;
        storage.cleanWhitespace = true;
        storage.inEntireDocument = true;
        storage.cleanIndentation = true;
        storage.addFinalNewLine = true;
        document.setStorageSettings(storage);
        document.setPlainText(mixedLines());

        QString error;
        QElapsedTimer clock;
        clock.start();
        const bool saved = document.save(&error, dir.filePath("mixed.txt"));
        const qint64 saveMs = clock.elapsed();
        if (!saved) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            exitCode = 1;
        }
        TestLib::reportTime("save 100,000 lines, whole document cleaned (Mixed)", saveMs, 2000);
    }

    progressManager.reset();
    return exitCode;
}
