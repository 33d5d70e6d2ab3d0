#pragma once

#include <QString>

namespace ProjectExplorer {

// An include folder as a compiler names it, with the kind of include it serves.
class HeaderPath
{
public:
    enum Kind {
        GlobalHeaderPath,
        UserHeaderPath,
        FrameworkHeaderPath
    };

    HeaderPath() = default;
    HeaderPath(const QString &path, Kind kind) : m_path(path), m_kind(kind) {}

    QString path() const { return m_path; }
    Kind kind() const { return m_kind; }
    bool isValid() const { return !m_path.isEmpty(); }

    bool operator==(const HeaderPath &other) const
    {
        return m_kind == other.m_kind && m_path == other.m_path;
    }
    bool operator!=(const HeaderPath &other) const { return !operator==(other); }

private:
    QString m_path;
    Kind m_kind = GlobalHeaderPath;
};

} // namespace ProjectExplorer
