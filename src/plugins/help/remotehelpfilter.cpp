/*
 * Turns text typed into the locator into web search hits and passes on the address of the chosen
 * one. matchesFor() fills each template twice, with the raw text for display and with the encoded
 * text for the address. accept() emits linkActivated() and leaves the opening to whoever is
 * connected. The templates start as a built-in list and are replaced by restoreState() or the
 * dialog; m_mutex guards them.
 */
#include "remotehelpfilter.h"

#include "remotefilteroptions.h"

#include <QDataStream>
#include <QMutexLocker>
#include <QRegularExpression>

using namespace Core;

namespace Help::Internal {

// Joins the templates in the saved state and splits them again: "a^b" is read back as the two
// templates a and b.
static const QChar templateSeparator = QLatin1Char('^');

RemoteHelpFilter::RemoteHelpFilter()
{
    setId("RemoteHelpFilter");
    setDisplayName(tr("Web Search"));
    setIncludedByDefault(false);
    setShortcutString(QLatin1String("r"));

    m_remoteUrls = QStringList{
        QLatin1String("https://www.google.com/search?q=%1"),
        QLatin1String("https://www.bing.com/search?q=%1"),
        QLatin1String("https://search.yahoo.com/search?p=%1"),
        QLatin1String("https://www.cplusplus.com/reference/stl/%1"),
        QLatin1String("https://en.wikipedia.org/w/index.php?search=%1")
    };
}

// QString::arg warns about a template without a place marker.
static QString filledIn(const QString &urlTemplate, const QString &text)
{
    static const QRegularExpression marker(QLatin1String("%\\d"));
    // With "find?q=%1" and "qt" the result is "find?q=qt"; a template "find" comes back unchanged.
    return urlTemplate.contains(marker) ? urlTemplate.arg(text) : urlTemplate;
}

QList<LocatorFilterEntry> RemoteHelpFilter::matchesFor(
        QFutureInterface<LocatorFilterEntry> &future, const QString &entry)
{
    // Works on a copy, so the lock is not held while the hits are built.
    const QStringList urls = remoteUrls();
    // The hit shows the text as typed; the address it opens carries the text
    // percent-encoded, so that "+" or "&" stay part of the search term.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(entry));
    QList<LocatorFilterEntry> entries;
    for (const QString &url : urls) {
        // On cancelling, the hits made so far are still returned.
        if (future.isCanceled())
            break;
        // For "a&b" the address carries "a%26b", while the hit shows "a&b".
        const QUrl address(filledIn(url, encoded), QUrl::TolerantMode);
        entries.append(LocatorFilterEntry(this, filledIn(url, entry), address, m_icon));
    }
    return entries;
}

void RemoteHelpFilter::accept(LocatorFilterEntry selection) const
{
    const QString &text = selection.displayName;
    if (text.isEmpty())
        return;
    // A hit of ours carries its address; when the encoded text made no valid
    // one, the raw text must not stand in for it: it could name another host.
    if (selection.internalData.userType() == QMetaType::QUrl) {
        const QUrl address = selection.internalData.toUrl();
        if (address.isValid())
            emit linkActivated(address);
        return;
    }
    // Reached by entries whose internalData holds no QUrl; their shown text is taken as the
    // address.
    emit linkActivated(QUrl(text, QUrl::TolerantMode));
}

void RemoteHelpFilter::refresh(QFutureInterface<void> &future)
{
    // Nothing is cached: matchesFor() builds its hits from the templates at each call.
    Q_UNUSED(future)
}

QByteArray RemoteHelpFilter::saveState() const
{
    QByteArray value;
    QDataStream out(&value, QIODevice::WriteOnly);
    // The stream holds no field names, so restoreState() must read the same types in the same
    // order: templates, prefix, include flag.
    out << remoteUrls().join(templateSeparator);
    out << shortcutString();
    out << isIncludedByDefault();
    return value;
}

bool RemoteHelpFilter::restoreState(const QByteArray &state)
{
    QDataStream in(state);
    QString urls;
    in >> urls;
    {
        QMutexLocker locker(&m_mutex);
        // An empty list is saved as an empty string; skipping empty parts turns that back into an
        // empty list instead of one empty template.
        m_remoteUrls = urls.split(templateSeparator, Qt::SkipEmptyParts);
    }
    QString shortcut;
    in >> shortcut;
    setShortcutString(shortcut);
    bool defaultFilter = false;
    in >> defaultFilter;
    setIncludedByDefault(defaultFilter);
    return true;
}

bool RemoteHelpFilter::openConfigDialog(QWidget *parent, bool &needsRefresh)
{
    Q_UNUSED(needsRefresh)
    RemoteFilterOptions options(this, parent);
    if (options.exec() == QDialog::Accepted) {
        // This mutex is not recursive, so nothing called while it is held may call remoteUrls().
        // The getters of the dialog read only its widgets.
        QMutexLocker locker(&m_mutex);
        m_remoteUrls.clear();
        setIncludedByDefault(options.includedByDefault());
        setShortcutString(options.prefix());
        m_remoteUrls = options.urlTemplates();
    }
    return true;
}

QStringList RemoteHelpFilter::remoteUrls() const
{
    QMutexLocker locker(&m_mutex);
    // The copy is made before the locker releases the mutex.
    return m_remoteUrls;
}

} // namespace Help::Internal
