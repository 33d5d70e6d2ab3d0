#pragma once

#include <projectexplorer/itaskhandler.h>

#include <QHash>

namespace Debugger::Internal {

class GdbEngine;

// Offers gdb's hint for installing missing debug information on the issues
// it raised about it.
class DebugInfoTaskHandler : public ProjectExplorer::ITaskHandler
{
    Q_OBJECT

public:
    explicit DebugInfoTaskHandler(GdbEngine *engine);

    bool canHandle(const ProjectExplorer::Task &task) const override;
    void handle(const ProjectExplorer::Task &task) override;
    QAction *createAction(QObject *parent) const override;

    void addTask(unsigned id, const QString &command);

private:
    GdbEngine *m_engine;
    QHash<unsigned, QString> m_commands;
};

} // namespace Debugger::Internal
