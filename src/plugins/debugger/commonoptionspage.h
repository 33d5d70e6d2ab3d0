#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Debugger::Internal {

class CommonOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    CommonOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace Debugger::Internal
