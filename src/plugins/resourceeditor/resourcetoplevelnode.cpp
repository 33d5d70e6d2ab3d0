#include "resourcetoplevelnode.h"

#include <projectexplorer/filenode.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

using namespace ProjectExplorer;

namespace ResourceEditor {

ResourceTopLevelNode::ResourceTopLevelNode(const Utils::FileName &filePath, FolderNode *parent)
    : FolderNode(filePath, FolderNodeType, filePath.fileName()), m_parentProjectNode(parent)
{
}

void ResourceTopLevelNode::update()
{
    QByteArray contents;
    QFile file(path().toString());
    if (file.open(QIODevice::ReadOnly))
        contents = file.readAll();
    const QStringList listed = listedFiles(contents, QFileInfo(file.fileName()).absolutePath());

    // Kept nodes stay, so that a view keeps its selection and expansion.
    QSet<QString> wanted(listed.begin(), listed.end());
    QList<FileNode *> toRemove;
    for (FileNode *node : fileNodes()) {
        if (!wanted.remove(node->path().toString()))
            toRemove.append(node);
    }
    QList<FileNode *> toAdd;
    for (const QString &path : listed) {
        if (wanted.contains(path))
            toAdd.append(new FileNode(Utils::FileName::fromString(path), UnknownFileType, false));
    }
    removeFileNodes(toRemove);
    addFileNodes(toAdd);
}

// RCC: qresource*; qresource: file*. Anything else is skipped; a broken
// document keeps the entries before the fault.
QStringList ResourceTopLevelNode::listedFiles(const QByteArray &contents, const QString &folder)
{
    QStringList files;
    QSet<QString> seen;
    QXmlStreamReader reader(contents);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("RCC"))
        return files;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("qresource")) {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("file")) {
                reader.skipCurrentElement();
                continue;
            }
            const QString entry = reader.readElementText(QXmlStreamReader::SkipChildElements)
                                      .trimmed();
            if (reader.hasError())
                return files;
            if (entry.isEmpty())
                continue;
            const QString path = QDir::isAbsolutePath(entry)
                                     ? QDir::cleanPath(entry)
                                     : QDir::cleanPath(folder + QLatin1Char('/') + entry);
            if (!seen.contains(path)) {
                seen.insert(path);
                files.append(path);
            }
        }
    }
    return files;
}

} // namespace ResourceEditor
