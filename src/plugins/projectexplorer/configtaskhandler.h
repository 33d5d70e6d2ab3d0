#pragma once

#include "itaskhandler.h"
#include "task.h"

namespace ProjectExplorer {
namespace Internal {

// Opens the settings page that fixes issues like its pattern task.
class ConfigTaskHandler : public ITaskHandler
{
    Q_OBJECT

public:
    ConfigTaskHandler(const Task &pattern, Core::Id page);

    bool canHandle(const Task &task) const override;
    void handle(const Task &task) override;
    QAction *createAction(QObject *parent) const override;

private:
    const Task m_pattern;
    const Core::Id m_targetPage;
};

} // namespace Internal
} // namespace ProjectExplorer
