#pragma once

#include "watchitem.h"

#include <utils/treemodel.h>

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace Debugger::Internal {

class DebuggerEngine;
class SeparatedView;
class WatchHandler;

// The item roles of the watch model.
enum WatchItemRole
{
    ItemINameRole = 37,
    ItemEditKindRole,
    ItemIntegerBaseRole,
    ItemNameRole,
    ItemExpressionRole,
    ItemRawExpressionRole,
    ItemExpandedRole,
    ItemRawTypeRole,
    ItemTypeRole,
    ItemFormatListRole,
    ItemTypeFormatRole,
    ItemIndividualFormatRole,
    ItemAddressRole,
    ItemSizeRole,
    ItemRawValueRole,
    ItemPointerAddressRole,
    ItemWatchpointAtAddressRole,
    ItemWatchpointAtPointeeRole
};

// Display formats are shared by every engine's model: by formatKey of a type
// and by iname. The watch handler loads and saves them with the session.
QHash<QByteArray, int> &typeFormatTable();
QHash<QByteArray, int> &itemFormatTable();
// 0 (unchanged), -1 (C escapes, the initial value), 8 or 16.
int &escapeBaseSetting();

// Writes the two format tables to the session; kept with the watch handler.
void saveFormatTables();

QString formatName(int format);
QByteArray formatKey(const QByteArray &type);
QString formatInteger(quint64 value, int format, int size, bool isSigned);
QString formatCharacter(int code, int format, bool isSigned);
QString escapeUnprintable(const QString &text);
QString shortenValue(QString text);
QString cachedSimplifiedType(const QByteArray &type);
quint64 pointerFromValue(QString text);

class WatchModelBase : public Utils::TreeModel
{
    Q_OBJECT

public:
    using Utils::TreeModel::TreeModel;

signals:
    void currentIndexRequested(const QModelIndex &index);
    void itemIsExpanded(const QModelIndex &index);
    void inameIsExpanded(const QByteArray &iname);
    void columnAdjustmentRequested();
    void updateStarted();
    void updateFinished();
};

// The locals, inspector, expressions, return value and tool-tip tree of one
// engine, owned by the engine's watch handler.
class WatchModel : public WatchModelBase
{
    Q_OBJECT

public:
    WatchModel(WatchHandler *handler, DebuggerEngine *engine);
    ~WatchModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void insertWatchItem(WatchItem *item);
    WatchItem *findByIName(const QByteArray &iname) const;
    WatchItem *root() const;

    void assignTypeFormat(const QByteArray &type, int format);
    void assignItemFormat(const QByteArray &iname, int format);
    void reannounceExpansion();

    QString stripNamespaces(QString text) const;
    // Opens, updates or closes the item's tab in the separate window.
    void showEditValue(const WatchItem *item);

    WatchHandler *owner() const { return m_handler; }
    DebuggerEngine *engine() const { return m_engine; }
    SeparatedView *separateWindow() const;

    // The colour of an item's column: normal, not valid or changed.
    QColor foregroundColor(const WatchItem *item, int column) const;
    int editKind(const WatchItem *item) const;
    QVariant editVariant(const WatchItem *item) const;

    WatchHandler *m_handler = nullptr;
    DebuggerEngine *m_engine = nullptr;
    bool m_valuesValid = true;

    WatchItem *m_localsItem = nullptr;
    WatchItem *m_inspectorItem = nullptr;
    WatchItem *m_watchersItem = nullptr;
    WatchItem *m_returnItem = nullptr;
    WatchItem *m_tooltipItem = nullptr;

    mutable QPointer<SeparatedView> m_separatedView;
    QSet<QByteArray> m_expandedSet;
    QTimer m_updateDelayTimer;
    QHash<QString, DisplayFormats> m_dumperFormats;
    QHash<QByteArray, QString> m_previousValues;
};

} // namespace Debugger::Internal
