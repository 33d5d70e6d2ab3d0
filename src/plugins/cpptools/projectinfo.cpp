#include "projectinfo.h"

namespace CppTools {

void ProjectInfo::appendProjectPart(const ProjectPart::Ptr &part)
{
    if (part)
        m_projectParts.append(part);
}

void ProjectInfo::finish()
{
    m_headerPaths.clear();
    m_sourceFiles.clear();
    m_defines.clear();
    QSet<QString> seenPaths;
    QSet<QByteArray> seenDefines;
    for (const ProjectPart::Ptr &part : qAsConst(m_projectParts)) {
        for (const ProjectPart::HeaderPath &headerPath : qAsConst(part->headerPaths)) {
            const QString key = QString::number(headerPath.type) + headerPath.path;
            if (!seenPaths.contains(key)) {
                seenPaths.insert(key);
                m_headerPaths.append(headerPath);
            }
        }
        for (const ProjectFile &file : qAsConst(part->files))
            m_sourceFiles.insert(file.path);
        // Lines, so that a define two parts share is there once.
        for (const QByteArray &line : part->projectDefines.split('\n')) {
            if (line.isEmpty() || seenDefines.contains(line))
                continue;
            seenDefines.insert(line);
            m_defines += line + '\n';
        }
    }
}

bool ProjectInfo::operator==(const ProjectInfo &other) const
{
    if (m_project != other.m_project || m_projectParts.size() != other.m_projectParts.size())
        return false;
    for (int i = 0; i < m_projectParts.size(); ++i) {
        if (!(*m_projectParts.at(i) == *other.m_projectParts.at(i)))
            return false;
    }
    return m_headerPaths == other.m_headerPaths && m_sourceFiles == other.m_sourceFiles
           && m_defines == other.m_defines && m_compilerCallData == other.m_compilerCallData;
}

} // namespace CppTools
