#pragma once

#include <core/locator/ilocatorfilter.h>

#include <QIcon>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QUrl>

namespace Help::Internal {

// Searches the keyword index of every registered help file. The locator
// searches on a worker thread; the help files are read on this object's
// thread, to which the search hands each query and waits for it.
class HelpIndexFilter : public Core::ILocatorFilter
{
    Q_OBJECT

public:
    HelpIndexFilter();

    void prepareSearch(const QString &entry) override;
    QList<Core::LocatorFilterEntry> matchesFor(QFutureInterface<Core::LocatorFilterEntry> &future,
                                               const QString &entry) override;
    void accept(Core::LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &future) override;

    // The distinct keywords of one help file that SQL's LIKE finds the term in.
    Q_INVOKABLE QSet<QString> searchMatches(const QString &databaseFilePath,
                                            const QString &term, int limit);

signals:
    void linkActivated(const QUrl &link) const;
    void linksActivated(const QMap<QString, QUrl> &links, const QString &key) const;

private:
    void invalidateCache();
    QSet<QString> readHelpFiles(const QString &term, int limit);

    QStringList m_helpDatabases;
    QStringList m_keywordCache; // what the last search found, in its order
    QString m_searchTermCache;
    bool m_needsUpdate = true;
    QMutex m_mutex;
    QIcon m_icon;
};

} // namespace Help::Internal
