/*
 * Looks up an operation's parameters by kind, scanning them in stored order.
 */
#include "tarnbuilder.h"

namespace tarn {

QByteArrayList Builder::Operation::getParams(quint8 kind) const
{
    QByteArrayList values;
    for (const Parameter &p : params) {
        if (p.kind == kind)
            values.append(p.value);
    }
    return values;
}

QByteArray Builder::Operation::getParam(quint8 kind) const
{
    for (const Parameter &p : params) {
        if (p.kind == kind)
            return p.value;
    }
    // No match gives a null array, which compares equal to an empty value.
    return QByteArray();
}

} // namespace tarn
