#pragma once

#include <utils/elfreader.h>
#include <utils/treemodel.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

QT_BEGIN_NAMESPACE
class QSortFilterProxyModel;
QT_END_NAMESPACE

namespace Debugger::Internal {

class DebuggerEngine;

class Module
{
public:
    // Engines may report values beyond these; the rows then show nothing.
    enum SymbolReadState : int { UnknownReadState, ReadFailed, ReadOk };
    // Engine-defined; the model does not show it.
    enum SymbolType : int { UnknownType };

    QString moduleName;
    QString modulePath;
    QString hostPath;
    SymbolReadState symbolsRead = UnknownReadState;
    SymbolType symbolsType = UnknownType;
    quint64 startAddress = 0;
    quint64 endAddress = 0;
    Utils::ElfData elfData;
};

using Modules = QVector<Module>;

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

class ModuleItem : public Utils::TreeItem
{
public:
    QVariant data(int column, int role) const override;

    Module module;
    bool updated = false;
};

// The debugged program's loaded modules by path, with the debug information
// their files carry, behind a sorting proxy.
class ModulesHandler : public QObject
{
    Q_OBJECT

public:
    explicit ModulesHandler(DebuggerEngine *engine = nullptr);
    ~ModulesHandler() override;

    QAbstractItemModel *model() const;

    void updateModule(const Module &module);
    void beginUpdateAll();
    void endUpdateAll();
    void removeAll();
    Modules modules() const;

private:
    DebuggerEngine *m_engine;
    Utils::TreeModel *m_model;
    QSortFilterProxyModel *m_proxyModel;
    // The rows by module path; the tree owns them.
    QHash<QString, ModuleItem *> m_itemByPath;
};

} // namespace Debugger::Internal
