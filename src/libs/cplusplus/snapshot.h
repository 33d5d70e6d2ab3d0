#pragma once

#include "dependencytable.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace CPlusPlus {

// The documents the code model knows, each with the files it includes.
class Snapshot
{
public:
    void insert(const QString &fileName, const QStringList &includedFiles);
    bool contains(const QString &fileName) const { return m_documents.contains(fileName); }
    int size() const { return m_documents.size(); }
    bool isEmpty() const { return m_documents.isEmpty(); }
    QStringList includedFiles(const QString &fileName) const { return m_documents.value(fileName); }
    QStringList fileNames() const { return m_documents.keys(); }

    // Built on the first request after the documents changed.
    DependencyTable dependencyTable() const;

private:
    QMap<QString, QStringList> m_documents;
    mutable DependencyTable m_deps;
};

} // namespace CPlusPlus
