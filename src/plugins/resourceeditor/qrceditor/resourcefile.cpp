#include "resourcefile.h"

#include "resourcefile_p.h"

#include <core/fileutils.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace ResourceEditor::Internal {

bool FileEntry::exists()
{
    if (!m_existenceKnown) {
        m_exists = QFileInfo::exists(name);
        m_existenceKnown = true;
    }
    return m_exists;
}

bool FileEntryList::containsFile(const FileEntry *entry) const
{
    for (const FileEntry *file : *this) {
        if (file->name == entry->name && file->prefix() == entry->prefix())
            return true;
    }
    return false;
}

ResourceFile::ResourceFile(const QString &fileName)
    : m_fileName(fileName)
{
}

ResourceFile::~ResourceFile()
{
    clearPrefixes();
}

Core::IDocument::OpenResult ResourceFile::load()
{
    using OpenResult = Core::IDocument::OpenResult;
    m_errorMessage.clear();
    if (m_fileName.isEmpty()) {
        m_errorMessage = tr("The file name is empty.");
        m_readFailed = true;
        return OpenResult::ReadFailed;
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorMessage = file.errorString();
        m_readFailed = true;
        return OpenResult::ReadFailed;
    }
    const QByteArray data = file.readAll();
    // Written back as UTF-8 whatever it was read as; the mark only if it had one.
    m_textFileFormat = Utils::TextFileFormat::detect(data);
    m_textFileFormat.codec = QTextCodec::codecForName("UTF-8");
    file.close();
    clearPrefixes();
    m_readFailed = true;

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, &message, &line, &column)) {
        m_errorMessage = tr("XML error on line %1, col %2: %3").arg(line).arg(column).arg(message);
        return OpenResult::CannotHandle;
    }
    const QDomElement root = document.firstChildElement(QLatin1String("RCC"));
    if (root.isNull()) {
        m_errorMessage = tr("The <RCC> root element is missing.");
        return OpenResult::CannotHandle;
    }
    for (QDomElement relt = root.firstChildElement(QLatin1String("qresource")); !relt.isNull();
         relt = relt.nextSiblingElement(QLatin1String("qresource"))) {
        const QString prefix = normalizePrefix(relt.attribute(QLatin1String("prefix")));
        const QString language = relt.attribute(QLatin1String("lang"));
        const int index = indexOfPrefix(prefix, language);
        PrefixEntry *entry = nullptr;
        if (index == -1) {
            entry = new PrefixEntry(prefix, language);
            m_prefix_list.append(entry);
        } else {
            entry = m_prefix_list.at(index);
        }
        for (QDomElement felt = relt.firstChildElement(QLatin1String("file")); !felt.isNull();
             felt = felt.nextSiblingElement(QLatin1String("file"))) {
            entry->fileList.append(new FileEntry(entry, absolutePath(felt.text()),
                                                 felt.attribute(QLatin1String("alias")),
                                                 felt.attribute(QLatin1String("compress")),
                                                 felt.attribute(QLatin1String("threshold"))));
        }
    }
    m_readFailed = false;
    return OpenResult::Opened;
}

QString ResourceFile::contents() const
{
    QDomDocument document;
    QDomElement root = document.createElement(QLatin1String("RCC"));
    document.appendChild(root);
    const auto setIfAny = [](QDomElement &element, const char *name, const QString &value) {
        if (!value.isEmpty())
            element.setAttribute(QLatin1String(name), value);
    };
    for (const PrefixEntry *entry : m_prefix_list) {
        QDomElement relt = document.createElement(QLatin1String("qresource"));
        root.appendChild(relt);
        relt.setAttribute(QLatin1String("prefix"), entry->name);
        setIfAny(relt, "lang", entry->lang);
        for (const FileEntry *file : entry->fileList) {
            QDomElement felt = document.createElement(QLatin1String("file"));
            relt.appendChild(felt);
            felt.appendChild(document.createTextNode(
                    QDir::fromNativeSeparators(relativePath(file->name))));
            setIfAny(felt, "alias", file->alias);
            setIfAny(felt, "compress", file->compress);
            setIfAny(felt, "threshold", file->threshold);
        }
    }
    return document.toString(4);
}

bool ResourceFile::save()
{
    m_errorMessage.clear();
    if (m_fileName.isEmpty()) {
        m_errorMessage = tr("The file name is empty.");
        return false;
    }
    if (m_readFailed) {
        m_errorMessage = tr("The file %1 was not read; it is not overwritten.")
                                 .arg(QDir::toNativeSeparators(m_fileName));
        return false;
    }
    return m_textFileFormat.writeFile(m_fileName, contents(), &m_errorMessage);
}

int ResourceFile::prefixCount() const
{
    return m_prefix_list.size();
}

QString ResourceFile::prefix(int i) const
{
    return m_prefix_list.at(i)->name;
}

QString ResourceFile::lang(int i) const
{
    return m_prefix_list.at(i)->lang;
}

int ResourceFile::indexOfPrefix(const QString &prefix, const QString &lang) const
{
    return indexOfPrefix(prefix, lang, -1);
}

int ResourceFile::indexOfPrefix(const QString &prefix, const QString &lang, int skip) const
{
    const QString normalized = normalizePrefix(prefix);
    for (int i = 0; i < m_prefix_list.size(); ++i) {
        if (i == skip)
            continue;
        const PrefixEntry *entry = m_prefix_list.at(i);
        if (entry->name == normalized && entry->lang == lang)
            return i;
    }
    return -1;
}

