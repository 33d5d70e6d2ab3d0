/*
 * Builds Class View panes for the side bar and carries their flat mode through the settings.
 * createWidget asks for the tool buttons at once, which makes the button that saveSettings and
 * restoreSettings depend on.
 */
#include "classviewnavigationwidgetfactory.h"

#include "classviewnavigationwidget.h"

#include <core/icore.h>
#include <utils/orbassert.h>

#include <QSettings>

namespace ClassView::Internal {

namespace {

// Position 2 gives "ClassView/Treewidget.2/FlatMode".
QString flatModeKey(int position)
{
    return QString::fromLatin1("ClassView/Treewidget.%1/FlatMode").arg(position);
}

} // namespace

NavigationWidgetFactory::NavigationWidgetFactory()
{
    setDisplayName(tr("Class View"));
    setPriority(500);
    setId("Class View");
}

Core::NavigationView NavigationWidgetFactory::createWidget()
{
    auto widget = new NavigationWidget;
    Core::NavigationView view;
    view.widget = widget;
    view.toolButtons = widget->toolButtons();
    return view;
}

void NavigationWidgetFactory::saveSettings(int position, QWidget *widget)
{
    auto pw = qobject_cast<NavigationWidget *>(widget);
    ORB_ASSERT(pw, return);
    Core::ICore::settings()->setValue(flatModeKey(position), pw->flatMode());
}

void NavigationWidgetFactory::restoreSettings(int position, QWidget *widget)
{
    auto pw = qobject_cast<NavigationWidget *>(widget);
    ORB_ASSERT(pw, return);
    // With nothing stored, the pane falls back to showing subprojects. A stored true unchecks the
    // button, whose toggled signal passes the mode on to the manager.
    pw->setFlatMode(Core::ICore::settings()->value(flatModeKey(position), false).toBool());
}

} // namespace ClassView::Internal
