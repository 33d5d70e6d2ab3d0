#pragma once

#include <projectexplorer/runconfiguration.h>

#include <QLabel>

// A run configuration of the target that only has a name and an id; no
// meta-object of its own, so the header needs no moc.
namespace TestLib {

class FakeRunConfiguration : public ProjectExplorer::RunConfiguration
{
public:
    FakeRunConfiguration(ProjectExplorer::Target *target, const QString &name,
                         Core::Id id = Core::Id("Test.RunConfiguration"))
        : RunConfiguration(target, id)
    {
        setDefaultDisplayName(name);
    }

    // Its settings are a label "settings of <name>", named so that a test
    // finds which configuration a panel shows.
    QWidget *createConfigurationWidget() override
    {
        auto label = new QLabel(QLatin1String("settings of ") + displayName());
        label->setObjectName(QLatin1String("runConfigurationWidget"));
        return label;
    }
};

} // namespace TestLib
