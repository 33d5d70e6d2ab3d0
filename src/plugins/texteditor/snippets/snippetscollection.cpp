/*
 * Loads snippets from built-in and user XML files, keeps them in one list per group and writes the
 * user's changes back. Each list holds the active snippets up to activeEnd and the removed ones
 * after it. identifyGroups() has to come first, since it creates the groups before reload() merges
 * both sources into them. Edits change only memory, under the write lock, until saveUserSnippets()
 * writes them and reloads. Completion reads through activeSnippets(), which takes the read lock;
 * the other readers take none and belong on the thread that makes the changes.
 */
#include "snippetscollection.h"

#include "isnippetprovider.h"
#include "../filesizelimits.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/xmlentityreferences.h>
#include <utils/orbassert.h>
#include <utils/xmltextwriter.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <map>

#if defined(__SANITIZE_THREAD__)
#define VORTANE_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORTANE_THREAD_SANITIZER
#endif
#endif

#ifdef VORTANE_THREAD_SANITIZER
// Entry points of the sanitizer runtime; C linkage gives them the names it exports.
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace TextEditor::Internal {

namespace {

// QReadLocker and QWriteLocker, telling the thread sanitizer what Qt's
// uninstrumented lock orders.
template <bool write>
class Locker
{
public:
    explicit Locker(QReadWriteLock *lock) : m_lock(lock)
    {
        if (write)
            m_lock->lockForWrite();
        else
            m_lock->lockForRead();
#ifdef VORTANE_THREAD_SANITIZER
        // Recorded while the lock is held, as is the release below. If the release came after the
        // unlock, another thread could have acquired already, and the sanitizer would miss the
        // order between the two.
        __tsan_acquire(m_lock);
#endif
    }
    // Readers release too, which orders a later writer after their reads.
    ~Locker()
    {
#ifdef VORTANE_THREAD_SANITIZER
        __tsan_release(m_lock);
#endif
        m_lock->unlock();
    }

private:
    Q_DISABLE_COPY(Locker)
    QReadWriteLock *m_lock;
};

using ReadLocker = Locker<false>;
using WriteLocker = Locker<true>;

// Element and attribute names shared by reading and writing; after a change to one, existing files
// no longer match it.
const char kSnippets[] = "snippets";
const char kSnippet[] = "snippet";
const char kGroup[] = "group";
const char kTrigger[] = "trigger";
const char kId[] = "id";
const char kComplement[] = "complement";
const char kRemoved[] = "removed";
const char kModified[] = "modified";

// The collection of the running program, over the installed and the user's
// snippet folders.
class InstalledSnippetsCollection : public SnippetsCollection
{
public:
    InstalledSnippetsCollection()
        : SnippetsCollection(Core::ICore::resourcePath() + QLatin1String("/snippets/"),
                             Core::ICore::userResourcePath() + QLatin1String("/snippets/"))
    {
        // A completion thread may be the first user; the slot must still run
        // on the GUI thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            moveToThread(app->thread());
    }
};

Q_GLOBAL_STATIC(InstalledSnippetsCollection, theCollection)

// Reads a snippet element's content: the character data up to the first end
// tag, which ends the content. The rest of the element is passed over up to
// its own end tag, so that its later siblings are read. False when the
// document ends before the content does.
bool readContent(QXmlStreamReader *xml, QString *content)
{
    bool contentEnded = false;
    int depth = 0;
    while (!xml->atEnd()) {
        xml->readNext();
        if (xml->isStartElement()) {
            ++depth;
        } else if (xml->isCharacters()) {
            if (!contentEnded)
                content->append(xml->text());
        } else if (xml->isEndElement()) {
            // With the text "ab", a child element holding "c" and then "d", the content is "abc".
            // The child's end tag ends it and brings depth back to 0, so the snippet's own end tag
            // leaves the loop.
            contentEnded = true;
            if (depth == 0)
                return true;
            --depth;
        }
    }
    return contentEnded;
}

// The built-in snippets by id; of two with the same id the later one counts.
std::map<QString, Snippet> byId(const QList<Snippet> &builtIns)
{
    std::map<QString, Snippet> snippets;
    for (const Snippet &snippet : builtIns)
        snippets.insert_or_assign(snippet.id(), snippet);
    return snippets;
}

// A missing attribute reads as false, and so do other spellings such as "TRUE" or "1".
bool isTrue(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)) == QLatin1String("true");
}

} // namespace

