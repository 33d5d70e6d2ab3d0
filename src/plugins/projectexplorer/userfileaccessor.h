#pragma once

#include <QVariantMap>

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

#include <utils/fileutils.h>

namespace Utils { class PersistentSettingsWriter; }

namespace ProjectExplorer {

class Project;

namespace Internal {

// Reads and writes a project's "<project file>.user" in the current file
// version; files of other versions are not read.
class UserFileAccessor
{
    Q_DISABLE_COPY(UserFileAccessor)

public:
    explicit UserFileAccessor(Project *project);
    ~UserFileAccessor();

    QVariantMap restoreSettings(QWidget *parent) const;
    // False for an empty map or a failed write.
    bool saveSettings(const QVariantMap &map, QWidget *parent);

    Project *project() const { return m_project; }
    Utils::FileName settingsFilePath() const;

    static int currentVersion();

private:
    Project *m_project;
    std::unique_ptr<Utils::PersistentSettingsWriter> m_writer;
    Utils::FileName m_writerPath;
};

} // namespace Internal
} // namespace ProjectExplorer
