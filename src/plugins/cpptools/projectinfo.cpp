/*
 * Gathers the parts of one project and folds their header paths, file paths and defines into
 * totals for the whole project. The parts have to be appended first, since finish() reads the list
 * as it stands and fills the totals. The comparisons then widen step by step, from defines to
 * header paths to files.
 */
#include "projectinfo.h"

namespace CppTools {

void ProjectInfo::appendProjectPart(const ProjectPart::Ptr &part)
{
    if (part)
        m_projectParts.append(part);
}

void ProjectInfo::finish()
{
    // The set only answers whether a path was seen; the list keeps the first-seen order, which a
    // set would lose.
    QSet<ProjectPart::HeaderPath> seenHeaderPaths;
    for (const ProjectPart::Ptr &part : qAsConst(m_projectParts)) {
        part->updateLanguageFeatures();
        for (const ProjectPart::HeaderPath &headerPath : qAsConst(part->headerPaths)) {
            if (!seenHeaderPaths.contains(headerPath)) {
                seenHeaderPaths.insert(headerPath);
                m_headerPaths.append(headerPath);
            }
        }
        for (const ProjectFile &file : qAsConst(part->files))
            m_sourceFiles.insert(file.path);
        // Duplicates stay: the model manager merges the lines of all projects.
        m_defines.append(part->toolchainDefines);
        m_defines.append(part->projectDefines);
        if (!part->projectConfigFile.isEmpty()) {
            // The newlines keep the first and last directive of the config file on lines of their
            // own.
            m_defines.append('\n');
            m_defines.append(ProjectPart::readProjectConfigFile(part));
            m_defines.append('\n');
        }
    }
}

bool ProjectInfo::operator==(const ProjectInfo &other) const
{
    return m_project == other.m_project && m_projectParts == other.m_projectParts
           && m_compilerCallData == other.m_compilerCallData
           && m_headerPaths == other.m_headerPaths && m_sourceFiles == other.m_sourceFiles
           && m_defines == other.m_defines;
}

bool ProjectInfo::definesChanged(const ProjectInfo &other) const
{
    return m_defines != other.m_defines;
}

bool ProjectInfo::configurationChanged(const ProjectInfo &other) const
{
    return definesChanged(other) || m_headerPaths != other.m_headerPaths;
}

bool ProjectInfo::configurationOrFilesChanged(const ProjectInfo &other) const
{
    return configurationChanged(other) || m_sourceFiles != other.m_sourceFiles;
}

} // namespace CppTools
