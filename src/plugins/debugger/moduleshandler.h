#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVector>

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

// One section of a module, as the debugger printed it.
struct ModuleSection
{
    QString from;
    QString to;
    QString address;
    QString name;
    QString flags;
};

using ModuleSections = QVector<ModuleSection>;

// One symbol of a module, as the debugger printed it.
struct ModuleSymbol
{
    QString address;
    QString state;
    QString name;
    QString section;
    QString demangled;
};

using ModuleSymbols = QVector<ModuleSymbol>;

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
