#pragma once

#include <tarntools/tarnapi.h>

#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDir;
QT_END_NAMESPACE

namespace tarn {

// Adds the files to the product's sources by inserting a ".sources +="
// statement before the end of its constructor block and saving its Tarn file
// atomically. Empty on success, otherwise the one message that says why
// nothing was written.
QList<Message> addFiles(const Product &product, const QStringList &files);

// The file's path relative to the directory, always beginning with "./" or
// "../".
QString relativePath(const QDir &dir, const QString &file);

} // namespace tarn
