#pragma once

#include "modalbox.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/ioutputpane.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/taskmodel.h>

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

// What a user does and reads in the whole program started in the test's
// process (testlib/runvortane.h): output panes, commands by their shortcuts,
// a build with Ctrl+B, a project loaded through its file dialog.
namespace TestLib {

inline Core::IOutputPane *outputPane(const QString &name)
{
    for (Core::IOutputPane *p : ExtensionSystem::PluginManager::objectsOfType<Core::IOutputPane>()) {
        if (p->displayName() == name)
            return p;
    }
    return nullptr;
}

// The text a pane shows: its editors' text, or its items' descriptions.
inline QString outputPaneText(const QString &name)
{
    Core::IOutputPane *p = outputPane(name);
    QWidget *widget = p ? p->outputWidget(nullptr) : nullptr;
    if (auto edit = qobject_cast<QPlainTextEdit *>(widget))
        return edit->toPlainText();
    QStringList texts;
    if (widget) {
        for (QPlainTextEdit *edit : widget->findChildren<QPlainTextEdit *>())
            texts << edit->toPlainText();
        QList<QAbstractItemView *> views = widget->findChildren<QAbstractItemView *>();
        if (auto view = qobject_cast<QAbstractItemView *>(widget))
            views.prepend(view);
        for (QAbstractItemView *view : qAsConst(views)) {
            QAbstractItemModel *model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                texts << model->index(row, 0)
                                 .data(ProjectExplorer::Internal::TaskModel::DescriptionRole)
                                 .toString();
            }
        }
    }
    return texts.join('\n');
}

// What pressing `keys` does: the command of that shortcut; false when the
// command has another one or is disabled.
inline bool pressShortcutOf(const char *commandId, const QString &keys)
{
    Core::Command *command = Core::ActionManager::command(commandId);
    if (!command || command->keySequence() != QKeySequence(keys) || !command->action()->isEnabled())
        return false;
    command->action()->trigger();
    return true;
}

// Ctrl+B, and whether the build then finished with success within two minutes.
inline bool buildWithCtrlB()
{
    QSignalSpy finished(ProjectExplorer::BuildManager::instance(),
                        &ProjectExplorer::BuildManager::buildQueueFinished);
    return pressShortcutOf("ProjectExplorer.Build", "Ctrl+B")
           && QTest::qWaitFor([&] { return !finished.isEmpty(); }, 120000)
           && finished.first().first().toBool();
}

// "Load Project...", its file dialog picking `fileName`. The dialog opens
// right after, so the watch may last: a loaded machine can take seconds to
// build a file dialog, and a watch that gave up would leave it open for good.
inline void loadProjectThroughDialog(const QString &fileName)
{
    onNextModalDialog([fileName](QDialog *dialog) {
        if (auto fileDialog = qobject_cast<QFileDialog *>(dialog)) {
            chooseFile(fileDialog, fileName);
            static_cast<QDialog *>(fileDialog)->accept();
        } else {
            dialog->reject();
        }
    }, 120000);
    Core::ActionManager::command("ProjectExplorer.Load")->action()->trigger();
}

} // namespace TestLib
