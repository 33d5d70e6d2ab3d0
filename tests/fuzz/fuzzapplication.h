#pragma once

// The application object the Qt-side fuzz targets run under, made once per
// process, with Qt's messages silenced unless VORTANE_FUZZ_VERBOSE is set.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// Fontconfig's caches live until the process ends; they are not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace FuzzSupport {

inline void silentHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("VORTANE_FUZZ_VERBOSE"))
        qInstallMessageHandler(silentHandler);
    new QCoreApplication(argc, argv);
}

// The same for targets that need a GUI application, offscreen: a
// QGuiApplication for icons and fonts, a QApplication for widgets.
template<typename Application>
inline void ensureOffscreenApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VORTANE_FUZZ_VERBOSE"))
        qInstallMessageHandler(silentHandler);
    new Application(argc, argv);
}

inline void ensureGuiApplication()
{
    ensureOffscreenApplication<QGuiApplication>();
}

// Hands the input to feed in pieces of 1 to 64 bytes, cut as the seed byte
// says: a reader of a stream must not depend on where its reads end.
template<typename Feed>
inline void feedInPieces(const QByteArray &input, uint8_t seedByte, Feed feed)
{
    uint32_t seed = seedByte * 2654435761u + 1;
    int at = 0;
    while (at < input.size()) {
        seed = seed * 1103515245u + 12345u;
        const int piece = int((seed >> 16) % 64) + 1;
        feed(input.mid(at, piece));
        at += piece;
    }
}

// Writes the input to one file of this name in a private folder, for the
// readers that only load files; gives the file's path.
inline QString writeInputFile(const char *name, const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

} // namespace FuzzSupport
