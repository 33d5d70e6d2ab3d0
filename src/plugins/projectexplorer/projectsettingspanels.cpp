/*
 * Registers the editor, code style and dependencies panels of the project settings. Registration
 * creates no widgets: a factory stores a function that builds the page once it is called with a
 * project.
 */
#include "projectsettingspanels.h"

#include "codestylesettingspropertiespage.h"
#include "dependenciespanel.h"
#include "editorsettingspropertiespage.h"
#include "panelfactory.h"
#include "panelswidget.h"

#include <QCoreApplication>

namespace ProjectExplorer {
namespace Internal {

PanelsWidget *createPanelPage(const QString &displayName, const QString &iconPath,
                              QWidget *widget)
{
    auto page = new PanelsWidget;
    page->addPanel(new PanelEntry(displayName, QIcon(iconPath), widget));
    // Focus given to the page goes on to the widget inside it, where the user can type.
    page->setFocusProxy(widget);
    return page;
}

static void registerPanel(int priority, const QString &displayName, const QString &iconPath,
                          const PanelFactory::WidgetFunction &createWidget)
{
    auto factory = new PanelFactory;
    factory->setPriority(priority);
    factory->setDisplayName(displayName);
    // Captures by value, because the function runs long after registerPanel has returned and
    // references to its parameters would dangle.
    factory->setWidgetFunction([displayName, iconPath, createWidget](Project *project) {
        return createPanelPage(displayName, iconPath, createWidget(project));
    });
    PanelFactory::registerFactory(factory);
}

void registerProjectSettingsPanels()
{
    // The priorities 30, 40 and 50 leave gaps, so another panel can be placed between two of these
    // without renumbering them.
    registerPanel(30, QCoreApplication::translate("EditorSettingsPanelFactory", "Editor"),
                  QLatin1String(":/projectexplorer/images/EditorSettings.png"),
                  [](Project *project) { return new EditorSettingsWidget(project); });
    registerPanel(40, QCoreApplication::translate("CodeStyleSettingsPanelFactory", "Code Style"),
                  QLatin1String(":/projectexplorer/images/CodeStyleSettings.png"),
                  [](Project *project) { return new CodeStyleSettingsWidget(project); });
    registerPanel(50, QCoreApplication::translate("DependenciesPanelFactory", "Dependencies"),
                  QLatin1String(":/projectexplorer/images/ProjectDependencies.png"),
                  [](Project *project) { return new DependenciesWidget(project); });
}

} // namespace Internal
} // namespace ProjectExplorer
