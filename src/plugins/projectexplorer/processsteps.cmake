target_sources(ProjectExplorerPlugin PRIVATE
  abstractprocessstep.cpp abstractprocessstep.h
  buildconfigurationmodel.cpp buildconfigurationmodel.h
  buildenvironmentwidget.cpp buildenvironmentwidget.h
  buildsettingspropertiespage.cpp buildsettingspropertiespage.h
  buildstepspage.cpp buildstepspage.h
  deployconfigurationmodel.cpp deployconfigurationmodel.h
  environmentwidget.cpp environmentwidget.h
  processparameters.cpp processparameters.h
  processstep.cpp processstep.h
)
