#pragma once

#include "itaskhandler.h"

namespace ProjectExplorer {
namespace Internal {

// Drops the selected issue through the hub, which also takes its mark away.
class RemoveTaskHandler : public ITaskHandler
{
    Q_OBJECT

public:
    bool canHandle(const Task &task) const override;
    void handle(const Task &task) override;
    QAction *createAction(QObject *parent) const override;
};

} // namespace Internal
} // namespace ProjectExplorer
