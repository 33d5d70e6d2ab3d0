/*
 * Keeps MIME definitions in memory as hashes of types, aliases and parents, a set of glob patterns
 * and a list of magic matchers, and answers lookups from them. Lookups go through ensureLoaded(),
 * which lists the definition files, takes those that readAhead() has read and reads the rest
 * itself. Both ways end in addDefinitions(), where the first definition of a type name wins, so
 * the file order is also the order of precedence. Reading magic rules and replacing globs or rules
 * work on what is loaded; a rebuild clears such replacements.
 */
#include "mimeprovider_p.h"

#include "mimetype_p.h"
#include "mimetypeparser_p.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// Outside any namespace: the bundle's registration function is a global one.
static void registerBuiltInDefinitions()
{
    // In a static build the linker may drop the resource's own initialiser; naming it here keeps
    // it in.
    Q_INIT_RESOURCE(utils_mimetypes);
}

namespace Utils::Internal {

// The shared database's own package file, and its built-in copy.
static const char sharedDatabaseFileName[] = "freedesktop.org.xml";
static const char builtInDatabasePath[] = ":/utils/mimetypes/freedesktop.org.xml";

// The parent of a type that declares none.
static QString fallbackParent(const QString &mimeTypeName)
{
    const int slash = mimeTypeName.indexOf(QLatin1Char('/'));
    // A name without a slash counts as a group as a whole.
    const QStringView group = slash < 0 ? QStringView(mimeTypeName)
                                        : QStringView(mimeTypeName).left(slash);
    if (group == QLatin1String("text") && mimeTypeName != QLatin1String("text/plain"))
        return QStringLiteral("text/plain");
    static const char *const rootGroups[] = {"inode", "all", "fonts", "print", "uri"};
    const bool isRootGroup = std::any_of(std::begin(rootGroups), std::end(rootGroups),
                                         [group](const char *root) {
                                             return group == QLatin1String(root);
                                         });
    // "text/plain" gets here too and falls back like "image/png". "inode/directory" and
    // "application/octet-stream" itself get no parent, which ends the chain.
    if (!isRootGroup && mimeTypeName != QLatin1String("application/octet-stream"))
        return QStringLiteral("application/octet-stream");
    return QString();
}

MimeXMLProvider::MimeXMLProvider()
{
    // Has to come before any read, since the built-in path resolves only once its bundle is
    // registered.
    registerBuiltInDefinitions();
}

// A read started ahead is waited for, not cut short.
MimeXMLProvider::~MimeXMLProvider() = default;

// The package files of the generic data locations, and the built-in copy of
// the shared database when none of them is it.
static QStringList packageFiles()
{
    QStringList result;
    bool sharedDatabaseFound = false;
    // The folders come in Qt's order of priority, highest first, so a user's package takes
    // precedence over a system one that defines the same type.
    const QStringList packageDirs = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime/packages"),
        QStandardPaths::LocateDirectory);
    for (const QString &packageDir : packageDirs) {
        const QStringList files = QDir(packageDir).entryList(QDir::Files | QDir::NoDotAndDotDot,
                                                             QDir::Unsorted);
        for (const QString &file : files) {
            if (file == QLatin1String(sharedDatabaseFileName))
                sharedDatabaseFound = true;
            result.append(packageDir + QLatin1Char('/') + file);
        }
    }
    // Appended last, so that definitions from installed packages come before the built-in ones.
    if (!sharedDatabaseFound)
        result.append(QLatin1String(builtInDatabasePath));
    return result;
}

bool MimeXMLProvider::isValid()
{
    return true;
}

MimeType MimeXMLProvider::mimeTypeForName(const QString &name)
{
    ensureLoaded();
    // An unknown name gives an invalid MimeType. Aliases are not looked up here; they have to go
    // through resolveAlias() first.
    return m_nameMimeTypeMap.value(name);
}

QStringList MimeXMLProvider::findByFileName(const QString &fileName, QString *foundSuffix)
{
    ensureLoaded();
    return m_mimeTypeGlobs.matchingGlobs(fileName, foundSuffix);
}

QStringList MimeXMLProvider::parents(const QString &mime)
{
    ensureLoaded();
    const QStringList declared = m_parents.value(mime);
    if (!declared.isEmpty())
        return declared;
    const QString fallback = fallbackParent(mime);
    return fallback.isEmpty() ? QStringList() : QStringList(fallback);
}

