#include "moduleshandler.h"

namespace Debugger::Internal {

static QString hexAddress(quint64 address)
{
    return address ? QLatin1String("0x") + QString::number(address, 16) : QString();
}

ModulesHandler::ModulesHandler()
{
    setObjectName(QLatin1String("ModulesModel"));
}

void ModulesHandler::setModules(const Modules &modules)
{
    beginResetModel();
    m_modules = modules;
    endResetModel();
}

void ModulesHandler::updateModule(const Module &module)
{
    for (int row = 0; row < m_modules.size(); ++row) {
        if (m_modules.at(row).modulePath == module.modulePath) {
            m_modules[row] = module;
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            return;
        }
    }
    beginInsertRows(QModelIndex(), m_modules.size(), m_modules.size());
    m_modules.append(module);
    endInsertRows();
}

void ModulesHandler::removeModule(const QString &modulePath)
{
    for (int row = 0; row < m_modules.size(); ++row) {
        if (m_modules.at(row).modulePath == modulePath) {
            beginRemoveRows(QModelIndex(), row, row);
            m_modules.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

void ModulesHandler::removeAll()
{
    setModules(Modules());
}

int ModulesHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_modules.size();
}

int ModulesHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ModulesHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_modules.size() || role != Qt::DisplayRole)
        return QVariant();
    const Module &module = m_modules.at(index.row());
    switch (index.column()) {
    case NameColumn: return module.moduleName;
    case PathColumn: return module.modulePath;
    case SymbolsColumn: return module.symbolsRead ? tr("Yes") : tr("No");
    case StartColumn: return hexAddress(module.startAddress);
    case EndColumn: return hexAddress(module.endAddress);
    }
    return QVariant();
}

QVariant ModulesHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn: return tr("Module Name");
    case PathColumn: return tr("Module Path");
    case SymbolsColumn: return tr("Symbols Read");
    case StartColumn: return tr("Start Address");
    case EndColumn: return tr("End Address");
    }
    return QVariant();
}

} // namespace Debugger::Internal
