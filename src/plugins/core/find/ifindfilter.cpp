/*
 * Supplies the filter defaults, for a scope with no shortcut, no replacing and no settings but
 * support for three of the flags, and turns a set of flags into an icon strip or a line of text.
 */
#include "ifindfilter.h"

#include <utils/imagecache.h>

#include <QPainter>
#include <QStringList>

namespace Core {

QKeySequence IFindFilter::defaultShortcut() const
{
    return QKeySequence();
}

FindFlags IFindFilter::supportedFindFlags() const
{
    return FindCaseSensitive | FindWholeWords | FindRegularExpression;
}

void IFindFilter::replaceAll(const QString &, FindFlags)
{
}

void IFindFilter::writeSettings(QSettings *)
{
}

void IFindFilter::readSettings(QSettings *)
{
}

QPixmap IFindFilter::pixmapForFindFlags(FindFlags flags)
{
    // Loaded once, on the first call; QPixmap needs the GUI application to exist by then.
    static const QPixmap casesensitiveIcon
        = Utils::ImageCache::pixmap(":/find/images/casesensitively.png");
    static const QPixmap regexpIcon = Utils::ImageCache::pixmap(":/find/images/regexp.png");
    static const QPixmap wholewordsIcon
        = Utils::ImageCache::pixmap(":/find/images/wholewords.png");
    static const QPixmap preservecaseIcon
        = Utils::ImageCache::pixmap(":/find/images/preservecase.png");
    const QList<QPair<FindFlag, const QPixmap *>> icons = {
        {FindCaseSensitive, &casesensitiveIcon},
        {FindWholeWords, &wholewordsIcon},
        {FindRegularExpression, &regexpIcon},
        {FindPreserveCase, &preservecaseIcon}};

    QList<const QPixmap *> shown;
    for (const auto &icon : icons) {
        if (flags & icon.first)
            shown.append(icon.second);
    }
    // Each icon overlaps the one before, showing only its right-hand part.
    const int width = shown.isEmpty() ? 0 : 6 * shown.size() - 1;
    // Three flags give a width of 6 * 3 - 1 = 17. No flags give a null pixmap, which can't be
    // painted on, hence the early return.
    QPixmap pixmap(width, 17);
    if (width == 0)
        return pixmap;
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Starting at -6 cuts off the first icon's left six columns; with three flags the icons are
    // drawn at -6, 0 and 6.
    int x = -6;
    for (const QPixmap *icon : shown) {
        painter.drawPixmap(x, 0, *icon);
        x += 6;
    }
    return pixmap;
}

QString IFindFilter::descriptionForFindFlags(FindFlags flags)
{
    QStringList words;
    if (flags & FindCaseSensitive)
        words.append(tr("Case sensitive"));
    if (flags & FindWholeWords)
        words.append(tr("Whole words"));
    if (flags & FindRegularExpression)
        words.append(tr("Regular expressions"));
    if (flags & FindPreserveCase)
        words.append(tr("Preserve case"));
    // An empty set still reads as "Flags: None".
    if (words.isEmpty())
        words.append(tr("None"));
    return tr("Flags: %1").arg(words.join(tr(", ")));
}

} // namespace Core
