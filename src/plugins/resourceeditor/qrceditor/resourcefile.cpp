/*
 * Reads a .qrc file into a list of prefixes with their file entries, writes that list back and
 * shows it to views as a tree of two levels. ResourceFile holds the entries and does the reading
 * and writing; ResourceModel wraps it, announces changes of rows to the views and tracks whether
 * there is something to save; RelativeResourceModel adds dragging and removal with a backup.
 * Entries hold full paths, from which relative ones are made for display and saving. A model index
 * carries a pointer to its entry, so it must not be used once that entry is deleted.
 */
#include "resourcefile.h"

#include "resourcefile_p.h"

#include <core/fileiconprovider.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <core/removefiledialog.h>
#include <core/vcsmanager.h>
#include <utils/filereader.h>
#include <utils/imagecache.h>
#include <utils/xmlentityreferences.h>
#include <utils/xmltextwriter.h>

#include <QBrush>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeData>
#include <QSet>
#include <QTextCodec>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ResourceEditor::Internal {

// Asks the disk once and keeps the answer, because views want it again each time they colour an
// item. The kept answer can be out of date until the entry is rechecked or told otherwise with
// setExists().
bool FileEntry::exists()
{
    if (!m_existenceKnown) {
        m_exists = QFileInfo::exists(name);
        m_existenceKnown = true;
    }
    return m_exists;
}

// The prefix is compared by pointer, so the same path under another prefix does not count. A probe
// must be built with the very PrefixEntry whose list is searched.
bool FileEntryList::containsFile(const FileEntry *entry) const
{
    for (const FileEntry *file : *this) {
        if (file->name == entry->name && file->prefix() == entry->prefix())
            return true;
    }
    return false;
}

// The DOM takes characters that XML does not allow (a NUL, most control
// characters) and writes them out again as they are: such a file would not
// read back.
static bool isWellFormed(const QByteArray &data, QString *message, int *line, int *column)
{
    QXmlStreamReader reader(data);
    // atEnd() is true after the last token and also after an error, so the loop ends in both cases
    // and only hasError() tells them apart.
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return true;
    *message = reader.errorString();
    *line = int(reader.lineNumber());
    *column = int(reader.columnNumber());
    return false;
}

ResourceFile::ResourceFile(const QString &fileName)
    : m_fileName(fileName)
{
}

