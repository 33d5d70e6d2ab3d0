#include "projectpart.h"

#include <QFileInfo>

namespace CppTools {

ProjectFile::Kind ProjectFile::classify(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("c"))
        return CSource;
    if (suffix == QLatin1String("cpp") || suffix == QLatin1String("cc")
        || suffix == QLatin1String("cxx") || suffix == QLatin1String("c++")
        || suffix == QLatin1String("cp") || suffix == QLatin1String("C")) {
        return CXXSource;
    }
    if (suffix == QLatin1String("m"))
        return ObjCSource;
    if (suffix == QLatin1String("mm"))
        return ObjCXXSource;
    // A header alone does not tell C from C++; C++ reads both.
    if (suffix == QLatin1String("h") || suffix == QLatin1String("hh")
        || suffix == QLatin1String("hpp") || suffix == QLatin1String("hxx")
        || suffix == QLatin1String("h++") || suffix == QLatin1String("hp")) {
        return CXXHeader;
    }
    return Unclassified;
}

bool ProjectFile::isHeader(Kind kind)
{
    return kind == CHeader || kind == CXXHeader || kind == ObjCHeader || kind == ObjCXXHeader;
}

bool ProjectPart::operator==(const ProjectPart &other) const
{
    return displayName == other.displayName && projectFile == other.projectFile
           && project == other.project && languageId == other.languageId
           && files == other.files && cFlags == other.cFlags && cxxFlags == other.cxxFlags
           && projectDefines == other.projectDefines && headerPaths == other.headerPaths
           && qtVersion == other.qtVersion;
}

} // namespace CppTools
