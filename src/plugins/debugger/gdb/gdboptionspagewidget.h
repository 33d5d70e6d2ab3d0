#pragma once

#include <utils/savedaction.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The controls of the "GDB" page, each bound to its debugger setting.
class GdbOptionsPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GdbOptionsPageWidget(QWidget *parent = nullptr);
    ~GdbOptionsPageWidget() override;

    void apply(QSettings *settings);
    void finish();

private:
    Utils::SavedActionSet m_group;
};

} // namespace Debugger::Internal
