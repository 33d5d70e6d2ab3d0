#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Debugger::Internal {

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
};

} // namespace Debugger::Internal
