#pragma once

#include "itaskhandler.h"

namespace ProjectExplorer {
namespace Internal {

// Copies the issue as "file:line: type: description"; its action is the
// application's Copy command while the issues list has the focus.
class CopyTaskHandler : public ITaskHandler
{
    Q_OBJECT

public:
    bool canHandle(const Task &task) const override;
    void handle(const Task &task) override;
    Core::Id actionId() const override;
    QAction *createAction(QObject *parent) const override;
};

} // namespace Internal
} // namespace ProjectExplorer
