#pragma once

#include "filesaverbase.h"
#include "fileutils.h"
#include "utils_global.h"

#include <QVariant>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Utils {

// Reads a settings document: a map from keys to typed values, lists and maps.
class ORBELIN_UTILS_EXPORT PersistentSettingsReader
{
public:
    PersistentSettingsReader();

    QVariant restoreValue(const QString &variable, const QVariant &defaultValue = QVariant()) const;
    QVariantMap restoreValues() const;
    // False when the file cannot be opened, is not a regular file, holds more
    // than maxFileSize bytes, is not well-formed XML or nests values deeper
    // than maxNestingDepth; the map is then empty.
    bool load(const FileName &fileName);
    // Why the last load failed, with the file name; empty after a success.
    QString errorString() const;

    // Lists and maps inside one another; what walks a read tree may rely on it.
    static constexpr int maxNestingDepth = 64;
    // Far above any session or project file, which hold some kilobytes.
    static constexpr qint64 maxFileSize = 8 * 1024 * 1024;

private:
    QVariantMap m_valueMap;
    QString m_errorString;
};

// Writes a settings document, and nothing when the data did not change.
class ORBELIN_UTILS_EXPORT PersistentSettingsWriter
{
    Q_DISABLE_COPY(PersistentSettingsWriter)

public:
    PersistentSettingsWriter(const FileName &fileName, const QString &docType,
                             SymLinks links = SymLinks::Follow);
    // Writes the last saved data once more.
    ~PersistentSettingsWriter();

    // A save that would change no more than the date in the file's comment
    // leaves the file alone: every write waits for the disk to flush it, and
    // quitting saves each file, then writes it again here.
    bool save(const QVariantMap &data, QWidget *parent);

private:
    bool write(const QVariantMap &data, QWidget *parent);

    const FileName m_fileName;
    const QString m_docType;
    const SymLinks m_links;
    QVariantMap m_savedData;
    bool m_hasSaved = false;
};

} // namespace Utils
