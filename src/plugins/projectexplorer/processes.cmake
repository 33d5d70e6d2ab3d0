target_sources(ProjectExplorerPlugin PRIVATE
    devicesupport/desktopdeviceprocess.cpp devicesupport/desktopdeviceprocess.h
    devicesupport/desktopprocesssignaloperation.cpp devicesupport/desktopprocesssignaloperation.h
    devicesupport/deviceprocess.cpp devicesupport/deviceprocess.h
    devicesupport/deviceprocessesdialog.cpp devicesupport/deviceprocessesdialog.h
    devicesupport/deviceprocesslist.cpp devicesupport/deviceprocesslist.h
    devicesupport/deviceusedportsgatherer.cpp devicesupport/deviceusedportsgatherer.h
    devicesupport/localprocesslist.cpp devicesupport/localprocesslist.h
    projectexplorersettingspage.cpp projectexplorersettingspage.h
)
