target_sources(ProjectExplorerPlugin PRIVATE
  projectfilewizardextension.cpp projectfilewizardextension.h
  projecttreefileoperations.cpp projecttreefileoperations.h
  projectwizardpage.cpp projectwizardpage.h
)
