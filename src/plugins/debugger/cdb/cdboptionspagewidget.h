#pragma once

#include <utils/savedaction.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Debugger::Internal {

class CdbBreakEventWidget;

// The controls of the "CDB" page: start-up arguments, console, the events
// CDB breaks on and a few switches, each bound to its debugger setting.
class CdbOptionsPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CdbOptionsPageWidget(QWidget *parent = nullptr);
    ~CdbOptionsPageWidget() override;

    void apply(QSettings *settings);
    void finish();

private:
    Utils::SavedActionSet m_group;
    CdbBreakEventWidget *m_breakEventWidget;
};

} // namespace Debugger::Internal
