#pragma once

#include <tarntools/tarnapi.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QDir;
QT_END_NAMESPACE

namespace tarn {

// The errors of a parse of the project whose Tarn file is `projectFile`,
// with `text` read in place of `file`, which stays as it is; empty when it
// parses.
QList<Message> parseWithText(const QString &projectFile, const Project::ParseParams &params,
                             const QString &file, const QByteArray &text);

// Gives the errors of the project with the new text of a file, as
// parseWithText does.
using TextCheck = std::function<QList<Message>(const QString &file, const QByteArray &text)>;

// Adds the files to the product's sources by inserting a ".sources +="
// statement before the end of its constructor block and saving its Tarn file
// atomically. With a check, a text that does not parse is not written.
// Empty on success, otherwise the messages that say why nothing was written.
QList<Message> addFiles(const Product &product, const QStringList &files,
                        const TextCheck &check = {});

// The file's path relative to the directory, always beginning with "./" or
// "../".
QString relativePath(const QDir &dir, const QString &file);

} // namespace tarn