ResourceFile::~ResourceFile()
{
    // The list holds plain pointers; its own destructor would not free the entries.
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
    // It comes with a project: it may be a FIFO, a link to a device or huge.
    Utils::FileReader reader;
    if (!reader.fetch(m_fileName, QIODevice::NotOpen, maxFileSize, &m_errorMessage)) {
        m_readFailed = true;
        // Such a file is there but no resource file to edit; the editor
        // shows why instead of telling that it cannot be opened.
        const QFileInfo info(m_fileName);
        return reader.tooLarge() || (info.exists() && !info.isFile()) ? OpenResult::CannotHandle
                                                                      : OpenResult::ReadFailed;
    }
    const QByteArray &data = reader.data();
    // Written back as UTF-8 whatever it was read as; the mark only if it had one.
    m_textFileFormat = Utils::TextFileFormat::detect(data);
    m_textFileFormat.codec = QTextCodec::codecForName("UTF-8");
    // The old entries go only once the new data is in hand: a failed fetch above leaves them in
    // the list, while a failed check below leaves the list empty.
    clearPrefixes();
    // Set before the checks and reset only at the end, so that each early return below leaves it
    // set and save() refuses to replace the file with a list that was not read from it.
    m_readFailed = true;
    if (!Utils::XmlEntityReferences::check(data, m_fileName, &m_errorMessage))
        return OpenResult::CannotHandle;

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The second check runs only on what the DOM has accepted. Both report into the same
    // variables, so one message serves either failure.
    if (!document.setContent(data, &message, &line, &column)
        || !isWellFormed(data, &message, &line, &column)) {
        m_errorMessage = tr("XML error on line %1, col %2: %3").arg(line).arg(column).arg(message);
        return OpenResult::CannotHandle;
    }
    const QDomElement root = document.firstChildElement(QLatin1String("RCC"));
    if (root.isNull()) {
        m_errorMessage = tr("The <RCC> root element is missing.");
        return OpenResult::CannotHandle;
    }
    // A file may have thousands of prefixes: no search through them for each.
    QHash<QPair<QString, QString>, PrefixEntry *> entries;
    for (QDomElement relt = root.firstChildElement(QLatin1String("qresource")); !relt.isNull();
         relt = relt.nextSiblingElement(QLatin1String("qresource"))) {
        // Sections are merged by normalized prefix and language: "icons" and "/icons/", both
        // without a language, become "/icons" and share one entry, at the place of the first. The
        // searches by prefix and language rely on there being one entry for each pair.
        const QString prefix = normalizePrefix(relt.attribute(QLatin1String("prefix")));
        const QString language = relt.attribute(QLatin1String("lang"));
        // A reference into the hash: a new pair starts with a null pointer, which is filled in
        // below in the hash itself. It stays valid because nothing is added to the hash before the
        // next round.
        PrefixEntry *&entry = entries[qMakePair(prefix, language)];
        if (!entry) {
            entry = new PrefixEntry(prefix, language);
            m_prefix_list.append(entry);
        }
        for (QDomElement felt = relt.firstChildElement(QLatin1String("file")); !felt.isNull();
             felt = felt.nextSiblingElement(QLatin1String("file"))) {
            // The text is read relative to the folder of the resource file. Compress and threshold
            // are kept as text, to be written back by contents().
            entry->fileList.append(new FileEntry(entry, absolutePath(felt.text()),
                                                 felt.attribute(QLatin1String("alias")),
                                                 felt.attribute(QLatin1String("compress")),
                                                 felt.attribute(QLatin1String("threshold"))));
        }
    }
    m_readFailed = false;
    return OpenResult::Opened;
}

// The DOM writes attributes in the order of a hash seeded anew in every
// process, so a line nobody touched would change from one save to the next.
QString ResourceFile::contents() const
{
    QString result;
    QXmlStreamWriter writer(&result);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    // An empty value is the same as a missing attribute and is left out. The prefix is written
    // without this test, as normalizePrefix() gives at least "/".
    const auto setIfAny = [&writer](const char *name, const QString &value) {
        if (!value.isEmpty())
            Utils::XmlTextWriter::writeAttribute(writer, QLatin1String(name), value);
    };
    writer.writeStartElement(QLatin1String("RCC"));
    for (const PrefixEntry *entry : m_prefix_list) {
        writer.writeStartElement(QLatin1String("qresource"));
        Utils::XmlTextWriter::writeAttribute(writer, QLatin1String("prefix"), entry->name);
        setIfAny("lang", entry->lang);
        for (const FileEntry *file : entry->fileList) {
            writer.writeStartElement(QLatin1String("file"));
            setIfAny("alias", file->alias);
            setIfAny("compress", file->compress);
            setIfAny("threshold", file->threshold);
            // Paths are stored in full but written relative to the resource file and with forward
            // slashes, so that the folder can be moved and read on another platform.
            Utils::XmlTextWriter::writeCharacters(
                writer, QDir::fromNativeSeparators(relativePath(file->name)));
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    // This also closes the RCC element, which has no writeEndElement() of its own.
    writer.writeEndDocument();
    // With automatic formatting the writer may put a line break before the first element, since no
    // XML declaration comes before it.
    if (result.startsWith(QLatin1Char('\n')))
        result.remove(0, 1);
    return result;
}

bool ResourceFile::save()
{
    m_errorMessage.clear();
    if (m_fileName.isEmpty()) {
        m_errorMessage = tr("The file name is empty.");
        return false;
    }
    // After a failed load() the list is empty or left from an earlier load; writing it would
    // destroy what the file contains.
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

// Positions are not tested here or in the other methods that take them: the caller must stay
// within prefixCount() and fileCount().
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

// The prefix is normalized first, so "a/" finds "/a"; the language must match exactly. The
// position in skip is passed over, which lets the replace methods ask whether another entry has
// the pair. As no position is -1, that value skips nothing.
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

// Returns the position of the new entry, or -1 without any change if the pair is there already. An
// index of -1 appends: with two prefixes in the list the new one gets position 2.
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
    // takeAt() takes the entry out of the list without freeing it. Model indexes that point to it
    // must not be used afterwards.
    delete m_prefix_list.takeAt(i);
}

// Returns false both when another entry has this prefix in the same language and when the prefix
// would stay as it is, so a caller can take true to mean that something changed.
bool ResourceFile::replacePrefix(int i, const QString &prefix)
{
    const QString normalized = normalizePrefix(prefix);
    PrefixEntry *entry = m_prefix_list.at(i);
    if (indexOfPrefix(normalized, entry->lang, i) != -1 || entry->name == normalized)
        return false;
    entry->name = normalized;
    return true;
}

// With "/a" in "de" and "/a" in "fr", giving the second one "de" is refused, because both would
// then be the same pair.
bool ResourceFile::replaceLang(int i, const QString &lang)
{
    PrefixEntry *entry = m_prefix_list.at(i);
    if (indexOfPrefix(entry->name, lang, i) != -1 || entry->lang == lang)
        return false;
    entry->lang = lang;
    return true;
}

// Sets both values in one step, since two separate steps can be refused halfway. With ("/a", "de")
// and ("/b", "de") in the list, the first can become ("/b", "fr") here, but changing its prefix
// alone would collide with the second.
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
    // Asking for the name also renews what the entry knows about the disk, so this const method
    // does change the state of the entry.
    entry->recheckExistence();
    return entry->name;
}

QString ResourceFile::alias(int i, int j) const
{
    return m_prefix_list.at(i)->fileList.at(j)->alias;
}

// The path is made absolute before it is stored, as the comparisons of names expect. Duplicates
// are not looked for here; ResourceModel::addFiles() filters them out beforehand.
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
    // Without a file name the question is only whether the prefix exists in that language.
    if (file.isEmpty())
        return true;
    return contains(i, file);
}

