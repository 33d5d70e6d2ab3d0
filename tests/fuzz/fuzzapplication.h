#pragma once

// The application object the Qt-side fuzz targets run under, made once per
// process, with Qt's messages silenced unless VORTANE_FUZZ_VERBOSE is set.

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
