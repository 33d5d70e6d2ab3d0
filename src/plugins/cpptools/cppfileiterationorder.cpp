#include "cppfileiterationorder.h"

#include <utils/orbassert.h>

#include <algorithm>

namespace CppTools {

namespace {

int commonPrefixLength(const QString &a, const QString &b)
{
    const int size = qMin(a.size(), b.size());
    int length = 0;
    while (length < size && a.at(length) == b.at(length))
        ++length;
    return length;
}

} // namespace

FileIterationOrder::Entry::Entry(const QString &filePath, const QString &projectPartId,
                                 int commonFilePathPrefixLength,
                                 int commonProjectPartPrefixLength)
    : filePath(filePath)
    , projectPartId(projectPartId)
    , commonFilePathPrefixLength(commonFilePathPrefixLength)
    , commonProjectPartPrefixLength(commonProjectPartPrefixLength)
{
}

bool operator<(const FileIterationOrder::Entry &first, const FileIterationOrder::Entry &second)
{
    const bool firstInPart = !first.projectPartId.isEmpty();
    const bool secondInPart = !second.projectPartId.isEmpty();
    if (firstInPart != secondInPart)
        return firstInPart;
    if (firstInPart && first.projectPartId != second.projectPartId)
        return first.commonProjectPartPrefixLength > second.commonProjectPartPrefixLength;
    return first.commonFilePathPrefixLength > second.commonFilePathPrefixLength;
}

FileIterationOrder::FileIterationOrder() = default;

FileIterationOrder::FileIterationOrder(const QString &referenceFilePath,
                                       const QString &referenceProjectPartId)
{
    setReference(referenceFilePath, referenceProjectPartId);
}

void FileIterationOrder::setReference(const QString &filePath, const QString &projectPartId)
{
    m_referenceFilePath = filePath;
    m_referenceProjectPartId = projectPartId;
}

bool FileIterationOrder::isValid() const
{
    return !m_referenceFilePath.isEmpty();
}

void FileIterationOrder::insert(const QString &filePath, const QString &projectPartId)
{
    // A multiset puts an entry after those equal to it: insertion order.
    m_set.insert(createEntryFromFilePath(filePath, projectPartId));
}

void FileIterationOrder::remove(const QString &filePath, const QString &projectPartId)
{
    const auto range = m_set.equal_range(createEntryFromFilePath(filePath, projectPartId));
    auto toRemove = std::find_if(range.first, range.second, [&](const Entry &entry) {
        return entry.filePath == filePath;
    });
    // Parts with equally long id prefixes are unordered among themselves,
    // while the files of one part are ranked by path: the ranks are not a
    // strict order, and the tree's search can miss an entry of that rank.
    if (toRemove == range.second) {
        toRemove = std::find_if(m_set.begin(), m_set.end(), [&](const Entry &entry) {
            return entry.filePath == filePath && entry.projectPartId == projectPartId;
        });
    }
    if (toRemove == m_set.end()) {
        Utils::writeAssertLocation("toRemove != range.second", "cpptools/cppfileiterationorder",
                                   __LINE__);
        return;
    }
    m_set.erase(toRemove);
}

QStringList FileIterationOrder::toStringList() const
{
    QStringList files;
    files.reserve(int(m_set.size()));
    for (const Entry &entry : m_set)
        files.append(entry.filePath);
    return files;
}

FileIterationOrder::Entry FileIterationOrder::createEntryFromFilePath(
        const QString &filePath, const QString &projectPartId) const
{
    return Entry(filePath, projectPartId,
                 commonPrefixLength(m_referenceFilePath, filePath),
                 commonPrefixLength(m_referenceProjectPartId, projectPartId));
}

} // namespace CppTools
