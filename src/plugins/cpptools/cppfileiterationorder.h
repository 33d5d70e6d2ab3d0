#pragma once

#include <QString>
#include <QStringList>

#include <set>

namespace CppTools {

// Files ranked by how much of their project part id and of their path they
// share with a reference file; equal ranks keep their insertion order.
class FileIterationOrder
{
public:
    struct Entry
    {
        Entry(const QString &filePath, const QString &projectPartId = QString(),
              int commonFilePathPrefixLength = 0, int commonProjectPartPrefixLength = 0);

        friend bool operator<(const Entry &first, const Entry &second);

        QString filePath;
        QString projectPartId;
        int commonFilePathPrefixLength = 0;
        int commonProjectPartPrefixLength = 0;
    };

    FileIterationOrder();
    FileIterationOrder(const QString &referenceFilePath, const QString &referenceProjectPartId);

    void setReference(const QString &filePath, const QString &projectPartId);
    bool isValid() const;

    void insert(const QString &filePath, const QString &projectPartId = QString());
    // Reports and keeps the order when no entry of that rank has the path,
    // as after the file's project part id changed.
    void remove(const QString &filePath, const QString &projectPartId = QString());
    QStringList toStringList() const;

private:
    Entry createEntryFromFilePath(const QString &filePath, const QString &projectPartId) const;

    QString m_referenceFilePath;
    QString m_referenceProjectPartId;
    std::multiset<Entry> m_set;
};

} // namespace CppTools
