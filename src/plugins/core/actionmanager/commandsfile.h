#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace Core::Internal {

struct ShortcutItem;

// Reads and writes keyboard mapping scheme files (".kms"): the key
// sequences of each command id, one key element each.
class CommandsFile : public QObject
{
public:
    // A scheme lists some thousand shortcuts in a hundred kilobytes.
    static constexpr qint64 maxFileSize = 4 * 1024 * 1024;

    explicit CommandsFile(const QString &fileName);

    // Never fails: an unreadable file gives an empty map, with a warning when
    // it is there but no regular file of at most maxFileSize bytes.
    QMap<QString, QList<QKeySequence>> readSchemeKeys() const;
    // The first key of each command.
    QMap<QString, QKeySequence> readScheme() const;
    bool writeScheme(const QList<ShortcutItem *> &items, QString *errorMessage = nullptr) const;

private:
    QString m_fileName;
};

} // namespace Core::Internal
