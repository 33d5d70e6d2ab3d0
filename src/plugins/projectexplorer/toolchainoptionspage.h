#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace ProjectExplorer {
namespace Internal {

class ToolChainOptionsWidget;

// The "Compilers" page of the settings dialog; nothing reaches the tool chain
// manager before apply().
class ToolChainOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    ToolChainOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<ToolChainOptionsWidget> m_widget;
};

} // namespace Internal
} // namespace ProjectExplorer
