#pragma once

#include <core/dialogs/ioptionspage.h>
#include <utils/savedaction.h>

#include <QPointer>

namespace Debugger::Internal {

// The Locals and Expressions page of the debugger settings.
class LocalsAndExpressionsOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    LocalsAndExpressionsOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<QWidget> m_widget;
    Utils::SavedActionSet m_group;
};

} // namespace Debugger::Internal
