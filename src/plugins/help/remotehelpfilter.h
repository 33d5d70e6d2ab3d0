#pragma once

#include <core/locator/ilocatorfilter.h>

#include <QIcon>
#include <QMutex>
#include <QStringList>
#include <QUrl>

namespace Help::Internal {

// Offers one web search address per URL template, the search text put in
// where the template has its place marker.
class RemoteHelpFilter : public Core::ILocatorFilter
{
    Q_OBJECT

public:
    RemoteHelpFilter();

    QList<Core::LocatorFilterEntry> matchesFor(QFutureInterface<Core::LocatorFilterEntry> &future,
                                               const QString &entry) override;
    void accept(Core::LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &future) override;
    QByteArray saveState() const override;
    bool restoreState(const QByteArray &state) override;
    bool openConfigDialog(QWidget *parent, bool &needsRefresh) override;

    QStringList remoteUrls() const;

signals:
    void linkActivated(const QUrl &url) const;

private:
    QIcon m_icon;
    QStringList m_remoteUrls;
    mutable QMutex m_mutex;
};

} // namespace Help::Internal