bool ResourceFile::contains(int i, const QString &file) const
{
    // The probe serves the comparison alone and never enters the list. Its path is made absolute
    // because the names in the list are.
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

// Searches by prefix and language and not by pointer, which gives the right position only as long
// as no two entries share the pair.
int ResourceFile::indexOfPrefixEntry(const PrefixEntry *entry) const
{
    return indexOfPrefix(entry->name, entry->lang);
}

// A file may be listed under several prefixes. All these entries name one file on the disk, so
// they are collected first and changed together. If an entry has the new name already, nothing is
// changed; that also refuses to rename a listed file to its own name.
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
    // A file that is not on the disk needs no renaming there, and only the entries take the new
    // name. An entry for a missing a.png can thus be pointed at an existing b.png, provided that
    // b.png is not listed yet.
    if (entries.first()->exists()) {
        for (FileEntry *entry : qAsConst(entries))
            entry->setExists(true);
        success = Core::FileUtils::renameFile(fileName, newFileName);
    }
    if (success) {
        // Asked once for all entries and only after the renaming: what they knew belonged to the
        // old name.
        const bool exists = QFileInfo::exists(newFileName);
        for (FileEntry *entry : qAsConst(entries)) {
            entry->name = newFileName;
            entry->setExists(exists);
        }
    }
    return success;
}

// Has each entry look at the disk again, so that files which came or went since the last look are
// noticed.
void ResourceFile::refresh()
{
    for (PrefixEntry *prefix : qAsConst(m_prefix_list)) {
        for (FileEntry *file : qAsConst(prefix->fileList))
            file->recheckExistence();
    }
}

// A relative path beginning with ':' names a resource, not a file: a file
// whose name begins with it keeps a "./" before it.
static QString keptAsFile(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) ? QLatin1String("./") + path : path;
}

// For /p/q/a.qrc, "../img/b.png" becomes "/p/img/b.png". cleanPath() also drops a leading "./", so
// keptAsFile() has to come after it.
QString ResourceFile::absolutePath(const QString &path) const
{
    if (QFileInfo(path).isAbsolute())
        return path;
    return keptAsFile(QDir::cleanPath(QFileInfo(m_fileName).path() + QLatin1Char('/') + path));
}

