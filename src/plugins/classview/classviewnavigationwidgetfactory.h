#pragma once

#include <core/inavigationwidgetfactory.h>

namespace ClassView::Internal {

// The side bar's "Class View"; each pane keeps its flat mode under its
// position in the user settings.
class NavigationWidgetFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    NavigationWidgetFactory();

    Core::NavigationView createWidget() override;
    void saveSettings(int position, QWidget *widget) override;
    void restoreSettings(int position, QWidget *widget) override;
};

} // namespace ClassView::Internal
