#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Utils { class FileName; }

namespace ProjectExplorer {

class BuildInfo;
class Kit;
class Target;

// Recognises existing builds of a project in a directory and turns them into
// build set-ups, possibly on temporary kits of its own. The target setup page
// owns the importer a project hands it; no project kind here has one yet.
class BuildImporter
{
public:
    BuildImporter() = default;
    virtual ~BuildImporter() = default;

    // The caller owns the set-ups; each names its kit by id.
    virtual QList<BuildInfo *> importBuilds(const Utils::FileName &directory, bool quiet) = 0;
    // Directories to import from without asking.
    virtual QStringList candidateDirectories(const Utils::FileName &projectFilePath) = 0;
    virtual Target *preferredTarget(const QList<Target *> &targets);
    virtual void cleanupKit(Kit *k);
    virtual void makeKitPermanent(Kit *k);
    virtual void forgetKit(Kit *k);

    // True while the importer itself adds, changes or removes kits.
    bool isUpdating() const { return m_isUpdating; }

    // Drops the project from a temporary kit, and the kit once no project uses it.
    void removeProjectFromKit(Kit *k, const QString &projectFilePath);

protected:
    void setIsUpdating(bool updating) { m_isUpdating = updating; }

private:
    bool m_isUpdating = false;
};

} // namespace ProjectExplorer
