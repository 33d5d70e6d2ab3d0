#include "debuggerpluginprivate.h"

#include "debuggeractions.h"
#include "debuggermainwindow.h"
#include "debuggerservices.h"
#include "logwindow.h"
#include "moduleshandler.h"

#include <texteditor/fontsettings.h>
#include <utils/basetreeview.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QTreeWidget>

namespace Debugger::Internal {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::DebuggerPluginPrivate", text);
}

QTreeWidget *createModuleTable(const QString &objectName, const QStringList &headers,
                               const QString &title)
{
    auto view = new QTreeWidget;
    view->setUniformRowHeights(true);
    view->setColumnCount(int(headers.size()));
    view->setRootIsDecorated(false);
    view->setAlternatingRowColors(true);
    view->setSortingEnabled(true);
    view->setObjectName(objectName);
    view->setHeaderLabels(headers);
    view->setWindowTitle(title);
    return view;
}

// The dock, not the caller, owns the view; it stays until the user closes it.
void showInDock(QTreeWidget *view)
{
    DebuggerMainWindow *window = mainWindow();
    if (!window) {
        delete view;
        return;
    }
    QDockWidget *dock = window->addDebuggerDock(CppLanguage, view);
    if (!dock) {
        delete view;
        return;
    }
    dock->setWindowTitle(view->windowTitle());
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    // Asked for by the user: shown whatever the active languages are.
    dock->show();
}

void addRow(QTreeWidget *view, const QStringList &columns)
{
    auto item = new QTreeWidgetItem(view);
    for (int column = 0; column < columns.size(); ++column)
        item->setData(column, Qt::DisplayRole, columns.at(column));
}

} // namespace

void showModuleSections(const QString &moduleName, const QVector<ModuleSection> &sections)
{
    QTreeWidget *view = createModuleTable(
        QLatin1String("Sections.") + moduleName,
        {tr("Name"), tr("From"), tr("To"), tr("Address"), tr("Flags")},
        tr("Sections in \"%1\"").arg(moduleName));
    for (const ModuleSection &section : sections)
        addRow(view, {section.name, section.from, section.to, section.address, section.flags});
    showInDock(view);
}

void showModuleSymbols(const QString &moduleName, const QVector<ModuleSymbol> &symbols)
{
    QTreeWidget *view = createModuleTable(
        QLatin1String("Symbols.") + moduleName,
        {tr("Symbol"), tr("Address"), tr("Code"), tr("Section"), tr("Name")},
        tr("Symbols in \"%1\"").arg(moduleName));
    for (const ModuleSymbol &symbol : symbols)
        addRow(view, {symbol.name, symbol.address, symbol.state, symbol.section, symbol.demangled});
    showInDock(view);
}

void DebuggerPluginPrivate::fontSettingsChanged(const TextEditor::FontSettings &settings)
{
    if (!boolSetting(FontSizeFollowsEditor))
        return;
    // In floating point: sizes and zooms come from the settings file.
    const qreal size = qreal(settings.fontSize()) * settings.fontZoom() / 100.0;
    if (size <= 0)
        return;
    const QList<QWidget *> views = {m_breakView, m_logWindow, m_localsView, m_modulesView,
                                    m_registerView, m_returnView, m_sourceFilesView,
                                    m_stackView, m_threadsView, m_watchersView, m_inspectorView};
    // Before the Debug mode window is built there are no views yet.
    for (QWidget *view : views) {
        if (!view)
            continue;
        QFont font = view->font();
        font.setPointSizeF(size);
        view->setFont(font);
    }
}

} // namespace Debugger::Internal
