#pragma once

#include "itaskhandler.h"

namespace ProjectExplorer {
namespace Internal {

// Annotates the file at its line through the version control that
// manages the file's folder.
class VcsAnnotateTaskHandler : public ITaskHandler
{
    Q_OBJECT

public:
    bool canHandle(const Task &task) const override;
    void handle(const Task &task) override;
    QAction *createAction(QObject *parent) const override;
};

} // namespace Internal
} // namespace ProjectExplorer
