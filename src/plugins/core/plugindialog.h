#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace ExtensionSystem {
class PluginSpec;
class PluginView;
} // namespace ExtensionSystem

namespace Core {
namespace Internal {

// The list of installed plugins, where they are switched on and off.
class PluginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PluginDialog(QWidget *parent);

private:
    void updateButtons();
    void openDetails(ExtensionSystem::PluginSpec *spec);
    void openErrorDetails();
    void closeDialog();

    ExtensionSystem::PluginView *m_view;
    QPushButton *m_detailsButton;
    QPushButton *m_errorDetailsButton;
    QPushButton *m_closeButton;
    QLabel *m_restartRequired;

    // A change of plugin settings takes effect only at the next start.
    static bool m_isRestartRequired;
};

} // namespace Internal
} // namespace Core
