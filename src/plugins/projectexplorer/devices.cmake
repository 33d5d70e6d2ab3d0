target_sources(ProjectExplorerPlugin PRIVATE
    devicesupport/devicefactoryselectiondialog.cpp devicesupport/devicefactoryselectiondialog.h
    devicesupport/devicesettingspage.cpp devicesupport/devicesettingspage.h
    devicesupport/devicesettingswidget.cpp devicesupport/devicesettingswidget.h
    devicesupport/devicetestdialog.cpp devicesupport/devicetestdialog.h
    devicesupport/idevicewidget.h
)
