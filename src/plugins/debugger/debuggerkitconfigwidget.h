/*
 * Declares the kit settings row that joins a combo box of debuggers with a button opening the
 * debugger options.
 */
#pragma once

#include <projectexplorer/kitconfigwidget.h>

#include <QVariant>

QT_BEGIN_NAMESPACE
class QComboBox;
class QPushButton;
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
    QWidget *buttonWidget() const override;

private:
    void manageDebuggers();
    void currentDebuggerChanged(int index);
    void selectDebugger(const QVariant &id);

    // True while refresh() rebuilds the list, so that currentDebuggerChanged() leaves the kit
    // alone.
    bool m_ignoreChanges = false;
    // Both widgets are created in the constructor and deleted in the destructor.
    QComboBox *m_comboBox;
    QPushButton *m_manageButton;
};

} // namespace Debugger::Internal
