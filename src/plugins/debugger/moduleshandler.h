#pragma once

#include <QAbstractTableModel>
#include <QList>

namespace Debugger::Internal {

struct Module
{
    QString moduleName;
    QString modulePath;
    QString hostPath;
    bool symbolsRead = false;
    quint64 startAddress = 0;
    quint64 endAddress = 0;
};

using Modules = QList<Module>;

// The debugged program's loaded modules, as the modules view's model.
class ModulesHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, PathColumn, SymbolsColumn, StartColumn, EndColumn, ColumnCount };

    ModulesHandler();

    QAbstractItemModel *model() { return this; }

    void setModules(const Modules &modules);
    // Replaces the module with the same path, else appends it.
    void updateModule(const Module &module);
    void removeModule(const QString &modulePath);
    void removeAll();
    Modules modules() const { return m_modules; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Modules m_modules;
};

} // namespace Debugger::Internal