QString ResourceFile::relativePath(const QString &path) const
{
    // A path into the program's own resources (":/...") counts as absolute
    // but names no file below any folder: it stays as it is.
    if (m_fileName.isEmpty() || QFileInfo(path).isRelative() || path.startsWith(QLatin1Char(':')))
        return path;
    // For /p/a.qrc, "/p/img/b.png" gives "img/b.png" and "/q/c.png" gives "../q/c.png". A file
    // "/p/:x" gives "./:x", which absolutePath() turns back into "/p/:x".
    return keptAsFile(QFileInfo(m_fileName).absoluteDir().relativeFilePath(path));
}

// The result begins with a slash, has no two slashes in a row and ends with one only if it is the
// root: "//a///b/" gives "/a/b", and an empty prefix gives "/". Prefixes can be compared as plain
// text only in this form.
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

// ResourceModel

static EntryNode *nodeOf(const QModelIndex &index)
{
    // The internal pointer is untyped, and casting it back is right only for the type it was
    // stored as. That is why index() and parent() cast a PrefixEntry or FileEntry to EntryNode
    // before they store it.
    return static_cast<EntryNode *>(index.internalPointer());
}

ResourceModel::ResourceModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // Painted only when a view first shows a prefix.
    m_prefixIcon = Utils::ImageCache::deferredIcon([] {
        return QIcon(Core::FileIconProvider::overlayIcon(
                QStyle::SP_DirIcon,
                Utils::ImageCache::icon(QLatin1String(":/resourceeditor/images/qt_qrc.png")),
                QSize(16, 16)));
    });
}

QModelIndex ResourceModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid()) {
        if (row >= m_resource_file.prefixCount())
            return QModelIndex();
        return createIndex(row, 0, static_cast<EntryNode *>(m_resource_file.prefixEntryAt(row)));
    }
    // The row of the parent is a position in the list of prefixes only if the parent is a prefix,
    // so this is tested before the row is used. Files have no children.
    if (!nodeOf(parent)->isPrefix() || row >= m_resource_file.fileCount(parent.row()))
        return QModelIndex();
    return createIndex(row, 0,
                       static_cast<EntryNode *>(m_resource_file.fileEntryAt(parent.row(), row)));
}

QModelIndex ResourceModel::parent(const QModelIndex &index) const
{
    if (!index.isValid() || nodeOf(index)->isPrefix())
        return QModelIndex();
    PrefixEntry *prefix = nodeOf(index)->prefix();
    // The entry knows its prefix but not at which row that stands, so the row is searched for at
    // each call. The cost grows with the number of prefixes.
    return createIndex(m_resource_file.indexOfPrefixEntry(prefix), 0,
                       static_cast<EntryNode *>(prefix));
}

int ResourceModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_resource_file.prefixCount();
    if (!nodeOf(parent)->isPrefix())
        return 0;
    return m_resource_file.fileCount(parent.row());
}

int ResourceModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ResourceModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) != 0;
}

Qt::ItemFlags ResourceModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    // Files are edited in place through setData(). Prefixes are not; they change through
    // changePrefix() and changeLang().
    if (!nodeOf(index)->isPrefix())
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ResourceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    EntryNode *node = nodeOf(index);
    if (node->isPrefix()) {
        const PrefixEntry *prefix = node->prefix();
        if (role == Qt::DisplayRole) {
            if (prefix->lang.isEmpty())
                return prefix->name;
            // Two entries may have the same prefix and differ only in language; the addition tells
            // "/icons" from "/icons (de)".
            return prefix->name + QLatin1String(" (") + prefix->lang + QLatin1Char(')');
        }
        if (role == Qt::DecorationRole)
            return m_prefixIcon;
        return QVariant();
    }
    FileEntry *file = node->file();
    switch (role) {
    case Qt::DisplayRole: {
        const QString path = QDir::fromNativeSeparators(m_resource_file.relativePath(file->name));
        if (file->alias.isEmpty())
            return path;
        return path + QLatin1String(" (") + file->alias + QLatin1Char(')');
    }
    case Qt::DecorationRole: {
        const QIcon icon = fileIcon(file);
        if (icon.isNull())
            return QVariant();
        return icon;
    }
    case Qt::EditRole:
        // The alias that the display adds is missing here on purpose: setData() takes the whole
        // edited text as the new path.
        return QDir::fromNativeSeparators(m_resource_file.relativePath(file->name));
    case Qt::ForegroundRole:
        if (!file->exists())
            return QBrush(Qt::red);
        return QVariant();
    default:
        return QVariant();
    }
}

