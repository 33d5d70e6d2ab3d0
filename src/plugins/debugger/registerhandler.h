#pragma once

#include <QAbstractTableModel>
#include <QList>

namespace Debugger::Internal {

struct Register
{
    QString name;
    QString value;
    QString previousValue;
    QString description;
    int size = 0;
};

using Registers = QList<Register>;

// The debugged program's registers, as the registers view's model.
class RegisterHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, ValueColumn, ColumnCount };

    RegisterHandler();

    QAbstractItemModel *model() { return this; }

    // Replaces the register with the same name (remembering its old value),
    // else appends it.
    void updateRegister(const Register &reg);
    void removeAll();
    Registers registers() const { return m_registers; }
    // Whether a register's value differs from the one before its update.
    bool hasChanged(const QString &name) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Registers m_registers;
};

} // namespace Debugger::Internal
