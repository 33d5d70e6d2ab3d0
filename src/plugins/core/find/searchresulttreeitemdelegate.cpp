/*
 * Paints one row of the results tree from left to right: check box, icon, line number area and
 * text. paint() lays out the parts and then hands the remaining rectangle first to
 * drawLineNumber(), whose return value moves the left edge for drawText(). The text is split
 * around the match and drawn in three pieces, with tabs replaced by spaces. The fills are placed
 * by hand to lie under what QItemDelegate::drawDisplay() draws, which insets its text by a margin.
 */
#include "searchresulttreeitemdelegate.h"

#include "searchresulttreemodel.h"

#include <QApplication>
#include <QPainter>

namespace Core {
namespace Internal {

static const int lineNumberAreaPadding = 4;
static const int minimumLineNumberDigits = 6;

// The same inset that QItemDelegate::drawDisplay() applies on either side of its text. Rectangles
// are shifted by it below to meet the drawn text.
static int textMargin()
{
    return QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
}

SearchResultTreeItemDelegate::SearchResultTreeItemDelegate(int tabWidth, QObject *parent)
    : QItemDelegate(parent)
{
    setTabWidth(tabWidth);
}

void SearchResultTreeItemDelegate::setTabWidth(int width)
{
    // A tab turns into this fixed number of spaces wherever it stands, without alignment to tab
    // stops. A width of 0 drops tabs from the display.
    m_tabString = QString(width, QLatin1Char(' '));
}

void SearchResultTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    painter->save();

    const QStyleOptionViewItem opt = setOptions(index, option);
    painter->setFont(opt.font);
    drawBackground(painter, opt, index);

    QRect checkRect;
    QRect pixmapRect;
    const bool checkable = index.model()->flags(index) & Qt::ItemIsUserCheckable;
    Qt::CheckState checkState = Qt::Unchecked;
    if (checkable) {
        const QVariant checkStateData = index.data(Qt::CheckStateRole);
        checkState = Qt::CheckState(checkStateData.toInt());
        checkRect = doCheck(opt, opt.rect, checkStateData);
    }
    // Without an icon pixmapRect stays empty, so the layout keeps no room for one.
    const QIcon icon = index.data(SearchResultTreeModel::HitIconRole).value<QIcon>();
    if (!icon.isNull())
        pixmapRect = QRect(0, 0, 16, 16);
    QRect textRect = opt.rect.adjusted(0, 0, checkRect.width() + pixmapRect.width(), 0);
    // Until here the rectangles only carry sizes; this call gives them their places in the row.
    doLayout(opt, &checkRect, &pixmapRect, &textRect, false);

    if (!icon.isNull())
        painter->drawPixmap(pixmapRect.topLeft(), icon.pixmap(16, QIcon::Normal, QIcon::Off));

    textRect.setLeft(textRect.left() + drawLineNumber(painter, opt, textRect, index));
    drawText(painter, opt, textRect, index);

    // Drawn after the text, or the fills for line number and match would cover the frame.
    drawFocus(painter, opt, opt.rect);
    if (checkable)
        drawCheck(painter, opt, checkRect, checkState);