// A picture that cannot be shown looks like any other file of its type. A
// missing file is looked for again the next time: it may come.
QIcon ResourceModel::fileIcon(FileEntry *file) const
{
    if (!file->icon.isNull())
        return file->icon;
    const QFileInfo info(m_resource_file.absolutePath(file->name));
    QIcon icon;
    if (isImageFile(info.filePath()))
        icon = m_imageIcons.icon(info);
    if (icon.isNull())
        icon = Core::FileIconProvider::icon(info);
    if (info.exists())
        file->icon = icon;
    return icon;
}

bool ResourceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The text is read relative to the folder of the resource file, and a path that does not lead
    // below that folder is refused: "img/b.png" can be accepted, "../b.png" cannot.
    const QDir baseDir = QFileInfo(fileName()).absoluteDir();
    const Utils::FileName newFileName
            = Utils::FileName::fromUserInput(baseDir.absoluteFilePath(value.toString()));
    if (newFileName.isEmpty()
        || !newFileName.isChildOf(Utils::FileName::fromString(baseDir.absolutePath()))) {
        return false;
    }
    return renameFile(file(index), newFileName.toString());
}

// A file carries where the program finds it; a prefix is no picture.
QMimeData *ResourceModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.size() != 1 || !indexes.first().isValid() || nodeOf(indexes.first())->isPrefix())
        return nullptr;
    const FileEntry *file = nodeOf(indexes.first())->file();
    // An alias replaces the path by which a program finds the file. Under the prefix "/icons",
    // img/a.png is found at ":/icons/img/a.png", but with the alias "logo" at ":/icons/logo".
    const QString path = file->alias.isEmpty()
                             ? QDir::fromNativeSeparators(m_resource_file.relativePath(file->name))
                             : file->alias;
    QDomDocument document;
    QDomElement element = document.createElement(QLatin1String("resource"));
    element.setAttribute(QLatin1String("type"), QLatin1String("image"));
    element.setAttribute(QLatin1String("file"), resourcePath(file->prefix()->name, path));
    document.appendChild(element);
    auto mimeData = new QMimeData;
    mimeData->setText(document.toString(1));
    return mimeData;
}

QModelIndex ResourceModel::addEmptyPrefix()
{
    QString prefix;
    // The loop ends at the first free number, at the latest one above the number of prefixes. With
    // /new/prefix1 and /new/prefix3 taken it gives /new/prefix2. Only entries without a language
    // are compared, as the new one has none.
    for (int i = 1;; ++i) {
        prefix = QString::fromLatin1("/new/prefix%1").arg(i);
        if (!m_resource_file.contains(prefix, QString()))
            break;
    }
    // addPrefix() appends by default, so the row is known in advance and can be announced before
    // the list changes, as Qt demands.
    const int row = m_resource_file.prefixCount();
    beginInsertRows(QModelIndex(), row, row);
    m_resource_file.addPrefix(prefix, QString());
    endInsertRows();
    setDirty(true);
    return index(row, 0);
}

// The index may be that of a prefix or of a file in it. The result is the last file added, or an
// invalid index if there was nothing new to add or no prefix to add to.
QModelIndex ResourceModel::addFiles(const QModelIndex &index, const QStringList &fileNames)
{
    const QModelIndex prefix = prefixIndex(index);
    int firstFile = -1;
    int lastFile = -1;
    addFiles(prefix.row(), fileNames, &firstFile, &lastFile);
    if (lastFile == -1)
        return QModelIndex();
    return this->index(lastFile, 0, prefix);
}

