#pragma once

#include "itaskhandler.h"

namespace ProjectExplorer {
namespace Internal {

class CompileOutputWindow;

// Leads from an issue to the compile output lines that produced it.
class ShowOutputTaskHandler : public ITaskHandler
{
    Q_OBJECT

public:
    explicit ShowOutputTaskHandler(CompileOutputWindow *window);

    bool canHandle(const Task &task) const override;
    void handle(const Task &task) override;
    QAction *createAction(QObject *parent) const override;

private:
    CompileOutputWindow *const m_window;
};

} // namespace Internal
} // namespace ProjectExplorer
