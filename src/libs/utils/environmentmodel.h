#pragma once

#include "utils_global.h"

#include <QAbstractTableModel>
#include <QScopedPointer>

namespace Utils {

class Environment;
class EnvironmentItem;

namespace Internal { class EnvironmentModelPrivate; }

// A base environment and the user's changes to it, shown as the resulting
// environment; every edit becomes an edit of the change list.
class ORBELIN_UTILS_EXPORT EnvironmentModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EnvironmentModel(QObject *parent = nullptr);
    ~EnvironmentModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QModelIndex addVariable();
    QModelIndex addVariable(const EnvironmentItem &item);
    void resetVariable(const QString &name);
    void unsetVariable(const QString &name);
    bool isUnset(const QString &name) const;
    bool hasChange(const QString &name) const;
    bool isInBaseEnvironment(const QString &name) const;
    QString variableName(const QModelIndex &index) const;
    QModelIndex indexOfVariable(const QString &name) const;

    void setBaseEnvironment(const Environment &env);
    QList<EnvironmentItem> userChanges() const;
    void setUserChanges(const QList<EnvironmentItem> &list);

signals:
    void userChangesChanged();
    // Hint for the view where to put the focus, after a rename.
    void focusIndex(const QModelIndex &index);

private:
    QScopedPointer<Internal::EnvironmentModelPrivate> d;
};

} // namespace Utils
