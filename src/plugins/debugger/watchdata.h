#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaType>
#include <QString>
#include <QVector>

#include "debuggerprotocol.h"

#include <functional>

namespace Debugger::Internal {

// The value record behind one row of the locals and expressions: a local,
// a watched expression, an inspected item, a tool-tip expression or a return
// value, with flags for what still has to be fetched from the engine.
class WatchData
{
    Q_DECLARE_TR_FUNCTIONS(Debugger::Internal::WatchData)

public:
    enum State {
        Complete = 0,
        NeedsChildCount = 1,
        NeedsValue = 2,
        NeedsChildren = 8,
        InitialState = NeedsChildCount | NeedsValue | NeedsChildren
    };

    bool isAncestorIName(const QByteArray &childIName) const;
    bool isVirtualTablePointer() const;
    QByteArray addressAsHex() const;

    void assignType(const QByteArray &typeName, bool guessChildren = true);
    void assignValue(const QString &text);
    void assignAddress(quint64 address);
    // Reads "value" and "valueencoded" of an engine record.
    void takeValueFrom(const GdbMi &record);

    QString toolTipHtml() const;

    static QString shadowedDisplayName(const QString &name, int seen);

    qint64 id = 0;
    qint32 state = InitialState;
    QByteArray iname;
    QByteArray exp;
    QString name;
    QString value;
    QByteArray editvalue;
    qint32 editformat = 0;
    qint32 editencoding = 0;
    QByteArray type;
    QString displayType;
    quint64 address = 0;
    quint64 origaddr = 0;
    qint32 size = 0;
    qint32 bitpos = 0;
    qint32 bitsize = 0;
    qint32 elided = 0;
    bool hasChildren = false;
    bool valueEnabled = true;
    bool valueEditable = true;
    bool stale = false;
};

// Guesses from a type name alone whether a value of it has children.
enum class ChildKind { HasNone, HasChildren, MayHaveSome };

bool isPointerTypeName(const QByteArray &type);
bool isCharPointerTypeName(const QByteArray &type);
bool isFloatingTypeName(const QByteArray &type);
bool isIntegralTypeName(const QByteArray &type);
bool isNumericTypeName(const QByteArray &type);
ChildKind guessChildKind(const QByteArray &type);

using ItemHandler = std::function<void(const WatchData &)>;
using ChildHandler = std::function<void(const WatchData &, const GdbMi &)>;
using ArrayDecoder = std::function<void(const WatchData &, const QByteArray &, int)>;

// Reads one engine item record into a copy of `data0` and hands it to
// `itemHandler`; each child goes to `childHandler` pre-filled from the child
// template, an "arraydata" blob to `arrayDecoder` instead.
void parseItemRecord(const WatchData &data0, const GdbMi &item, const ItemHandler &itemHandler,
                     const ChildHandler &childHandler, const ArrayDecoder &arrayDecoder);

// One record per element of a hex-encoded array of plain numbers, built
// from `tmplate` (iname ending in ".", address of element 0, element type).
void decodeArrayData(const std::function<void(const WatchData &)> &itemHandler,
                     const WatchData &tmplate, const QByteArray &rawData, int encoding);

// The elements of already decoded bytes as doubles; an unknown encoding
// leaves `out` as it is. The encoding is an int: engines send any number,
// and one outside DebuggerEncoding must not become an enum value.
void readNumericVector(QVector<double> *out, const QByteArray &rawData, int encoding);

} // namespace Debugger::Internal

Q_DECLARE_METATYPE(Debugger::Internal::WatchData)
