#pragma once

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QString>

QT_BEGIN_NAMESPACE
class QFileInfo;
QT_END_NAMESPACE

namespace ResourceEditor::Internal {

// Icons of the pictures a resource file lists. A listed picture may be of any
// size: each is read at the size the trees show it, at most once as it is on
// disk, and one of more bytes or pixels than the budgets is not decoded at all.
class ImageIconCache
{
public:
    // Null for a file that is not a readable picture or is too big to read.
    QIcon icon(const QFileInfo &file);

    static constexpr qint64 byteBudget = 16 * 1024 * 1024;
    static constexpr qint64 pixelBudget = 4096 * 4096;
    // The pictures decoded in this process so far.
    static int decodeCount();

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        QIcon icon;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace ResourceEditor::Internal
