#pragma once

#include "watchdata.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QStandardItem;
class QStandardItemModel;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The four kinds of watch items, each shown by its own view.
enum WatchType
{
    LocalsType,
    InspectType,
    WatchersType,
    ReturnType,
    TooltipType
};

// The locals, expressions, return value and inspector data of one engine,
// with the watched expressions and display formats kept in the session.
class WatchHandler
{
public:
    enum Column { NameColumn, ValueColumn, TypeColumn, ColumnCount };
    enum Role { INameRole = Qt::UserRole + 1, ExpressionRole };

    WatchHandler();
    ~WatchHandler();

    QAbstractItemModel *model() const;

    // The session values "DefaultFormats", "IndividualFormats" and "Watchers".
    void readFromSession();
    void writeToSession() const;

    // Adds an expression to the watchers; one already watched keeps its name.
    void watchExpression(const QString &expression, const QString &name = QString());
    void removeWatchExpression(const QString &expression);
    void clearWatches();
    QStringList watchedExpressions() const;
    QString watcherName(const QString &expression) const;

    // Engine data; the iname's first part picks the root.
    void insertData(const WatchData &data);
    void removeAllData(bool includeInspectData = false);
    void cleanup();

    QHash<QString, int> typeFormats() const { return m_typeFormats; }
    QHash<QString, int> individualFormats() const { return m_individualFormats; }
    void setTypeFormat(const QString &type, int format);
    void setIndividualFormat(const QString &iname, int format);

    static QString rootIName(WatchType type);

private:
    QStandardItem *root(WatchType type) const;
    QStandardItem *findItem(const QString &iname) const;
    void rebuildWatchers();

    std::unique_ptr<QStandardItemModel> m_model;
    QStringList m_watchers;                  // expressions in order
    QHash<QString, QString> m_watcherNames;  // expression -> shown name
    QHash<QString, int> m_typeFormats;
    QHash<QString, int> m_individualFormats;
};

} // namespace Debugger::Internal