QString MimeXMLProvider::resolveAlias(const QString &name)
{
    ensureLoaded();
    // A name that is no alias comes back unchanged, whether or not such a type exists.
    return m_aliases.value(name, name);
}

QStringList MimeXMLProvider::listAliases(const QString &name)
{
    ensureLoaded();
    QStringList result;
    // The hash leads from alias to name, so the reverse question needs a full scan, and the order
    // of the result is unspecified.
    for (auto it = m_aliases.cbegin(), end = m_aliases.cend(); it != end; ++it) {
        if (it.value() == name)
            result.append(it.key());
    }
    return result;
}

MimeType MimeXMLProvider::findByMagic(const QByteArray &data, int *accuracy)
{
    ensureLoaded();
    QString candidate;
    // The caller's accuracy is the bar to beat, and it is compared before the data is examined.
    // Starting from 0, with matching rules of priority 50, 50 and 80, the first 50 wins, the
    // second is not tested and the 80 replaces it. Among equals the matcher loaded first wins.
    for (const MimeMagicRuleMatcher &matcher : qAsConst(m_magicMatchers)) {
        // Signed, so that a priority of 0 or less never wins.
        if (int(matcher.priority()) > *accuracy && matcher.matches(data)) {
            *accuracy = int(matcher.priority());
            candidate = matcher.mimetype();
        }
    }
    return mimeTypeForName(candidate);
}

QList<MimeType> MimeXMLProvider::allMimeTypes()
{
    ensureLoaded();
    return m_nameMimeTypeMap.values();
}

QMap<int, QList<MimeMagicRule>> MimeXMLProvider::magicRulesForMimeType(const MimeType &mimeType)
{
    // No rebuild here: the settings page edits what was loaded.
    const QString name = mimeType.name();
    QMap<int, QList<MimeMagicRule>> result;
    for (const MimeMagicRuleMatcher &matcher : qAsConst(m_magicMatchers)) {
        const QString &owner = matcher.mimetype();
        // A group may be filed under an alias of the type. The hash is read directly because
        // resolveAlias() would call ensureLoaded(). Groups of equal priority end up in one list.
        if (owner == name || m_aliases.value(owner, owner) == name)
            result[int(matcher.priority())].append(matcher.magicRules());
    }
    return result;
}

void MimeXMLProvider::setGlobPatternsForMimeType(const MimeType &mimeType,
                                                 const QStringList &patterns)
{
    const QString name = mimeType.name();
    // Without this the old patterns would stay in force beside the new ones.
    m_mimeTypeGlobs.removeMimeType(name);
    for (const QString &pattern : patterns)
        m_mimeTypeGlobs.addGlob(MimeGlobPattern(pattern, name));
    // This writes through a const reference: the explicitly shared pointer does not detach, so
    // handles that share the record see the new patterns.
    mimeType.d->globPatterns = patterns;
    // The caller's copy may stem from before a rebuild; the store's entry counts.
    const auto entry = m_nameMimeTypeMap.constFind(name);
    if (entry != m_nameMimeTypeMap.cend())
        entry->d->globPatterns = patterns;
}

void MimeXMLProvider::setMagicRulesForMimeType(const MimeType &mimeType,
                                               const QMap<int, QList<MimeMagicRule>> &rules)
{
    const QString name = mimeType.name();
    // The matchers that stay keep their order, on which ties in findByMagic() depend. With an
    // empty map nothing is added afterwards.
    m_magicMatchers.erase(std::remove_if(m_magicMatchers.begin(), m_magicMatchers.end(),
                                         [&name](const MimeMagicRuleMatcher &matcher) {
                                             return matcher.mimetype() == name;
                                         }),
                          m_magicMatchers.end());
    for (auto it = rules.cbegin(), end = rules.cend(); it != end; ++it) {
        // A negative key survives the conversion, because the readers turn it back into an int: -1
        // becomes 4294967295 and is read as -1 again.
        MimeMagicRuleMatcher matcher(name, unsigned(it.key()));
        matcher.addRules(it.value());
        m_magicMatchers.append(matcher);
    }
}

void MimeXMLProvider::addFile(const QString &fileName)
{
    // Nothing is read yet. The longer list is what makes ensureLoaded() see a difference and
    // rebuild.
    m_additionalFiles.append(fileName);
    m_loaded = false;
}

