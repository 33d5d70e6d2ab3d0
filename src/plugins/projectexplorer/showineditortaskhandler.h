#pragma once

#include "itaskhandler.h"

namespace ProjectExplorer {
namespace Internal {

// The default action on an issue: open its file at the line.
class ShowInEditorTaskHandler : public ITaskHandler
{
    Q_OBJECT

public:
    bool isDefaultHandler() const override { return true; }
    bool canHandle(const Task &task) const override;
    void handle(const Task &task) override;
    QAction *createAction(QObject *parent) const override;
};

// Whether the task names a readable plain file; the handlers that open the
// file ask this first.
bool taskFileIsReadable(const Task &task);

} // namespace Internal
} // namespace ProjectExplorer
