#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

namespace BinEditor {

// A coloured address range of the hex view, with an optional tool tip
// (the debugger marks registers and the like this way).
class Markup
{
public:
    Markup(quint64 a = 0, quint64 l = 0, const QColor &c = Qt::yellow,
           const QString &tt = QString())
        : address(a), length(l), color(c), toolTip(tt)
    {}

    bool covers(quint64 a) const { return a >= address && a - address < length; }

    quint64 address;
    quint64 length;
    QColor color;
    QString toolTip;
};

} // namespace BinEditor

Q_DECLARE_METATYPE(BinEditor::Markup)
