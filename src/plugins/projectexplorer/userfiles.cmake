target_sources(ProjectExplorerPlugin PRIVATE
  formerids.h
  settingsaccessor.cpp settingsaccessor.h
  versionupgrader.h
  version11upgrader.cpp version11upgrader.h
)
