target_sources(ProjectExplorerPlugin PRIVATE
  runconfigurationmodel.cpp runconfigurationmodel.h
  runsettingspropertiespage.cpp runsettingspropertiespage.h
)
