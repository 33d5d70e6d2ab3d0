#pragma once

#include "helpwidget.h"

namespace Help::Internal {

// The Help mode's help widget, home of the open pages; stores them for the
// next run when it is destroyed.
class CentralWidget : public HelpWidget
{
    Q_OBJECT

public:
    explicit CentralWidget(const Core::Context &context, QWidget *parent = nullptr);
    ~CentralWidget() override;

    // Only while the central widget exists.
    static CentralWidget *instance();
};

} // namespace Help::Internal