SnippetsCollection::SnippetsCollection(const QString &builtInFolder, const QString &userFolder,
                                       QObject *parent)
    : QObject(parent)
    , m_userSnippetsPath(userFolder)
    , m_userSnippetsFile(QLatin1String("snippets.xml"))
{
    // QDir sorts by name, ignoring case, and the order counts, because byId() lets a later file
    // win for a repeated id. The list is made once, so reload() does not pick up files added to
    // the folder afterwards.
    const QDir dir(builtInFolder, QLatin1String("*.xml"));
    const QFileInfoList files = dir.entryInfoList(QDir::Files);
    for (const QFileInfo &file : files)
        m_builtInSnippetFiles.append(file.absoluteFilePath());
}

SnippetsCollection::~SnippetsCollection() = default;

// Created on the first call, which Q_GLOBAL_STATIC makes thread-safe; null once it has been
// destroyed at program exit.
SnippetsCollection *SnippetsCollection::instance()
{
    return theCollection();
}

// The sort and the binary searches must all use this same order. Case is ignored, so different
// snippets can compare equal, as "For" and "for" do with the same complement.
bool SnippetsCollection::snippetLessThan(const Snippet &a, const Snippet &b)
{
    const int triggers = QString::localeAwareCompare(a.trigger().toLower(), b.trigger().toLower());
    if (triggers != 0)
        return triggers < 0;
    return QString::localeAwareCompare(a.complement().toLower(), b.complement().toLower()) < 0;
}

QString SnippetsCollection::boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void SnippetsCollection::identifyGroups()
{
    const QList<ISnippetProvider *> providers =
        ExtensionSystem::PluginManager::objectsOfType<ISnippetProvider>();
    {
        WriteLocker locker(&m_lock);
        m_groupIndexById.clear();
        m_groups.clear();
        for (const ISnippetProvider *provider : providers) {
            const QString id = provider->groupId();
            // A second provider of a group would leave a list nobody reaches.
            if (m_groupIndexById.contains(id))
                continue;
            m_groupIndexById.insert(id, int(m_groups.size()));
            m_groups.emplace_back();
        }
    }
    // Takes the write lock itself, which is why the block above has already released it.
    reload();
}

// Takes no lock, so methods holding it can call this. Null for an unknown group; the pointer lasts
// until identifyGroups() rebuilds m_groups.
SnippetsCollection::Group *SnippetsCollection::group(const QString &groupId)
{
    const auto it = m_groupIndexById.constFind(groupId);
    return it == m_groupIndexById.cend() ? nullptr : &m_groups[size_t(it.value())];
}

const SnippetsCollection::Group *SnippetsCollection::group(const QString &groupId) const
{
    return const_cast<SnippetsCollection *>(this)->group(groupId);
}

QList<Snippet> SnippetsCollection::activeSnippets(const QString &groupId) const
{
    ReadLocker locker(&m_lock);
    const Group *g = group(groupId);
    if (!g)
        return {};
    return QList<Snippet>(g->snippets.cbegin(), g->snippets.cbegin() + g->activeEnd);
}

// An unknown group gives 0, which is also the first group's index; isGroupKnown() tells the two
// apart.
int SnippetsCollection::groupIndex(const QString &groupId) const
{
    return m_groupIndexById.value(groupId, 0);
}

bool SnippetsCollection::isGroupKnown(const QString &groupId) const
{
    return m_groupIndexById.contains(groupId);
}

int SnippetsCollection::activeSnippetCount(const QString &groupId) const
{
    const Group *g = group(groupId);
    return g ? g->activeEnd : 0;
}

// The reference points into the group's list and is good only until that list changes. Rows from
// activeEnd on are valid here and give removed snippets; a bad row or group gives a shared empty
// snippet.
const Snippet &SnippetsCollection::snippet(int index, const QString &groupId) const
{
    static const Snippet none{QString()};
    const Group *g = group(groupId);
    ORB_ASSERT(g && index >= 0 && size_t(index) < g->snippets.size(), return none);
    return g->snippets[size_t(index)];
}

SnippetsCollection::InsertionHint
SnippetsCollection::computeInsertionHint(const Group &group, const Snippet &snippet) const
{
    const auto begin = group.snippets.cbegin();
    // Places the snippet after those that compare equal, as the stable sort in insertAll() does.
    // Only the active part is searched, since the removed section is not sorted.
    const auto upper = std::upper_bound(begin, begin + group.activeEnd, snippet, snippetLessThan);
    const int row = int(upper - begin);
    return InsertionHint(row, row);
}