void ResourceModel::addFiles(int prefixRow, const QStringList &fileNames, int *firstFile,
                             int *lastFile)
{
    *firstFile = -1;
    *lastFile = -1;
    if (prefixRow < 0 || prefixRow >= m_resource_file.prefixCount())
        return;
    // Filtered before the rows are announced, because the announced range must match what is
    // inserted: with 3 files present and 2 new ones it is rows 3 to 4.
    const QStringList toAdd = filesNotInPrefix(prefixRow, fileNames);
    if (toAdd.isEmpty())
        return;
    const int first = m_resource_file.fileCount(prefixRow);
    const int last = first + toAdd.size() - 1;
    beginInsertRows(index(prefixRow, 0), first, last);
    for (const QString &fileName : toAdd)
        m_resource_file.addFile(prefixRow, fileName);
    endInsertRows();
    setDirty(true);
    *firstFile = first;
    *lastFile = last;
    Core::VcsManager::promptToAdd(QFileInfo(fileName()).absolutePath(), fileNames);
}

// An entry of that prefix and language is there already only when a caller
// errs; nothing is announced then.
void ResourceModel::insertPrefix(int prefixRow, const QString &prefix, const QString &lang)
{
    if (m_resource_file.indexOfPrefix(prefix, lang) != -1)
        return;
    beginInsertRows(QModelIndex(), prefixRow, prefixRow);
    m_resource_file.addPrefix(prefix, lang, prefixRow);
    endInsertRows();
    setDirty(true);
}

void ResourceModel::insertFile(int prefixRow, int fileRow, const QString &fileName,
                               const QString &alias)
{
    beginInsertRows(index(prefixRow, 0), fileRow, fileRow);
    m_resource_file.addFile(prefixRow, fileName, fileRow);
    // The alias is set before endInsertRows(), so that views find the entry complete when they
    // first read it.
    m_resource_file.replaceAlias(prefixRow, fileRow, alias);
    endInsertRows();
    setDirty(true);
}

// The index must be that of a prefix, as its row is taken as the position in the list of prefixes.
// If the change is refused or changes nothing, no signal is sent and the model does not become
// dirty.
void ResourceModel::changePrefix(const QModelIndex &prefixItem, const QString &prefix)
{
    if (!prefixItem.isValid() || !m_resource_file.replacePrefix(prefixItem.row(), prefix))
        return;
    const QModelIndex item = prefixIndex(prefixItem);
    emit dataChanged(item, item);
    setDirty(true);
}

void ResourceModel::changeLang(const QModelIndex &prefixItem, const QString &lang)
{
    if (!prefixItem.isValid() || !m_resource_file.replaceLang(prefixItem.row(), lang))
        return;
    const QModelIndex item = prefixIndex(prefixItem);
    emit dataChanged(item, item);
    setDirty(true);
}

void ResourceModel::changeAlias(const QModelIndex &fileItem, const QString &alias)
{
    // A prefix has no parent and is turned away here, as is an alias that would stay the same.
    const QModelIndex prefix = fileItem.parent();
    if (!prefix.isValid() || this->alias(fileItem) == alias)
        return;
    m_resource_file.replaceAlias(prefix.row(), fileItem.row(), alias);
    emit dataChanged(fileItem, fileItem);
    setDirty(true);
}

// Returns the item to select next: the one that moved into the row, otherwise the one before it. A
// prefix left without files is returned itself, and an invalid index means that no prefix is left.
QModelIndex ResourceModel::deleteItem(const QModelIndex &index)
{
    if (!index.isValid())
        return QModelIndex();
    QString prefix;
    QString file;
    // All that is needed is read while the entry still exists; afterwards the index points to a
    // deleted one. getItem() leaves the file name empty for a prefix, which is how the two cases
    // are told apart below.
    getItem(index, prefix, file);
    const int prefixRow = prefixIndex(index).row();
    beginRemoveRows(index.parent(), index.row(), index.row());
    int row = index.row();
    if (file.isEmpty()) {
        m_resource_file.removePrefix(prefixRow);
        if (row == m_resource_file.prefixCount())
            --row;
    } else {
        m_resource_file.removeFile(prefixRow, row);
        // With 3 files, removing row 2 leaves 2 of them, so the row becomes 1; after removing row
        // 0 it stays 0. Removing the only file gives -1, which stands for none left.
        if (row == m_resource_file.fileCount(prefixRow))
            --row;
    }
    endRemoveRows();
    setDirty(true);
    if (file.isEmpty())
        return row < 0 ? QModelIndex() : this->index(row, 0);
    const QModelIndex prefixItem = this->index(prefixRow, 0);
    return row < 0 ? prefixItem : this->index(row, 0, prefixItem);
}

