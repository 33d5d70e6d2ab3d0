#pragma once

#include <projectexplorer/kitconfigwidget.h>

QT_BEGIN_NAMESPACE
class QComboBox;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Picks the kit's debugger among the configured ones.
class DebuggerKitConfigWidget : public ProjectExplorer::KitConfigWidget
{
    Q_OBJECT

public:
    DebuggerKitConfigWidget(ProjectExplorer::Kit *workingCopy,
                            const ProjectExplorer::KitInformation *ki);
    ~DebuggerKitConfigWidget() override;

    QString displayName() const override;
    QString toolTip() const override;
    void makeReadOnly() override;
    void refresh() override;
    QWidget *mainWidget() const override;

private:
    void currentDebuggerChanged(int index);
    void fillComboBox();

    QComboBox *m_comboBox;
    bool m_ignoreChange = false;
};

} // namespace Debugger::Internal