    painter->restore();
}

// Returns the width of the area, 0 for a row without a line number.
int SearchResultTreeItemDelegate::drawLineNumber(QPainter *painter,
                                                 const QStyleOptionViewItem &option,
                                                 const QRect &rect,
                                                 const QModelIndex &index) const
{
    const int lineNumber = index.data(SearchResultTreeModel::LineNumberRole).toInt();
    // Covers hits that keep the default of -1 and rows for which the model gives no number, as
    // toInt() then yields 0.
    if (lineNumber < 1)
        return 0;
    const QString lineText = QString::number(lineNumber);
    // Numbers of up to six digits share one width, so the texts line up.
    const int digits = qMax(minimumLineNumberDigits, lineText.size());
    const int digitsWidth = painter->fontMetrics().horizontalAdvance(
        QString(digits, QLatin1Char('0')));
    const int areaWidth = lineNumberAreaPadding + digitsWidth + lineNumberAreaPadding;
    QRect areaRect = rect;
    areaRect.setWidth(areaWidth);

    QPalette::ColorGroup group = QPalette::Normal;
    if (!(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    else if (!(option.state & QStyle::State_Enabled))
        group = QPalette::Disabled;

    if (option.state & QStyle::State_Selected)
        painter->fillRect(areaRect, option.palette.brush(group, QPalette::Highlight));
    else
        painter->fillRect(areaRect, option.palette.color(group, QPalette::Base).darker(111));

    QStyleOptionViewItem numberOption = option;
    numberOption.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // Takes effect on unselected rows; drawDisplay() uses the highlighted text colour for a
    // selected one.
    numberOption.palette.setColor(group, QPalette::Text, Qt::darkGray);
    const int margin = textMargin();
    // The shift by the margin cancels the inset of drawDisplay(), so the number ends exactly
    // lineNumberAreaPadding before the right edge of the area.
    drawDisplay(painter, numberOption,
                areaRect.adjusted(-margin, 0, margin - lineNumberAreaPadding, 0), lineText);
    return areaWidth;
}

void SearchResultTreeItemDelegate::drawText(QPainter *painter,
                                            const QStyleOptionViewItem &option,
                                            const QRect &rect,
                                            const QModelIndex &index) const
{
    QString text = index.data(Qt::DisplayRole).toString();
    const int childCount = index.model()->rowCount(index);
    // Appended at the end, so the offsets of a match in the text stay valid.
    if (childCount > 0)
        text += QLatin1String(" (") + QString::number(childCount) + QLatin1Char(')');

    const int matchStart = index.data(SearchResultTreeModel::MatchStartRole).toInt();
    int matchLength = index.data(SearchResultTreeModel::MatchLengthRole).toInt();
    // No usable match, for instance the default start of -1 or length of 0: the text is drawn in
    // one piece, and drawDisplay() handles the selection itself.
    if (matchStart < 0 || matchStart >= text.size() || matchLength < 1) {
        drawDisplay(painter, option, rect, text.replace(QLatin1Char('\t'), m_tabString));
        return;
    }

    // Keeps the match inside the text: start 8 and length 5 in a text of 10 characters leave 2.
    matchLength = qMin(matchLength, text.size() - matchStart);
    // Split before replacing tabs, since the offsets count a tab as one character. For "int x =
    // foo;" with start 8 and length 3 the pieces are "int x = ", "foo" and ";".
    QString before = text.left(matchStart);
    QString match = text.mid(matchStart, matchLength);
    QString after = text.mid(matchStart + matchLength);
    before.replace(QLatin1Char('\t'), m_tabString);
    match.replace(QLatin1Char('\t'), m_tabString);
    after.replace(QLatin1Char('\t'), m_tabString);
    const int beforeWidth = painter->fontMetrics().horizontalAdvance(before);
    const int matchWidth = painter->fontMetrics().horizontalAdvance(match);

    // The pieces join without gaps. With left 50, widths 40 and 20 and a margin of 3, the texts
    // begin at 53, 93 and 113.
    const QRect beforeRect(rect.left(), rect.top(), beforeWidth, rect.height());
    const QRect matchRect(rect.left() + beforeWidth, rect.top(), matchWidth, rect.height());
    const QRect afterRect(rect.left() + beforeWidth + matchWidth, rect.top(),
                          rect.width() - beforeWidth - matchWidth, rect.height());

    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state & QStyle::State_Enabled)
        group = option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    const int margin = textMargin();

    // The selected state is removed from the options below, so the highlight around the match has
    // to be painted here.
    if (selected) {
        const QBrush highlight = option.palette.brush(group, QPalette::Highlight);
        painter->fillRect(beforeRect.adjusted(margin, 0, margin, 0), highlight);
        painter->fillRect(afterRect.adjusted(margin, 0, margin, 0), highlight);
    }
    const QColor matchBackground
        = index.data(SearchResultTreeModel::MatchBackgroundRole).value<QColor>();
    painter->fillRect(matchRect.adjusted(margin, 0, margin - 1, 0), matchBackground);

    QStyleOptionViewItem plainOption = option;
    // With this flag set, drawDisplay() would fill each piece with the highlight and cover the
    // match background.
    plainOption.state &= ~QStyle::State_Selected;
    plainOption.rect = beforeRect;
    // A piece is exactly as wide as its text, and drawDisplay() takes two margins off that.
    // Eliding would cut every piece short.
    plainOption.textElideMode = Qt::ElideNone;
    if (selected) {
        // Without the selected flag drawDisplay() takes the Text colour, so that one is set to the
        // colour for highlighted text.
        plainOption.palette.setColor(QPalette::Text,
                                     option.palette.color(group, QPalette::HighlightedText));
    }
    drawDisplay(painter, plainOption, beforeRect, before);

    QStyleOptionViewItem matchOption = plainOption;
    // Replaces the selection colour as well: a match keeps its own colours in a selected row.
    matchOption.palette.setColor(QPalette::Text,
        index.data(SearchResultTreeModel::MatchForegroundRole).value<QColor>());
    drawDisplay(painter, matchOption, matchRect, match);

    plainOption.rect = afterRect;
    drawDisplay(painter, plainOption, afterRect, after);
}

} // namespace Internal
} // namespace Core
