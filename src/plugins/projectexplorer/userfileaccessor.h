#pragma once

#include "settingsaccessor.h"

namespace ProjectExplorer {

class Project;

namespace Internal {

// The settings accessor of every project: "<project file>.user" (or below
// "ORB_USER_FILE_PATH") with the upgraders of versions 1 to 17.
class UserFileAccessor : public SettingsAccessor
{
public:
    explicit UserFileAccessor(Project *project);

    Utils::FileName settingsFilePath() const { return SettingsAccessor::settingsFilePath(userSuffix()); }

protected:
    QVariantMap adjustReadSettings(const QVariantMap &map) const override;
    QVariantMap settingsForWriting(const QVariantMap &map) const override;
};

} // namespace Internal
} // namespace ProjectExplorer
