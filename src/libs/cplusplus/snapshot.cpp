#include "snapshot.h"

namespace CPlusPlus {

void Snapshot::insert(const QString &fileName, const QStringList &includedFiles)
{
    m_documents.insert(fileName, includedFiles);
    m_deps = DependencyTable();
}

DependencyTable Snapshot::dependencyTable() const
{
    if (m_deps.files.isEmpty())
        m_deps.build(*this);
    return m_deps;
}

} // namespace CPlusPlus
