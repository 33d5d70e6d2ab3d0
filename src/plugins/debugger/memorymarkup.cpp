/*
 * Turns a watched variable's memory into coloured ranges for the hex editor. Each byte first gets
 * a number and a tool tip, from the root, then its members, then the registers, with later steps
 * overwriting earlier ones. Runs of bytes with equal numbers are then joined into markups.
 */
#include "memorymarkup.h"

#include "watchmodel.h"
#include "watchtreeview.h"

#include <QAbstractItemModel>
#include <QCoreApplication>

namespace Debugger::Internal {

namespace {
enum : int { RegisterColorNumber = 0x3453 };
}

static QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::WatchTreeView", text);
}

// Plain text: the hex editor shows a markup's tool tip as it is, escaped.
QString variableToolTip(const QString &name, const QString &type, quint64 offset)
{
    // An offset of 0 is left out: "int x", but "int x at #8". Passing all values to one arg() call
    // keeps a percent sign in a type or name from being taken for a placeholder.
    if (offset)
        return tr("%1 %2 at #%3").arg(type, name, QString::number(offset));
    return tr("%1 %2").arg(type, name);
}

QString watchItemTypeText(const QModelIndex &index)
{
    return index.data(ItemTypeRole).toString();
}

QList<QColor> contrastingColors(int count, const QColor &foreground)
{
    QList<QColor> colors;
    if (count <= 0)
        return colors;
    // Light backgrounds under dark text, dark ones under light text.
    const bool darkText = foreground.lightness() < 128;
    const int value = darkText ? 240 : 90;
    const int saturation = darkText ? 70 : 160;
    // Hues are spread evenly, with odd entries moved on by 30 degrees: a count of 4 gives 0, 120,
    // 180 and 300.
    for (int i = 0; i < count; ++i)
        colors.append(QColor::fromHsv((i * 360 / count + 30 * (i % 2)) % 360, saturation, value));
    return colors;
}

QList<MemoryMarkup> variableMemoryMarkup(const QAbstractItemModel *model,
                                            const QModelIndex &index,
                                            const QString &rootName,
                                            const QString &rootToolTip,
                                            quint64 address, quint64 size,
                                            const RegisterMap &registers,
                                            bool sizeIsEstimate,
                                            const QColor &defaultBackground)
{
    QList<MemoryMarkup> result;
    // The last test keeps address + size from wrapping past the top of the address space. The size
    // limit also keeps the int casts below in range.
    if (size == 0 || size > MaxMarkupSize || address > ~quint64(0) - size)
        return result;

    WatchTreeView::MemoryRanges ranges(int(size), qMakePair(0, rootToolTip));
    int colorNumber = 1;
    const int members = model ? WatchTreeView::memberVariableRecursion(
                                    model, index, rootName, address, address + size,
                                    &colorNumber, &ranges)
                              : 0;
    if (sizeIsEstimate && members == 0)
        return result;

    // lowerBound skips registers pointing below the area, so the subtraction cannot go negative.
    // For 16 bytes at 0x1000, a register holding 0x1004 marks offset 4, and one holding 0x1010
    // ends the loop.
    for (auto it = registers.lowerBound(address); it != registers.cend(); ++it) {
        const quint64 offset = it.key() - address;
        if (offset >= size)
            break;
        ranges[int(offset)] = qMakePair(int(RegisterColorNumber),
                                        tr("Register %1").arg(QString::fromUtf8(it.value())));
    }

    QList<QColor> colors = contrastingColors(colorNumber + 2, Qt::black);
    // Number 0 belongs to the bytes that no member covers.
    colors[0] = sizeIsEstimate ? defaultBackground : QColor(Qt::lightGray);
    const QColor registerColor = Qt::green;

    int previous = -1;
    for (int i = 0; i < int(size); ++i) {
        const int number = ranges.at(i).first;
        // A register byte starts a markup of its own, even next to another register, to keep its
        // tool tip. If a member fills bytes 0 to 3 and a register points at 2, the member's ranges
        // are 0 to 1 and 3.
        if (result.isEmpty() || number != previous || number == RegisterColorNumber) {
            MemoryMarkup mark;
            mark.address = address + quint64(i);
            mark.length = 1;
            mark.color = number == RegisterColorNumber ? registerColor : colors.value(number);
            mark.toolTip = ranges.at(i).second;
            result.append(mark);
            previous = number;
        } else {
            ++result.last().length;
        }
    }
    return result;
}

} // namespace Debugger::Internal
