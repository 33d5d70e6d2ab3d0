#pragma once

#include <QAbstractItemModel>
#include <QFile>
#include <QStringList>

// What the resource editor's tests share.
namespace ResourceTest {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// One line per item of a resource model, files indented below their prefix.
inline QStringList dump(const QAbstractItemModel &model)
{
    QStringList lines;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex prefix = model.index(i, 0);
        lines << prefix.data().toString();
        for (int j = 0; j < model.rowCount(prefix); ++j)
            lines << "  " + model.index(j, 0, prefix).data().toString();
    }
    return lines;
}

// The item at "row" (a prefix) or "row/row" (a file).
inline QModelIndex itemAt(const QAbstractItemModel &model, const QString &rows)
{
    const QStringList parts = rows.split(QLatin1Char('/'));
    const QModelIndex prefix = model.index(parts[0].toInt(), 0);
    return parts.size() == 1 ? prefix : model.index(parts[1].toInt(), 0, prefix);
}

} // namespace ResourceTest