// The hint holds row numbers of the list as it is now, so a change before the insertion makes it
// stale.
SnippetsCollection::InsertionHint SnippetsCollection::insertionHint(const Snippet &snippet) const
{
    const Group *g = group(snippet.groupId());
    ORB_ASSERT(g, return InsertionHint(0, 0));
    return computeInsertionHint(*g, snippet);
}

void SnippetsCollection::insertIntoGroup(Group *group, const Snippet &snippet,
                                         const InsertionHint &hint)
{
    auto &list = group->snippets;
    // Whatever is flagged removed opens the removed section, so that section
    // never splits the sorted active part.
    if (snippet.isRemoved()) {
        list.insert(list.begin() + group->activeEnd, snippet);
        return;
    }
    // A position of -1 means the hint carries only an index. The bound keeps an active snippet out
    // of the removed section: with activeEnd 3, position 5 inserts at 3.
    const int position = hint.m_position >= 0 ? hint.m_position : hint.m_index;
    list.insert(list.begin() + qBound(0, position, group->activeEnd), snippet);
    ++group->activeEnd;
}

void SnippetsCollection::insertAll(Group *group, const std::vector<Snippet> &snippets)
{
    // What inserting each at its insertion hint in turn gives, sorted once: a
    // long file would otherwise shift the list for every snippet.
    auto &list = group->snippets;
    const auto activeEnd = list.begin() + group->activeEnd;
    std::vector<Snippet> result(list.begin(), activeEnd);
    std::vector<Snippet> removed;
    for (const Snippet &snippet : snippets)
        (snippet.isRemoved() ? removed : result).push_back(snippet);
    // The existing rows come first and the sort is stable, so equal snippets keep their order of
    // arrival.
    std::stable_sort(result.begin(), result.end(), snippetLessThan);
    const int newActiveEnd = int(result.size());
    // Each removed one would have opened the removed section in its turn.
    result.insert(result.end(), removed.rbegin(), removed.rend());
    // With R1 and then R2 added to a removed section holding R0, the tail reads R2, R1, R0.
    result.insert(result.end(), activeEnd, list.end());
    list = std::move(result);
    group->activeEnd = newActiveEnd;
}

void SnippetsCollection::insertSnippet(const Snippet &snippet, const InsertionHint &hint)
{
    WriteLocker locker(&m_lock);
    Group *g = group(snippet.groupId());
    ORB_ASSERT(g, return);
    insertIntoGroup(g, snippet, hint);
}

// Gives the row the edited snippet ends at, and the position to insert it at while the old row is
// still there. They differ when it moves down: with triggers a, c, e, g, turning row 0 into "f"
// finds both bounds at 3, so the index is 2 and the position 3.
SnippetsCollection::InsertionHint SnippetsCollection::replacementHint(int index,
                                                                      const Snippet &snippet) const
{
    const Group *g = group(snippet.groupId());
    ORB_ASSERT(g, return InsertionHint(index, -1));
    const auto begin = g->snippets.cbegin();
    const auto activeEnd = begin + g->activeEnd;
    const auto lower = std::lower_bound(begin, activeEnd, snippet, snippetLessThan);
    const auto upper = std::upper_bound(lower, activeEnd, snippet, snippetLessThan);
    const int lowerRow = int(lower - begin);
    const int upperRow = int(upper - begin);
    if (index < lowerRow - 1)
        return InsertionHint(lowerRow - 1, lowerRow);
    if (index > upperRow)
        return InsertionHint(upperRow, upperRow);
    // From lowerRow - 1 to upperRow the order holds with the snippet changed in place, so there is
    // no position to insert at.
    return InsertionHint(index, -1);
}

// The hint has to come from replacementHint() for this row and snippet, with no change to the list
// in between.
void SnippetsCollection::replaceSnippet(int index, const Snippet &snippet,
                                        const InsertionHint &hint)
{
    WriteLocker locker(&m_lock);
    Group *g = group(snippet.groupId());
    ORB_ASSERT(g && index >= 0 && size_t(index) < g->snippets.size(), return);
    Snippet replacement(snippet);
    // The flag gets an edited built-in snippet written to the user file, where its id overrides
    // the original on reload.
    if (replacement.isBuiltIn())
        replacement.setModified(true);
    if (index == hint.index()) {
        g->snippets[size_t(index)] = replacement;
        return;
    }
    insertIntoGroup(g, replacement, hint);
    // The old row has moved down by one if the new one went in at or above it: moving row 3 up to
    // row 1 leaves the old one at row 4.
    const int old = index < hint.index() ? index : index + 1;
    g->snippets.erase(g->snippets.begin() + old);
    // insertIntoGroup() has already counted the new row, so the old one has to be taken off.
    if (old < g->activeEnd)
        --g->activeEnd;
}

