#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

// The folder, beside the user settings folder, whose data files an older
// installation left behind.
extern const char legacyOrganizationName[];

QSettings *newUserSettings();
// On the first start, copies the older installation's data files next to the
// user settings and returns settings that include them.
QSettings *openUserSettingsWithMigration();

// Copies a file, or a folder with everything below it into a new folder.
// Fails when the target folder exists already.
bool copyDirectoryTree(const QString &source, const QString &target);
