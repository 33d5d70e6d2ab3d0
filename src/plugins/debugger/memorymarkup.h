#pragma once

#include "registerhandler.h"

#include <QColor>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QModelIndex;
QT_END_NAMESPACE

namespace Debugger::Internal {

// A coloured byte range of a memory view, with its tool tip.
struct MemoryMarkup
{
    quint64 address = 0;
    quint64 length = 0;
    QColor color;
    QString toolTip;
};

// The memory view shows at most this much; larger areas get no markup.
enum : quint64 { MaxMarkupSize = 1024 * 1024 };

// Marks the bytes of a watched variable by the member they belong to and the
// bytes that registers point at. Empty for areas above MaxMarkupSize and for
// an estimated size without members.
QList<MemoryMarkup> variableMemoryMarkup(const QAbstractItemModel *model,
                                            const QModelIndex &index,
                                            const QString &rootName,
                                            const QString &rootToolTip,
                                            quint64 address, quint64 size,
                                            const RegisterMap &registers,
                                            bool sizeIsEstimate,
                                            const QColor &defaultBackground);

QString variableToolTip(const QString &name, const QString &type, quint64 offset);

// The type a watch item shows.
QString watchItemTypeText(const QModelIndex &index);

// count colours that are easy to tell apart and read against foreground.
QList<QColor> contrastingColors(int count, const QColor &foreground);

} // namespace Debugger::Internal