void MimeXMLProvider::readAhead()
{
    // The flag stays set after the result has been used, so later rebuilds read from disk.
    if (m_readAheadStarted)
        return;
    m_readAheadStarted = true;
    // The locale is asked here, on the starting thread, not on the reader's.
    MimeTypePrivate::commentLanguages();
    // The folders are listed on the calling thread, as the capture is initialised there. The new
    // thread works on its own copy of the list and touches no member, so it needs no lock.
    m_readAhead = std::async(std::launch::async, [files = packageFiles()] {
        ReadFiles result;
        for (const QString &file : files)
            result.emplace_back(file, MimeDefinitions::read(file));
        return result;
    });
}

void MimeXMLProvider::ensureLoaded()
{
    if (m_loaded)
        return;

    // Added files stand first and so take precedence over installed packages.
    const QStringList allFiles = m_additionalFiles + packageFiles();
    // Only the paths are compared, not the contents; with an equal list the store stays as it is.
    if (allFiles == m_allFiles) {
        m_loaded = true;
        return;
    }
    m_allFiles = allFiles;

    // All five have to go together. Parents, globs and matchers would otherwise pile up, and names
    // left in the map would make addDefinitions() skip their definitions.
    m_nameMimeTypeMap.clear();
    m_aliases.clear();
    m_parents.clear();
    m_mimeTypeGlobs.clear();
    m_magicMatchers.clear();

    ReadFiles readAhead;
    // get() waits for a reader that is still running and leaves the future invalid, so its result
    // serves one rebuild. Without a read-ahead the list stays empty and the loop reads each file
    // itself.
    if (m_readAhead.valid())
        readAhead = m_readAhead.get();
    for (const QString &file : qAsConst(m_allFiles)) {
        // Matched by path. The order still comes from m_allFiles, so reading ahead does not change
        // which definition wins.
        const auto read = std::find_if(readAhead.begin(), readAhead.end(),
                                       [&file](const auto &entry) { return entry.first == file; });
        if (read != readAhead.end())
            addDefinitions(read->second, file);
        else
            load(file);
    }
    m_loaded = true;
}

void MimeXMLProvider::load(const QString &fileName)
{
    addDefinitions(MimeDefinitions::read(fileName), fileName);
}

void MimeXMLProvider::addMimeType(const MimeType &mimeType)
{
    m_nameMimeTypeMap.insert(mimeType.name(), mimeType);
}

void MimeXMLProvider::addGlobPattern(const MimeGlobPattern &glob)
{
    m_mimeTypeGlobs.addGlob(glob);
}

void MimeXMLProvider::addParent(const QString &child, const QString &parent)
{
    m_parents[child].append(parent);
}

void MimeXMLProvider::addAlias(const QString &alias, const QString &name)
{
    // Unlike with types, the last declaration of an alias wins.
    m_aliases.insert(alias, name);
}

void MimeXMLProvider::addMagicMatcher(const MimeMagicRuleMatcher &matcher)
{
    m_magicMatchers.append(matcher);
}

// What a parse straight into the store would have done with the file.
void MimeXMLProvider::addDefinitions(const MimeDefinitions &definitions, const QString &fileName)
{
    for (const MimeDefinitions::Definition &definition : definitions.definitions) {
        // A known name skips the whole definition. If two files define one type, the first with
        // "*.foo" and the second with "*.bar", only "*.foo" is registered; the definitions are not
        // merged.
        if (m_nameMimeTypeMap.contains(definition.name))
            continue;
        for (const MimeGlobPattern &glob : definition.globs)
            addGlobPattern(glob);
        for (const QString &parent : definition.parents)
            addParent(definition.name, parent);
        for (const QString &alias : definition.aliases)
            addAlias(alias, definition.name);
        for (const MimeMagicRuleMatcher &matcher : definition.magicMatchers)
            addMagicMatcher(matcher);
        if (definition.type.isValid())
            addMimeType(definition.type);
    }
    // Definitions that came with a failed read have been added above all the same; the flag
    // decides only about the warning.
    if (!definitions.ok) {
        qWarning("MimeDatabase: Error loading %s\n%s", qPrintable(fileName),
                 qPrintable(definitions.errorMessage));
    }
}

} // namespace Utils::Internal