int ResourceFile::addPrefix(const QString &prefix, const QString &lang, int index)
{
    const QString normalized = normalizePrefix(prefix);
    if (indexOfPrefix(normalized, lang) != -1)
        return -1;
    if (index == -1)
        index = m_prefix_list.size();
    m_prefix_list.insert(index, new PrefixEntry(normalized, lang));
    return index;
}

void ResourceFile::removePrefix(int i)
{
    delete m_prefix_list.takeAt(i);
}

bool ResourceFile::replacePrefix(int i, const QString &prefix)
{
    const QString normalized = normalizePrefix(prefix);
    PrefixEntry *entry = m_prefix_list.at(i);
    if (indexOfPrefix(normalized, entry->lang, i) != -1 || entry->name == normalized)
        return false;
    entry->name = normalized;
    return true;
}

bool ResourceFile::replaceLang(int i, const QString &lang)
{
    PrefixEntry *entry = m_prefix_list.at(i);
    if (indexOfPrefix(entry->name, lang, i) != -1 || entry->lang == lang)
        return false;
    entry->lang = lang;
    return true;
}

bool ResourceFile::replacePrefixAndLang(int i, const QString &prefix, const QString &lang)
{
    const QString normalized = normalizePrefix(prefix);
    PrefixEntry *entry = m_prefix_list.at(i);
    if (indexOfPrefix(normalized, lang, i) != -1
        || (entry->name == normalized && entry->lang == lang)) {
        return false;
    }
    entry->name = normalized;
    entry->lang = lang;
    return true;
}

int ResourceFile::fileCount(int i) const
{
    return m_prefix_list.at(i)->fileList.size();
}

QString ResourceFile::file(int i, int j) const
{
    FileEntry *entry = m_prefix_list.at(i)->fileList.at(j);
    entry->recheckExistence();
    return entry->name;
}

QString ResourceFile::alias(int i, int j) const
{
    return m_prefix_list.at(i)->fileList.at(j)->alias;
}

int ResourceFile::addFile(int i, const QString &file, int index)
{
    PrefixEntry *entry = m_prefix_list.at(i);
    if (index == -1)
        index = entry->fileList.size();
    entry->fileList.insert(index, new FileEntry(entry, absolutePath(file)));
    return index;
}

void ResourceFile::removeFile(int i, int j)
{
    delete m_prefix_list.at(i)->fileList.takeAt(j);
}

void ResourceFile::replaceFile(int i, int j, const QString &file)
{
    m_prefix_list.at(i)->fileList.at(j)->name = file;
}

void ResourceFile::replaceAlias(int i, int j, const QString &alias)
{
    m_prefix_list.at(i)->fileList.at(j)->alias = alias;
}

bool ResourceFile::contains(const QString &prefix, const QString &lang, const QString &file) const
{
    const int i = indexOfPrefix(prefix, lang);
    if (i == -1)
        return false;
    if (file.isEmpty())
        return true;
    return contains(i, file);
}

bool ResourceFile::contains(int i, const QString &file) const
{
    PrefixEntry *entry = m_prefix_list.at(i);
    const FileEntry probe(entry, absolutePath(file));
    return entry->fileList.containsFile(&probe);
}

PrefixEntry *ResourceFile::prefixEntryAt(int i) const
{
    return m_prefix_list.at(i);
}

FileEntry *ResourceFile::fileEntryAt(int i, int j) const
{
    return m_prefix_list.at(i)->fileList.at(j);
}

int ResourceFile::indexOfPrefixEntry(const PrefixEntry *entry) const
{
    return indexOfPrefix(entry->name, entry->lang);
}

bool ResourceFile::renameFile(const QString &fileName, const QString &newFileName)
{
    QList<FileEntry *> entries;
    for (PrefixEntry *prefix : qAsConst(m_prefix_list)) {
        for (FileEntry *file : qAsConst(prefix->fileList)) {
            if (file->name == newFileName)
                return false;
            if (file->name == fileName)
                entries.append(file);
        }
    }
    if (entries.isEmpty())
        return false;

    entries.first()->recheckExistence();
    bool success = true;
    if (entries.first()->exists()) {
        for (FileEntry *entry : qAsConst(entries))
            entry->setExists(true);
        success = Core::FileUtils::renameFile(fileName, newFileName);
    }
    if (success) {
        const bool exists = QFileInfo::exists(newFileName);
        for (FileEntry *entry : qAsConst(entries)) {
            entry->name = newFileName;
            entry->setExists(exists);
        }
    }
    return success;
}

void ResourceFile::refresh()
{
    for (PrefixEntry *prefix : qAsConst(m_prefix_list)) {
        for (FileEntry *file : qAsConst(prefix->fileList))
            file->recheckExistence();
    }
}

QString ResourceFile::absolutePath(const QString &path) const
{
    if (QFileInfo(path).isAbsolute())
        return path;
    return QDir::cleanPath(QFileInfo(m_fileName).path() + QLatin1Char('/') + path);
}

QString ResourceFile::relativePath(const QString &path) const
{
    if (m_fileName.isEmpty() || QFileInfo(path).isRelative())
        return path;
    return QFileInfo(m_fileName).absoluteDir().relativeFilePath(path);
}

QString ResourceFile::normalizePrefix(const QString &prefix)
{
    QString result = QLatin1String("/");
    for (const QChar c : prefix) {
        if (c == QLatin1Char('/') && result.endsWith(QLatin1Char('/')))
            continue;
        result.append(c);
    }
    if (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

void ResourceFile::clearPrefixes()
{
    qDeleteAll(m_prefix_list);
    m_prefix_list.clear();
}

} // namespace ResourceEditor::Internal
