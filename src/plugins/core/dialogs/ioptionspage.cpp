/*
 * Supplies the settings pages' category icons and the text search over a page. The search collects
 * the visible texts of the page's widget once and then compares against that list, so later
 * searches do not need the widget.
 */
#include "ioptionspage.h"

#include <utils/imagecache.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace Core {

IOptionsPage::IOptionsPage(QObject *parent)
    : QObject(parent)
{
}

IOptionsPage::~IOptionsPage() = default;

QIcon IOptionsPage::categoryIcon() const
{
    return Utils::ImageCache::icon(m_categoryIcon);
}

// findChildren descends through the whole widget tree, so texts in nested layouts and group boxes
// count too.
template <typename T>
static void appendTexts(const QWidget *widget, QStringList &texts)
{
    for (const T *child : widget->findChildren<T *>())
        texts.append(child->text());
}

bool IOptionsPage::matches(const QString &searchKeyWord) const
{
    if (!m_keywordsInitialized) {
        // widget() builds lazily, hence the cast; the page itself stays unchanged.
        QWidget *w = const_cast<IOptionsPage *>(this)->widget();
        // Returning before the flag is set means a page without a widget is asked again on the
        // next search.
        if (!w)
            return false;
        appendTexts<QLabel>(w, m_keywords);
        appendTexts<QCheckBox>(w, m_keywords);
        appendTexts<QPushButton>(w, m_keywords);
        for (const QGroupBox *box : w->findChildren<QGroupBox *>())
            m_keywords.append(box->title());
        // Mnemonic markers are not part of what the user reads; "&&" goes too.
        for (QString &keyword : m_keywords)
            keyword.remove(QLatin1Char('&'));
        m_keywordsInitialized = true;
    }
    for (const QString &keyword : qAsConst(m_keywords)) {
        // An empty search text matches as soon as the page has at least one collected text.
        if (keyword.contains(searchKeyWord, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

IOptionsPageProvider::IOptionsPageProvider(QObject *parent)
    : QObject(parent)
{
}

IOptionsPageProvider::~IOptionsPageProvider() = default;

QIcon IOptionsPageProvider::categoryIcon() const
{
    return Utils::ImageCache::icon(m_categoryIcon);
}

} // namespace Core
