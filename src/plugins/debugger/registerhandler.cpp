#include "registerhandler.h"

#include <QBrush>
#include <QColor>

namespace Debugger::Internal {

RegisterHandler::RegisterHandler()
{
    setObjectName(QLatin1String("RegisterModel"));
}

void RegisterHandler::updateRegister(const Register &reg)
{
    for (int row = 0; row < m_registers.size(); ++row) {
        Register &old = m_registers[row];
        if (old.name == reg.name) {
            const QString previous = old.value;
            old = reg;
            old.previousValue = previous;
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            return;
        }
    }
    beginInsertRows(QModelIndex(), m_registers.size(), m_registers.size());
    Register added = reg;
    added.previousValue = reg.value;
    m_registers.append(added);
    endInsertRows();
}

void RegisterHandler::removeAll()
{
    beginResetModel();
    m_registers.clear();
    endResetModel();
}

bool RegisterHandler::hasChanged(const QString &name) const
{
    for (const Register &reg : m_registers) {
        if (reg.name == name)
            return reg.value != reg.previousValue;
    }
    return false;
}

int RegisterHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_registers.size();
}

int RegisterHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RegisterHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_registers.size())
        return QVariant();
    const Register &reg = m_registers.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == NameColumn ? reg.name : reg.value;
    if (role == Qt::ToolTipRole)
        return reg.description;
    if (role == Qt::ForegroundRole && index.column() == ValueColumn && reg.value != reg.previousValue)
        return QBrush(QColor(Qt::red));
    return QVariant();
}

QVariant RegisterHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == NameColumn ? tr("Name") : tr("Value");
}

} // namespace Debugger::Internal
