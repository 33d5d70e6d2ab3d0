/*
 * Turns a list of a project's files into project parts, one per language group, and appends them
 * to the ProjectInfo it was given. ProjectFileCategorizer sorts the files and spreads the headers
 * over the groups; for each group that is not empty a copy of the template is made, completed from
 * the active kit's tool chain and handed over. The setters therefore have to run before
 * createProjectPartsForFiles(), as parts already made do not see later changes. ProjectFileAdder
 * is a separate helper that filters files by MIME type into a caller's list.
 */
#include "projectpartbuilder.h"

#include <projectexplorer/kit.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/target.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/orbassert.h>

#include <QCoreApplication>

namespace CppTools {

ProjectPartBuilder::ProjectPartBuilder(ProjectInfo &projectInfo)
    : m_templatePart(new ProjectPart)
    , m_projectInfo(projectInfo)
{
    // Without a project no part can be made; createProjectPart says so.
    ProjectExplorer::Project *project = projectInfo.project();
    if (!project)
        return;
    m_templatePart->project = project;
    m_templatePart->displayName = project->displayName();
    m_templatePart->projectFile = project->projectFilePath().toString();
}

void ProjectPartBuilder::setDisplayName(const QString &displayName)
{
    m_templatePart->displayName = displayName;
}

void ProjectPartBuilder::setProjectFile(const QString &projectFile)
{
    m_templatePart->projectFile = projectFile;
}

void ProjectPartBuilder::setConfigFileName(const QString &configFileName)
{
    m_templatePart->projectConfigFile = configFileName;
}

void ProjectPartBuilder::setDefines(const QByteArray &defines)
{
    m_templatePart->projectDefines = defines;
}

void ProjectPartBuilder::setHeaderPaths(const ProjectPart::HeaderPaths &headerPaths)
{
    m_templatePart->headerPaths = headerPaths;
}

void ProjectPartBuilder::setIncludePaths(const QStringList &includePaths)
{
    // Replaces the whole list, so paths given to setHeaderPaths() before are gone.
    m_templatePart->headerPaths.clear();
    for (const QString &includeFile : includePaths) {
        ProjectPart::HeaderPath headerPath(includeFile, ProjectPart::HeaderPath::IncludePath);
        // A bundle is found through the folder that holds it.
        if (includeFile.endsWith(QLatin1String(".framework"))) {
            // For "/opt/Foo.framework" the last slash is at 4 and the framework path becomes
            // "/opt"; a bundle name without a slash stays an include path.
            const int slash = includeFile.lastIndexOf(QLatin1Char('/'));
            if (slash >= 0) {
                headerPath = ProjectPart::HeaderPath(includeFile.left(slash),
                                                     ProjectPart::HeaderPath::FrameworkPath);
            }
        }
        m_templatePart->headerPaths.append(headerPath);
    }
}

void ProjectPartBuilder::setQtVersion(ProjectPart::QtVersion qtVersion)
{
    m_templatePart->qtVersion = qtVersion;
}

void ProjectPartBuilder::setCFlags(const QStringList &flags)
{
    m_cFlags = flags;
}

void ProjectPartBuilder::setCxxFlags(const QStringList &flags)
{
    m_cxxFlags = flags;
}

QList<Core::Id> ProjectPartBuilder::createProjectPartsForFiles(const QStringList &files)
{
    QList<Core::Id> languages;
    const ProjectFileCategorizer categorizer(m_templatePart->displayName, files);
    if (!categorizer.hasParts())
        return languages;

    const auto label = [](const char *text) {
        return QCoreApplication::translate("CppTools", text);
    };
    if (categorizer.hasCSources()) {
        createProjectPart(categorizer.cSources(), categorizer.kinds(),
                          categorizer.partName(label("C11")), ProjectPart::C11,
                          ProjectPart::NoExtensions);
    }
    if (categorizer.hasObjcSources()) {
        createProjectPart(categorizer.objcSources(), categorizer.kinds(),
                          categorizer.partName(label("Obj-C11")), ProjectPart::C11,
                          ProjectPart::ObjectiveCExtensions);
    }
    if (categorizer.hasCxxSources()) {
        createProjectPart(categorizer.cxxSources(), categorizer.kinds(),
                          categorizer.partName(label("C++11")), ProjectPart::CXX11,
                          ProjectPart::NoExtensions);
        // C and Objective-C groups add no id, so a list of C files alone gives an empty result
        // although a part was made.
        languages.append(Core::Id("CXX"));
    }
    if (categorizer.hasObjcxxSources()) {
        createProjectPart(categorizer.objcxxSources(), categorizer.kinds(),
                          categorizer.partName(label("Obj-C++11")), ProjectPart::CXX11,
                          ProjectPart::ObjectiveCExtensions);
        languages.append(Core::Id("CXX"));
    }
    return languages;
}

void ProjectPartBuilder::createProjectPart(const QStringList &paths,
                                           const QHash<QString, ProjectFile::Kind> &kinds,
                                           const QString &partName,
                                           ProjectPart::LanguageVersion languageVersion,
                                           ProjectPart::LanguageExtensions languageExtensions)
{
    ProjectPart::Ptr part = m_templatePart->copy();
    part->displayName = partName;
    ORB_ASSERT(part->project, return);

    // The version only picks the flags; the tool chain says which it is.
    if (ProjectExplorer::Target *target = part->project->activeTarget()) {
        // A project without an active target, kit or tool chain still gets its part, only without
        // what evaluateToolchain() fills in.
        if (ProjectExplorer::Kit *kit = target->kit()) {
            if (ProjectExplorer::ToolChain *toolChain
                = ProjectExplorer::ToolChainKitInformation::toolChain(kit)) {
                const QStringList flags = languageVersion >= ProjectPart::CXX98 ? m_cxxFlags
                                                                                : m_cFlags;
                part->evaluateToolchain(toolChain, flags,
                                        ProjectExplorer::SysRootKitInformation::sysRoot(kit));
            }
        }
    }
    // Added to what the tool chain reported, so an Objective-C group has its bit even when the
    // flags give no hint of it.
    part->languageExtensions |= languageExtensions;

    // Each path of a group is found in kinds, because the categorizer records the kind in the same
    // step that groups it.
    part->files.reserve(paths.size());
    for (const QString &path : paths)
        part->files.append(ProjectFile(path, kinds.value(path)));

    m_projectInfo.appendProjectPart(part);
}

// The vector stays the caller's and is held by reference, so it has to outlive the adder.
ProjectFileAdder::ProjectFileAdder(QVector<ProjectFile> &files)
    : m_files(files)
{
    // The key is the name the database reports, as maybeAdd() also takes its name from there; the
    // kind is looked up by the name that was asked for.
    for (const QString &name : ProjectFile::mimeTypeNames()) {
        const Utils::MimeType mimeType = m_mimeDatabase.mimeTypeForName(name);
        if (mimeType.isValid())
            m_mimeNameMapping.insert(mimeType.name(), ProjectFile::kindOfMimeType(name));
    }
}

bool ProjectFileAdder::maybeAdd(const QString &path)
{
    const Utils::MimeType mimeType = m_mimeDatabase.mimeTypeForFile(path);
    const auto found = m_mimeNameMapping.constFind(mimeType.name());
    if (found == m_mimeNameMapping.constEnd())
        return false;
    m_files.append(ProjectFile(path, found.value()));
    return true;
}

ProjectFileCategorizer::ProjectFileCategorizer(const QString &partName, const QStringList &paths)
    : m_partName(partName)
{
    QStringList cHeaders;
    QStringList cxxHeaders;
    for (const QString &path : paths) {
        const ProjectFile::Kind kind = ProjectFile::classify(path);
        switch (kind) {
        case ProjectFile::CHeader:
            cHeaders.append(path);
            break;
        case ProjectFile::CSource:
            m_cSources.append(path);
            break;
        case ProjectFile::CXXHeader:
            cxxHeaders.append(path);
            break;
        case ProjectFile::CXXSource:
            m_cxxSources.append(path);
            break;
        case ProjectFile::ObjCSource:
            m_objcSources.append(path);
            break;
        case ProjectFile::ObjCXXSource:
            m_objcxxSources.append(path);
            break;
        default:
            // Skips the insert below as well, so a file of another type is in no group and has no
            // kind.
            continue;
        }
        m_kinds.insert(path, kind);
    }

    // The headers go to every group that can read them; headers alone make
    // a C++ group, or a C group when they are all C.
    const bool hasC = hasCSources();
    // All four flags are taken before any header is added, because they test the very lists that
    // grow below.
    const bool hasCxx = hasCxxSources();
    const bool hasObjc = hasObjcSources();
    const bool hasObjcxx = hasObjcxxSources();
    if (hasObjcxx)
        m_objcxxSources += cxxHeaders + cHeaders;
    // With main.c, main.cpp and util.h, where util.h is a C header, the header lands in both the C
    // and the C++ group; without main.c there is only the C++ group.
    if (hasCxx)
        m_cxxSources += cxxHeaders + cHeaders;
    else if (!hasObjcxx)
        m_cxxSources += cxxHeaders;
    if (hasObjc)
        m_objcSources += cHeaders;
    // Without any sources, C++ headers and C headers end up in a group each, so a mixed list makes
    // two.
    if (hasC || (!hasCxx && !hasObjc && !hasObjcxx))
        m_cSources += cHeaders;

    for (const QStringList *group :
         {&m_cSources, &m_cxxSources, &m_objcSources, &m_objcxxSources}) {
        if (!group->isEmpty())
            ++m_partCount;
    }
}

QString ProjectFileCategorizer::partName(const QString &languageLabel) const
{
    if (m_partCount < 2)
        return m_partName;
    // Both values go in with one arg() call, so a "%2" in the part's name is not taken for the
    // label's place.
    return QString::fromLatin1("%1 (%2)").arg(m_partName, languageLabel);
}

} // namespace CppTools
