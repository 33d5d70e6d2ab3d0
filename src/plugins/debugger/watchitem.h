#pragma once

#include "watchdata.h"

#include <utils/treemodel.h>

#include <QMetaType>
#include <QVector>

namespace Debugger::Internal {

class GdbMi;
class WatchModel;

// How a value is shown; the numbers travel to the engines and their helper
// scripts, so they are fixed.
enum DisplayFormat : int
{
    FormatAutomatic = 0,
    FormatRawData = 1,
    FormatNormal = 2,
    FormatEnhanced = 3,
    FormatSeparateWindow = 4,
    FormatLatin1String = 5,
    FormatLatin1StringSeparate = 6,
    FormatUtf8String = 7,
    FormatUtf8StringSeparate = 8,
    FormatLocal8BitString = 9,
    FormatUtf16String = 10,
    FormatUcs4String = 11,
    FormatArray10 = 12,
    FormatArray100 = 13,
    FormatArray1000 = 14,
    FormatArray10000 = 15,
    FormatPlotSeparate = 16,
    FormatKeysValuesSideBySide = 17,
    FormatDirectStorage = 18,
    FormatIndirectStorage = 19,
    FormatBoolText = 20,
    FormatBoolNumber = 21,
    FormatDecimalInteger = 22,
    FormatHexInteger = 23,
    FormatBinaryInteger = 24,
    FormatOctalInteger = 25,
    FormatCompactFloat = 26,
    FormatScientificFloat = 27
};

using DisplayFormats = QVector<DisplayFormat>;

// Everything before the last "."; empty for an iname without a dot.
QByteArray parentIName(const QByteArray &iname);

// One row of the locals and expressions tree: a tree node and the value
// record the engine reported for it.
class WatchItem : public Utils::TreeItem, public WatchData
{
public:
    WatchItem();
    explicit WatchItem(const WatchData &data);
    explicit WatchItem(const GdbMi &record);
    ~WatchItem() override;

    // The record's flag; the tree's question stays TreeItem::hasChildren().
    using WatchData::hasChildren;

    // Fills this item and, recursively, its children from an engine record.
    void readRecord(const GdbMi &record);

    WatchItem *findByIName(const QByteArray &iname);
    WatchItem *parentItem() const;
    WatchModel *watchModel() const;

    bool isLocalItem() const;
    bool isWatcherItem() const;
    bool isInspectorItem() const;

    QVariant data(int column, int role) const override;
    Qt::ItemFlags flags(int column) const override;
    bool canFetchMore() const override;
    void fetchMore() override;

    // Value texts of the three columns and the expression role.
    int effectiveFormat() const;
    DisplayFormats offeredFormats() const;
    QString formatValue() const;
    QString nameText() const;
    QString valueText() const;
    QString typeText() const;
    QString expressionText() const;
    // The other end of a pointer: a pointer's target, or for the pointee
    // shown below a pointer (or in its place) where the pointer is kept.
    quint64 pointerAddress() const;
};

} // namespace Debugger::Internal

Q_DECLARE_METATYPE(Debugger::Internal::DisplayFormat)
Q_DECLARE_METATYPE(Debugger::Internal::DisplayFormats)