// A user snippet is simply erased. A built-in one would come back with the next reload, so it
// moves to the removed section with a flag that the user file can carry.
void SnippetsCollection::removeSnippet(int index, const QString &groupId)
{
    WriteLocker locker(&m_lock);
    Group *g = group(groupId);
    ORB_ASSERT(g && index >= 0 && size_t(index) < g->snippets.size(), return);
    Snippet snippet = g->snippets[size_t(index)];
    g->snippets.erase(g->snippets.begin() + index);
    // Has to happen before the reinsertion at activeEnd: taking row 1 out of three active rows
    // leaves activeEnd at 2, and a built-in snippet goes back in at row 2.
    if (index < g->activeEnd)
        --g->activeEnd;
    if (snippet.isBuiltIn()) {
        snippet.setRemoved(true);
        insertIntoGroup(g, snippet, InsertionHint(g->activeEnd, g->activeEnd));
    }
}

void SnippetsCollection::setSnippetContent(int index, const QString &groupId,
                                           const QString &content)
{
    WriteLocker locker(&m_lock);
    Group *g = group(groupId);
    ORB_ASSERT(g && index >= 0 && size_t(index) < g->snippets.size(), return);
    Snippet &snippet = g->snippets[size_t(index)];
    // Content plays no part in the sort order, so the row stays where it is.
    snippet.setContent(content);
    if (snippet.isBuiltIn())
        snippet.setModified(true);
}

// Reads the built-in files again, since the list may hold an edited version. A result without an
// id means that no original was found or that the row is a user snippet.
Snippet SnippetsCollection::builtInOriginal(int index, const QString &groupId) const
{
    const Snippet &current = snippet(index, groupId);
    ORB_ASSERT(current.isBuiltIn(), return Snippet(groupId));
    for (const QString &fileName : m_builtInSnippetFiles) {
        const QList<Snippet> found = readXML(fileName, current.id());
        // A user entry may have moved the snippet to another group; that
        // group's original would replace a row of the wrong list.
        if (found.size() == 1 && found.first().groupId() == groupId)
            return found.first();
    }
    return Snippet(groupId);
}

// Drops the group's edits, removals and user snippets from memory and leaves what the built-in
// files hold. The user file keeps its state until the next save.
void SnippetsCollection::resetGroup(const QString &groupId)
{
    const QList<Snippet> builtIns = builtInSnippets();
    WriteLocker locker(&m_lock);
    Group *g = group(groupId);
    ORB_ASSERT(g, return);
    g->snippets.clear();
    g->activeEnd = 0;
    std::vector<Snippet> ofGroup;
    for (const Snippet &snippet : builtIns) {
        if (snippet.groupId() == groupId)
            ofGroup.push_back(snippet);
    }
    insertAll(g, ofGroup);
}

void SnippetsCollection::restoreRemovedSnippets(const QString &groupId)
{
    WriteLocker locker(&m_lock);
    Group *g = group(groupId);
    ORB_ASSERT(g, return);
    const auto removedBegin = g->snippets.begin() + g->activeEnd;
    // Copied out first, because the erase destroys the originals.
    std::vector<Snippet> removed(removedBegin, g->snippets.end());
    g->snippets.erase(removedBegin, g->snippets.end());
    // insertAll() picks the section by this flag, so it has to be cleared beforehand. The modified
    // flag stays, and an edited built-in snippet returns with its edits.
    for (Snippet &snippet : removed)
        snippet.setRemoved(false);
    insertAll(g, removed);
}

// Keeps the groups and their indexes. The unknown-group snippets have to go too, or every reload
// would add them again and a save would write duplicates. The caller holds the write lock.
void SnippetsCollection::clearGroups()
{
    for (Group &g : m_groups) {
        g.snippets.clear();
        g.activeEnd = 0;
    }
    m_unknownGroupSnippets.clear();
}

