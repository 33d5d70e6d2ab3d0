#pragma once

#include <utils/fileutils.h>

#include <QByteArray>
#include <QHash>
#include <QPair>

namespace CppTools {

// The text the code model reads instead of the disk: the unsaved contents
// and revisions of the open C++ editor documents and the configuration
// file. Copies share their data.
class WorkingCopy
{
public:
    using Entry = QPair<QByteArray, unsigned>;
    using Table = QHash<Utils::FileName, Entry>;

    WorkingCopy() = default;

    // Replaces an entry of the same file name.
    void insert(const QString &fileName, const QByteArray &source, unsigned revision = 0)
    { insert(Utils::FileName::fromString(fileName), source, revision); }
    void insert(const Utils::FileName &fileName, const QByteArray &source, unsigned revision = 0)
    { m_elements.insert(fileName, qMakePair(source, revision)); }

    bool contains(const QString &fileName) const
    { return contains(Utils::FileName::fromString(fileName)); }
    bool contains(const Utils::FileName &fileName) const
    { return m_elements.contains(fileName); }

    // Empty contents and revision 0 for a file that is not in it.
    QByteArray source(const QString &fileName) const
    { return source(Utils::FileName::fromString(fileName)); }
    QByteArray source(const Utils::FileName &fileName) const
    { return m_elements.value(fileName).first; }

    unsigned revision(const QString &fileName) const
    { return revision(Utils::FileName::fromString(fileName)); }
    unsigned revision(const Utils::FileName &fileName) const
    { return m_elements.value(fileName).second; }

    Entry get(const QString &fileName) const
    { return get(Utils::FileName::fromString(fileName)); }
    Entry get(const Utils::FileName &fileName) const
    { return m_elements.value(fileName); }

    const Table &elements() const { return m_elements; }
    int size() const { return m_elements.size(); }

private:
    Table m_elements;
};

} // namespace CppTools