bool ResourceModel::renameFile(const QString &fileName, const QString &newFileName)
{
    const bool success = m_resource_file.renameFile(fileName, newFileName);
    if (success)
        setDirty(true);
    return success;
}

void ResourceModel::refresh()
{
    m_resource_file.refresh();
}

Core::IDocument::OpenResult ResourceModel::reload()
{
    // load() deletes the entries that the indexes of the views point to, so the reset is announced
    // before it, and it is completed even if loading fails.
    beginResetModel();
    const Core::IDocument::OpenResult result = m_resource_file.load();
    // A failed load leaves the dirty mark as it was.
    if (result == Core::IDocument::OpenResult::Opened)
        setDirty(false);
    endResetModel();
    return result;
}

bool ResourceModel::save()
{
    const bool success = m_resource_file.save();
    if (success)
        setDirty(false);
    return success;
}

void ResourceModel::getItem(const QModelIndex &index, QString &prefix, QString &file) const
{
    prefix.clear();
    file.clear();
    if (!index.isValid())
        return;
    const EntryNode *node = nodeOf(index);
    if (node->isPrefix()) {
        prefix = node->prefix()->name;
        return;
    }
    const FileEntry *entry = node->file();
    // The alias takes the place of the name if there is one, so this text need not be a path;
    // file() gives the path.
    file = entry->alias.isEmpty() ? entry->name : entry->alias;
}

// Gives the prefix that a file is in, and for a prefix the index itself, so that callers may pass
// either.
QModelIndex ResourceModel::prefixIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    const QModelIndex parent = index.parent();
    return parent.isValid() ? parent : index;
}

QString ResourceModel::lang(const QModelIndex &prefixItem) const
{
    if (!prefixItem.isValid())
        return QString();
    return m_resource_file.lang(prefixItem.row());
}

QString ResourceModel::alias(const QModelIndex &fileItem) const
{
    if (!fileItem.isValid() || !fileItem.parent().isValid())
        return QString();
    return m_resource_file.alias(fileItem.parent().row(), fileItem.row());
}

QString ResourceModel::file(const QModelIndex &fileItem) const
{
    if (!fileItem.isValid() || !fileItem.parent().isValid())
        return QString();
    return m_resource_file.file(fileItem.parent().row(), fileItem.row());
}

QStringList ResourceModel::filesNotInPrefix(int prefixRow, const QStringList &fileNames) const
{
    QStringList result;
    if (prefixRow < 0 || prefixRow >= m_resource_file.prefixCount())
        return result;
    // Thousands of names may come at once, into a prefix of thousands.
    QSet<QString> listed;
    const PrefixEntry *prefix = m_resource_file.prefixEntryAt(prefixRow);
    for (const FileEntry *file : prefix->fileList)
        listed.insert(file->name);
    QSet<QString> seen;
    for (const QString &fileName : fileNames) {
        // Entries hold full paths, so a given name is made absolute before it is looked up among
        // them; repeats within the given names are found by their text. For /p/a.qrc with /p/b.png
        // listed, "b.png" is left out.
        if (seen.contains(fileName) || listed.contains(m_resource_file.absolutePath(fileName)))
            continue;
        seen.insert(fileName);
        result.append(fileName);
    }
    return result;
}