// Rebuilds the lists from the files, so unsaved changes are lost. A user entry with a built-in id
// replaces the built-in snippet.
void SnippetsCollection::reload()
{
    // The files are read before the lock is taken: completion waits only for
    // the rebuild.
    const QList<Snippet> builtIns = builtInSnippets();
    bool userFileReadWhole = true;
    const QList<Snippet> userSnippets = readSnippetFile(userSnippetsFile(), QString(),
                                                        GroupFilter::Any, &userFileReadWhole);

    WriteLocker locker(&m_lock);
    clearGroups();
    // saveUserSnippets() checks this before it overwrites the file.
    m_userFileUnread = !userFileReadWhole;

    std::map<QString, Snippet> builtInById = byId(builtIns);

    // Per group, in the order in which they would be inserted one by one.
    std::vector<std::vector<Snippet>> pending(m_groups.size());
    for (const Snippet &snippet : userSnippets) {
        const auto index = m_groupIndexById.constFind(snippet.groupId());
        if (index == m_groupIndexById.cend()) {
            // Leaves before the erase below, so a built-in snippet still shows when its user entry
            // names an unknown group.
            m_unknownGroupSnippets.append(snippet);
            continue;
        }
        if (snippet.isBuiltIn())
            builtInById.erase(snippet.id());
        pending[size_t(index.value())].push_back(snippet);
    }
    // builtInSnippets() returns known groups only, so the lookup does not fall back to index 0.
    // Built-in snippets come after the user's, which therefore stand first among equals.
    for (const auto &entry : builtInById)
        pending[size_t(m_groupIndexById.value(entry.second.groupId()))].push_back(entry.second);
    for (size_t i = 0; i < m_groups.size(); ++i)
        insertAll(&m_groups[i], pending[i]);
}

void SnippetsCollection::writeSnippetElement(const Snippet &snippet,
                                             QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QLatin1String(kSnippet));
    Utils::XmlTextWriter::writeAttribute(*writer, QLatin1String(kGroup), snippet.groupId());
    Utils::XmlTextWriter::writeAttribute(*writer, QLatin1String(kTrigger), snippet.trigger());
    // A user snippet gets an empty id here, which reads back as no id.
    Utils::XmlTextWriter::writeAttribute(*writer, QLatin1String(kId), snippet.id());
    Utils::XmlTextWriter::writeAttribute(*writer, QLatin1String(kComplement), snippet.complement());
    writer->writeAttribute(QLatin1String(kRemoved), boolText(snippet.isRemoved()));
    writer->writeAttribute(QLatin1String(kModified), boolText(snippet.isModified()));
    // Has to follow the attributes, which QXmlStreamWriter accepts only directly after the start
    // of the element.
    Utils::XmlTextWriter::writeCharacters(*writer, snippet.content());
    writer->writeEndElement();
}

// Writes the whole user file anew from memory. Built-in snippets that match their files are left
// out, so later changes to those files still take effect.
bool SnippetsCollection::saveUserSnippets(QString *errorString)
{
    if (!QFileInfo::exists(m_userSnippetsPath) && !QDir().mkpath(m_userSnippetsPath)) {
        if (errorString) {
            *errorString = tr("Cannot create user snippet directory %1")
                               .arg(QDir::toNativeSeparators(m_userSnippetsPath));
        }
        return false;
    }

    // What the last load could not read would be gone with the file.
    const QFileInfo userFile(userSnippetsFile());
    // isSymLink() also catches a link whose target is missing, for which exists() is false. Once
    // the file has been moved away, saving goes ahead.
    if (m_userFileUnread && (userFile.exists() || userFile.isSymLink())) {
        if (errorString) {
            *errorString = tr("Cannot save snippets over %1: the file could not be read "
                              "completely, and saving would lose the snippets it holds. "
                              "Repair or move the file and try again.")
                               .arg(QDir::toNativeSeparators(userFile.filePath()));
        }
        return false;
    }

    // A user entry with a built-in id but neither flag (written by hand) is
    // kept unless the built-in snippet of that id says the same.
    const std::map<QString, Snippet> builtInById = byId(builtInSnippets());
    const auto needsWriting = [&builtInById](const Snippet &snippet) {
        if (!snippet.isBuiltIn() || snippet.isRemoved() || snippet.isModified())
            return true;
        // A built-in snippet that was removed and then restored unedited has neither flag, equals
        // its original here and so leaves the user file. One whose id is no longer in the built-in
        // files is written, as its only copy.
        const auto builtIn = builtInById.find(snippet.id());
        return builtIn == builtInById.end() || builtIn->second.groupId() != snippet.groupId()
               || builtIn->second.trigger() != snippet.trigger()
               || builtIn->second.complement() != snippet.complement()
               || builtIn->second.content() != snippet.content();
    };

    Utils::FileSaver saver(userSnippetsFile());
    if (!saver.hasError()) {
        QXmlStreamWriter writer(saver.file());
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(QLatin1String(kSnippets));
        for (const Group &g : m_groups) {
            for (const Snippet &snippet : g.snippets) {
                if (needsWriting(snippet))
                    writeSnippetElement(snippet, &writer);
            }
        }
        // Carried over as read, so that they show up again once a provider names their group.
        for (const Snippet &snippet : qAsConst(m_unknownGroupSnippets))
            writeSnippetElement(snippet, &writer);
        writer.writeEndElement();
        writer.writeEndDocument();
        saver.setResult(&writer);
    }
    if (!saver.finalize(errorString))
        return false;

    // Brings memory in line with the file; rows and references obtained earlier are void after
    // this.
    reload();
    return true;
}

