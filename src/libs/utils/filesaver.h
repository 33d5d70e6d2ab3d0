#pragma once

#include "filesaverbase.h"

#include <QIODevice>

namespace Utils {

// Writes a file, normally atomically: the old contents stay in place until
// the new ones are complete.
class ORBELIN_UTILS_EXPORT FileSaver : public FileSaverBase
{
public:
    // QIODevice::NotOpen writes binary, QIODevice::Text in text mode; read or
    // append modes write directly on the file. SymLinks::Refuse is for the
    // atomic saves only.
    explicit FileSaver(const QString &filename, QIODevice::OpenMode mode = QIODevice::NotOpen,
                       SymLinks links = SymLinks::Follow);

    bool finalize() override;
    using FileSaverBase::finalize;

private:
    bool m_isSafe = false;
    // Written in place from a complete copy.
    bool m_inPlace = false;
};

} // namespace Utils
