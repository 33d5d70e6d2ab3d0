#include "projectsettingspanels.h"

#include "codestylesettingspropertiespage.h"
#include "dependenciespanel.h"
#include "editorsettingspropertiespage.h"
#include "panelfactory.h"

#include <QCoreApplication>

namespace ProjectExplorer {
namespace Internal {

static void registerPanel(int priority, const QString &displayName,
                          const PanelFactory::WidgetFunction &createWidget)
{
    auto factory = new PanelFactory;
    factory->setPriority(priority);
    factory->setDisplayName(displayName);
    factory->setWidgetFunction(createWidget);
    PanelFactory::registerFactory(factory);
}

void registerProjectSettingsPanels()
{
    registerPanel(30, QCoreApplication::translate("EditorSettingsPanelFactory", "Editor"),
                  [](Project *project) { return new EditorSettingsWidget(project); });
    registerPanel(40, QCoreApplication::translate("CodeStyleSettingsPanelFactory", "Code Style"),
                  [](Project *project) { return new CodeStyleSettingsWidget(project); });
    registerPanel(50, QCoreApplication::translate("DependenciesPanelFactory", "Dependencies"),
                  [](Project *project) { return new DependenciesWidget(project); });
}

} // namespace Internal
} // namespace ProjectExplorer
