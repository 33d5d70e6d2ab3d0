#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Debugger::Internal {

class GdbOptionsPageWidget2;

// The "GDB Extended" page: the options to be used with care.
class GdbOptionsPage2 : public Core::IOptionsPage
{
    Q_OBJECT

public:
    GdbOptionsPage2();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<GdbOptionsPageWidget2> m_widget;
};

} // namespace Debugger::Internal
