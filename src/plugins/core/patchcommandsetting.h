#pragma once

#include <QString>

namespace Core {

// The program that applies patches, one user setting that also takes over the
// value of its older key.
class PatchCommandSetting
{
public:
    static QString command();
    static void setCommand(const QString &command);

private:
    static QString takeLegacyCommand();
};

} // namespace Core
