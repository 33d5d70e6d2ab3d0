#pragma once

#include "watchitem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Debugger::Internal {

class DebuggerCommand;
class DebuggerEngine;
class GdbMi;
class WatchModel;

// The top-level items, each shown by its own view.
enum WatchType
{
    LocalsType,
    InspectType,
    WatchersType,
    ReturnType,
    TooltipType
};

// The engine-facing side of the locals and expressions: update cycles, fetch
// arguments, watchers and display formats. Watchers and formats are shared
// by every handler and kept with the session.
class WatchHandler : public QObject
{
    Q_OBJECT

public:
    explicit WatchHandler(DebuggerEngine *engine = nullptr);
    ~WatchHandler() override;

    WatchModel *model() const { return m_model; }
    DebuggerEngine *engine() const { return m_engine; }

    // The update cycle: snapshotValues, beginUpdate, insertWatchItem for
    // each item of the reply, endUpdate. The `kept` items, not asked for,
    // stay as they are.
    void beginUpdate(const QList<QByteArray> &inames = {}, const QList<QByteArray> &kept = {});
    void insertWatchItem(WatchItem *item);
    void endUpdate();
    void snapshotValues();
    void clearModel(bool includeInspector);
    void resetAfterSession();
    void markContentsInvalid();

    WatchItem *findByIName(const QByteArray &iname) const;
    WatchItem *findLocal(const QString &name) const;
    QSet<QByteArray> expandedInameSet() const;
    QString contentsAsText() const;

    // Arguments of the engines' variable fetches.
    void appendFormatArguments(DebuggerCommand *cmd) const;
    // With `callsLeftOut`, evaluators and tooltips whose expression calls a
    // function are not sent; their inames go there.
    void appendWatcherArguments(DebuggerCommand *cmd,
                                QList<QByteArray> *callsLeftOut = nullptr) const;
    // Whether evaluating the expression runs a function of the program:
    // a name, or a closing bracket, before "(", except casts and sizeof.
    static bool callsFunction(const QByteArray &expression);
    static QByteArray typeFormatArgument();
    static QByteArray itemFormatArgument();
    void registerDumpers(const GdbMi &list);
    void registerTypeFormats(const QByteArray &type, const DisplayFormats &formats);

    void addWatcher(const QString &expression, const QString &name = QString());
    void addWatcherForVariable(const QString &name);
    void renameWatcher(WatchItem *item, const QByteArray &newExpression);
    void removeItem(const QByteArray &iname);
    static QStringList watcherExpressions();
    static QByteArray watcherIName(const QByteArray &expression);
    static QHash<QByteArray, int> currentWatchers();

    void loadSessionState();
    void saveSessionState();

    void setEscapeBase(int base);
    static int escapeBase();

    static QByteArray rootIName(WatchType type);

public slots:
    void clearWatches();

private:
    void updateWatchersWindow() const;
    void showWatcherItem(WatchItem *item);

    DebuggerEngine *m_engine = nullptr;
    WatchModel *m_model = nullptr;
};

// Module-wide helpers of the session values "Watchers", "DefaultFormats"
// and "IndividualFormats".
void saveWatcherList();
void loadFormatTables();

} // namespace Debugger::Internal
