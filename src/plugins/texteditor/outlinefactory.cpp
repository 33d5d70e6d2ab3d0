/*
 * Describes the outline view to the side bar and makes a new OutlineWidgetStack for each pane. The
 * stacks read the language factories back through widgetFactories, and the side bar's position
 * number keeps the saved settings of the panes apart.
 */
#include "outlinefactory.h"

#include "outlinewidgetstack.h"

#include <utils/orbassert.h>

namespace TextEditor::Internal {

OutlineFactory::OutlineFactory()
{
    setDisplayName(tr("Outline"));
    setId("Outline");
    setPriority(600);
}

QList<IOutlineWidgetFactory *> OutlineFactory::widgetFactories() const
{
    return m_widgetFactories;
}

// Existing panes are not told: they read the new list when the current editor next changes.
void OutlineFactory::setWidgetFactories(const QList<IOutlineWidgetFactory *> &factories)
{
    m_widgetFactories = factories;
}

Core::NavigationView OutlineFactory::createWidget()
{
    auto stack = new OutlineWidgetStack(this);
    Core::NavigationView view;
    view.widget = stack;
    view.toolButtons = stack->toolButtons();
    return view;
}

void OutlineFactory::saveSettings(int position, QWidget *widget)
{
    auto stack = qobject_cast<OutlineWidgetStack *>(widget);
    ORB_ASSERT(stack, return);
    stack->saveSettings(position);
}

void OutlineFactory::restoreSettings(int position, QWidget *widget)
{
    auto stack = qobject_cast<OutlineWidgetStack *>(widget);
    ORB_ASSERT(stack, return);
    stack->restoreSettings(position);
}

} // namespace TextEditor::Internal
