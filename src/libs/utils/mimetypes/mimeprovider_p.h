#pragma once

#include "mimeglobpattern_p.h"
#include "mimemagicrulematcher_p.h"
#include "mimetype.h"
#include "mimetypeparser_p.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <future>
#include <utility>
#include <vector>

namespace Utils::Internal {

class MimeTypePrivate;

// What the database asks of a definitions store. Not thread-safe: the
// database calls it with its lock held.
class ORBELIN_UTILS_EXPORT MimeProviderBase
{
public:
    virtual ~MimeProviderBase() = default;

    virtual bool isValid() = 0;
    virtual MimeType mimeTypeForName(const QString &name) = 0;
    virtual QStringList findByFileName(const QString &fileName, QString *foundSuffix) = 0;
    virtual QStringList parents(const QString &mime) = 0;
    virtual QString resolveAlias(const QString &name) = 0;
    virtual QStringList listAliases(const QString &name) = 0;
    virtual MimeType findByMagic(const QByteArray &data, int *accuracy) = 0;
    virtual QList<MimeType> allMimeTypes() = 0;
    // Hooks for stores that complete their records lazily.
    virtual void loadMimeTypePrivate(MimeTypePrivate &) {}
    virtual void loadIcon(MimeTypePrivate &) {}
    virtual void loadGenericIcon(MimeTypePrivate &) {}
    virtual QMap<int, QList<MimeMagicRule>> magicRulesForMimeType(const MimeType &mimeType) = 0;
    virtual void setGlobPatternsForMimeType(const MimeType &mimeType,
                                            const QStringList &patterns) = 0;
    virtual void setMagicRulesForMimeType(const MimeType &mimeType,
                                          const QMap<int, QList<MimeMagicRule>> &rules) = 0;
};

// The store of everything the definition files declare. It reads the added
// files, then the "mime/packages" folders of the generic data locations, then,
// when none of those folders holds the shared database, the built-in copy
// (resource bundle "utils_mimetypes"); after every addFile() the next query
// reads them all again.
class ORBELIN_UTILS_EXPORT MimeXMLProvider : public MimeProviderBase
{
    Q_DISABLE_COPY(MimeXMLProvider)

public:
    MimeXMLProvider();
    ~MimeXMLProvider() override;

    bool isValid() override;
    MimeType mimeTypeForName(const QString &name) override;
    QStringList findByFileName(const QString &fileName, QString *foundSuffix) override;
    QStringList parents(const QString &mime) override;
    QString resolveAlias(const QString &name) override;
    QStringList listAliases(const QString &name) override;
    MimeType findByMagic(const QByteArray &data, int *accuracy) override;
    QList<MimeType> allMimeTypes() override;
    QMap<int, QList<MimeMagicRule>> magicRulesForMimeType(const MimeType &mimeType) override;
    void setGlobPatternsForMimeType(const MimeType &mimeType, const QStringList &patterns) override;
    void setMagicRulesForMimeType(const MimeType &mimeType,
                                  const QMap<int, QList<MimeMagicRule>> &rules) override;

    void addFile(const QString &fileName);
    // Starts reading the files of the "mime/packages" folders on a thread
    // of their own; the next rebuild takes what it read instead of reading
    // those files again. Once only.
    void readAhead();
    void ensureLoaded();
    // Warns on failure and goes on.
    void load(const QString &fileName);

    // Where the definitions of a file go.
    void addMimeType(const MimeType &mimeType);
    void addGlobPattern(const MimeGlobPattern &glob);
    void addParent(const QString &child, const QString &parent);
    void addAlias(const QString &alias, const QString &name);
    void addMagicMatcher(const MimeMagicRuleMatcher &matcher);
    void addDefinitions(const MimeDefinitions &definitions, const QString &fileName);

private:
    using ReadFiles = std::vector<std::pair<QString, MimeDefinitions>>;

    bool m_loaded = false;
    QHash<QString, MimeType> m_nameMimeTypeMap;
    QHash<QString, QString> m_aliases;
    QHash<QString, QStringList> m_parents;
    MimeAllGlobPatterns m_mimeTypeGlobs;
    QList<MimeMagicRuleMatcher> m_magicMatchers;
    QStringList m_allFiles;
    QStringList m_additionalFiles;
    std::future<ReadFiles> m_readAhead;
    bool m_readAheadStarted = false;
};

} // namespace Utils::Internal
