#pragma once

#include <utils/savedaction.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The controls of the "GDB Extended" page.
class GdbOptionsPageWidget2 : public QWidget
{
    Q_OBJECT

public:
    explicit GdbOptionsPageWidget2(QWidget *parent = nullptr);
    ~GdbOptionsPageWidget2() override;

    void apply(QSettings *settings);
    void finish();

private:
    Utils::SavedActionSet m_group;
};

} // namespace Debugger::Internal
