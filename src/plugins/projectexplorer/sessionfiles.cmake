target_sources(ProjectExplorerPlugin PRIVATE
  codestylesettingspropertiespage.cpp codestylesettingspropertiespage.h
  dependenciespanel.cpp dependenciespanel.h
  editorconfiguration.cpp editorconfiguration.h
  editorsettingspropertiespage.cpp editorsettingspropertiespage.h
  openprojects.cpp
  projectsettingspanels.cpp projectsettingspanels.h
  sessionfiles.cpp
)