// Asks the disk about each file instead of using the remembered answers. The indexes come in
// rising order and are not persistent: removing one row shifts those after it, so a caller that
// removes them has to begin at the end.
QList<QModelIndex> ResourceModel::missingFiles() const
{
    QList<QModelIndex> result;
    for (int i = 0; i < m_resource_file.prefixCount(); ++i) {
        const QModelIndex prefix = index(i, 0);
        for (int j = 0; j < m_resource_file.fileCount(i); ++j) {
            const FileEntry *file = m_resource_file.fileEntryAt(i, j);
            if (!QFileInfo::exists(m_resource_file.absolutePath(file->name)))
                result.append(index(j, 0, prefix));
        }
    }
    return result;
}

// The signal is sent only when the state really changes, so methods can set it after each change
// without flooding the receivers.
void ResourceModel::setDirty(bool dirty)
{
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

QString ResourceModel::resourcePath(const QString &prefix, const QString &file)
{
    // The prefix "/" brings in a second slash, which cleanPath() removes: ":" + "/" + "/" +
    // "a.png" becomes ":/a.png".
    return QDir::cleanPath(QLatin1Char(':') + prefix + QLatin1Char('/') + file);
}

bool ResourceModel::isImageFile(const QString &path)
{
    // The list is built once, at the first call. Only the ending of the name counts, in upper or
    // lower case: A.PNG passes if png is supported, whatever the file contains.
    static const QStringList endings = [] {
        QStringList result;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            result.append(QLatin1Char('.') + QString::fromLatin1(format));
        return result;
    }();
    for (const QString &ending : endings) {
        if (path.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// RelativeResourceModel

RelativeResourceModel::RelativeResourceModel(QObject *parent)
    : ResourceModel(parent)
{
}

QVariant RelativeResourceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    return ResourceModel::data(index, role);
}

Qt::ItemFlags RelativeResourceModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = ResourceModel::flags(index);
    // Prefixes get this flag as well as files; mimeData() returns null for them, so they carry
    // nothing.
    if ((result & Qt::ItemIsEnabled) && m_resourceDragEnabled)
        result |= Qt::ItemIsDragEnabled;
    return result;
}

// Returns what is needed to put the item back, or null if the user cancels, and then nothing has
// been changed. The caller owns the backup. A prefix is removed without a question, and its files
// stay on the disk.
EntryBackup *RelativeResourceModel::removeEntry(const QModelIndex &index)
{
    const QModelIndex prefixItem = prefixIndex(index);
    if (prefixItem == index) {
        QString prefix;
        QString fileText;
        getItem(index, prefix, fileText);
        const QString language = lang(index);
        // Names, aliases and rows are copied before deleteItem() frees the entries they come from.
        QList<FileEntryBackup> files;
        for (int row = 0; row < rowCount(index); ++row) {
            const QModelIndex child = this->index(row, 0, index);
            files.append(FileEntryBackup(*this, index.row(), row, file(child), alias(child)));
        }
        const int prefixRow = index.row();
        deleteItem(index);
        return new PrefixEntryBackup(*this, prefixRow, prefix, language, files);
    }
    const QString fileName = file(index);
    const QString aliasName = alias(index);
    const int prefixRow = prefixItem.row();
    const int fileRow = index.row();
    // There is no file on the disk that could be deleted too, so the user is not asked.
    if (!QFileInfo::exists(fileName)) {
        deleteItem(index);
        return new FileEntryBackup(*this, prefixRow, fileRow, fileName, aliasName);
    }
    Core::RemoveFileDialog dialog(fileName, Core::ICore::mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    deleteItem(index);
    Core::FileUtils::removeFile(fileName, dialog.isDeleteFileChecked());
    return new FileEntryBackup(*this, prefixRow, fileRow, fileName, aliasName);
}

void FileEntryBackup::restore() const
{
    // The rows are those from the time of the removal and fit only if later changes have been
    // taken back first, as an undo stack does. The entry alone returns; a file deleted from the
    // disk does not.
    m_model->insertFile(m_prefixIndex, m_fileIndex, m_name, m_alias);
}

void PrefixEntryBackup::restore() const
{
    // The prefix comes first, since the files are inserted by its row. They were collected from
    // row 0 upwards, so each one finds the rows before it filled.
    m_model->insertPrefix(m_prefixIndex, m_name, m_language);
    for (const FileEntryBackup &file : m_files)
        file.restore();
}

} // namespace ResourceEditor::Internal
