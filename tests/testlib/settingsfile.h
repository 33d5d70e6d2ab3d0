#pragma once

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QVariantMap>

#include <functional>

// Project settings documents ("OrbelinProject") as fixtures: written at once,
// read back whole (an empty map when unreadable).
namespace TestLib {

inline bool writeSettingsFile(const QString &path, const QVariantMap &map)
{
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(path),
                                           QLatin1String("OrbelinProject"));
    return writer.save(map, nullptr);
}

inline QVariantMap readSettingsFile(const QString &path)
{
    Utils::PersistentSettingsReader reader;
    reader.load(Utils::FileName::fromString(path));
    return reader.restoreValues();
}

// A document whose variable "Deep" holds depth maps inside one another (each
// under the key "M"), the innermost with the int "Leaf"; built without
// recursion, as the fault it shows is the reader's.
inline QByteArray nestedSettingsDocument(int depth, int version = 18)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE OrbelinProject>\n<vortane>\n"
           "<data><variable>Version</variable><value type=\"int\">"
           + QByteArray::number(version) + "</value></data>\n"
           "<data><variable>Deep</variable><valuemap type=\"QVariantMap\">"
           + QByteArray("<valuemap type=\"QVariantMap\" key=\"M\">").repeated(depth - 1)
           + "<value type=\"int\" key=\"Leaf\">1</value>"
           + QByteArray("</valuemap>").repeated(depth) + "</data>\n</vortane>\n";
}

// The same tree in memory: depth maps, each under "M" of the one before, the
// innermost holding "Leaf"; every level also holds the extra entries.
inline QVariantMap nestedSettingsMap(int depth, int leaf = 1, const QVariantMap &extra = {})
{
    QVariantMap map = extra;
    map.insert(QLatin1String("Leaf"), leaf);
    for (int i = 1; i < depth; ++i) {
        QVariantMap outer = extra;
        outer.insert(QLatin1String("M"), map);
        map = outer;
    }
    return map;
}

// The number of maps on the "M" chain from map down, and the innermost one.
inline int nestedSettingsDepth(QVariantMap map, QVariantMap *innermost = nullptr)
{
    int depth = 1;
    for (; map.value(QLatin1String("M")).type() == QVariant::Map; ++depth)
        map = map.value(QLatin1String("M")).toMap();
    if (innermost)
        *innermost = map;
    return depth;
}

// Runs work on a thread with a stack of 1 MiB: a walk that recurses once per
// level of a tree thousands of levels deep crashes there for sure, while the
// tree itself is built and freed on the caller's larger stack.
inline void runOnSmallStack(const std::function<void()> &work)
{
    QThread *thread = QThread::create(work);
    thread->setStackSize(1024 * 1024);
    thread->start();
    thread->wait();
    delete thread;
}

} // namespace TestLib
