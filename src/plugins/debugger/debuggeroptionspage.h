#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Debugger::Internal {

// The settings page of the configured debuggers.
class DebuggerOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    DebuggerOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace Debugger::Internal
