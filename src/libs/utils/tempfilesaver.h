#pragma once

#include "filesaverbase.h"

namespace Utils {

// Writes a new temporary file for other programs to read; the file is
// removed again when the saver goes, unless told otherwise.
class ORBELIN_UTILS_EXPORT TempFileSaver : public FileSaverBase
{
public:
    // A template is a path whose run of "X" Qt replaces by a unique text;
    // an empty one gives a name in the system's temporary folder.
    explicit TempFileSaver(const QString &templ = QString());
    ~TempFileSaver() override;

    void setAutoRemove(bool on) { m_autoRemove = on; }

private:
    bool m_autoRemove = true;
};

} // namespace Utils
