#pragma once

#include <core/inavigationwidgetfactory.h>

namespace ProjectExplorer {
namespace Internal {

// The side bar's "Projects" view; each side bar position keeps its own
// filter and synchronisation switches.
class ProjectTreeWidgetFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    ProjectTreeWidgetFactory();

    Core::NavigationView createWidget() override;
    void saveSettings(int position, QWidget *widget) override;
    void restoreSettings(int position, QWidget *widget) override;
};

} // namespace Internal
} // namespace ProjectExplorer
