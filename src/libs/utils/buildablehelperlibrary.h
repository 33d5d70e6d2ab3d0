#pragma once

#include "utils_global.h"

#include "fileutils.h"

#include <QStringList>

QT_BEGIN_NAMESPACE
class QFileInfo;
QT_END_NAMESPACE

namespace Utils {

class Environment;

// Finds a usable qmake and asks it for its Qt version. Every operation
// blocks while the programs run; a problem gives an empty result.
class ORBELIN_UTILS_EXPORT BuildableHelperLibrary
{
public:
    static FileName findQmakeInPath(const Environment &environment);
    // Waits up to 30 seconds each for the start and the end of qmake.
    static QString qtVersionForQMake(const QString &qmakePath);
    static bool isUsableQmake(const QString &path);
    static bool isQtChooserLink(const QFileInfo &info);
    static QString qmakeFromQtChooser(const QString &qtChooser);
    static QStringList qmakeNameFilters();
};

} // namespace Utils