// An empty id reads every snippet of the known groups; a given id yields at most one.
QList<Snippet> SnippetsCollection::readXML(const QString &fileName,
                                           const QString &snippetId) const
{
    return readSnippetFile(fileName, snippetId, GroupFilter::KnownOnly);
}

QList<Snippet> SnippetsCollection::readSnippetFile(const QString &fileName,
                                                   const QString &snippetId,
                                                   GroupFilter filter, bool *readWhole) const
{
    QList<Snippet> snippets;
    if (readWhole)
        *readWhole = true;
    // A missing file counts as read whole, so that the first save is not refused.
    if (!QFileInfo::exists(fileName))
        return snippets;
    Utils::FileReader reader;
    QString error;
    // Size and entity references are checked before parsing, so a file failing either check yields
    // no snippets.
    if (!reader.fetch(fileName, QIODevice::NotOpen, Internal::MaxStyleFileSize, &error)
        || !Utils::XmlEntityReferences::check(reader.data(), fileName, &error)) {
        qWarning().noquote() << error;
        if (readWhole)
            *readWhole = false;
        return snippets;
    }

    QXmlStreamReader xml(reader.data());
    if (xml.readNextStartElement() && xml.name() == QLatin1String(kSnippets)) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String(kSnippet)) {
                // Moves to the element's end, so that the next call finds its sibling and not its
                // child.
                xml.skipCurrentElement();
                continue;
            }
            // Taken before readContent() moves the reader on to other tokens.
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString id = attributes.value(QLatin1String(kId)).toString();
            const QString groupId = attributes.value(QLatin1String(kGroup)).toString();
            const bool known = isGroupKnown(groupId);
            if ((filter == GroupFilter::KnownOnly && !known)
                || (!snippetId.isEmpty() && snippetId != id)) {
                xml.skipCurrentElement();
                continue;
            }

            Snippet snippet(groupId, id);
            snippet.setTrigger(attributes.value(QLatin1String(kTrigger)).toString());
            snippet.setComplement(attributes.value(QLatin1String(kComplement)).toString());
            snippet.setRemoved(isTrue(attributes, kRemoved));
            snippet.setModified(isTrue(attributes, kModified));
            // A snippet of an unknown group is kept only to be written back.
            QString content;
            // A snippet cut off by the end of the document is dropped rather than kept with
            // partial text; those before it are still returned.
            if (readContent(&xml, &content)) {
                snippet.setContent(content);
                snippets.append(snippet);
            }

            if (!snippetId.isEmpty())
                break;
        }
    }

    if (xml.hasError()) {
        qWarning().nospace() << "Error reading snippet file " << fileName << ": "
                             << xml.errorString() << " (line " << xml.lineNumber()
                             << ", column " << xml.columnNumber() << ")";
        // A blank file holds nothing that a save could lose.
        if (readWhole && !reader.data().trimmed().isEmpty())
            *readWhole = false;
    }
    return snippets;
}

// Reads the files anew on every call, in list order. Before identifyGroups() no group is known and
// the result is empty.
QList<Snippet> SnippetsCollection::builtInSnippets() const
{
    QList<Snippet> snippets;
    for (const QString &fileName : m_builtInSnippetFiles)
        snippets.append(readXML(fileName));
    return snippets;
}

} // namespace TextEditor::Internal
