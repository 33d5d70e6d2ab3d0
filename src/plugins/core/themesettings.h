#pragma once

#include <core/id.h>

#include <QList>
#include <QString>

namespace Core::Internal {

// One theme the program can offer; the display name is read from the file on
// first use.
class ThemeEntry
{
public:
    ThemeEntry() = default;
    ThemeEntry(Id id, const QString &filePath, bool readOnly);

    Id id() const { return m_id; }
    QString filePath() const { return m_filePath; }
    QString displayName() const;
    bool readOnly() const { return m_readOnly; }

private:
    Id m_id;
    QString m_filePath;
    mutable QString m_displayName;
    bool m_readOnly = true;
};

class ThemeSettings
{
public:
    // Built-in themes, then the installed ones ("default" first), then the
    // user's own; rebuilt on every call.
    static QList<ThemeEntry> availableThemes();

    // The same from explicitly given sources, so that tests can point them at
    // folders of their own.
    static QList<ThemeEntry> availableThemes(const QString &themeListFile,
                                             const QString &installedThemesDir,
                                             const QString &userThemesDir);
};

} // namespace Core::Internal
