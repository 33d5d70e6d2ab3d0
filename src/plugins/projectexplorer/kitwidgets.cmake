target_sources(ProjectExplorerPlugin PRIVATE
  buildimporter.cpp buildimporter.h
  importwidget.cpp importwidget.h
  ipotentialkit.h
  kitchooser.cpp kitchooser.h
  kitconfigwidget.cpp kitconfigwidget.h
  kitinformationconfigwidget.cpp kitinformationconfigwidget.h
  kitmanagerconfigwidget.cpp kitmanagerconfigwidget.h
  kitmodel.cpp kitmodel.h
  kitoptionspage.cpp kitoptionspage.h
  targetsetuppage.cpp targetsetuppage.h
  targetsetupwidget.cpp targetsetupwidget.h
  unconfiguredprojectpanel.cpp unconfiguredprojectpanel.h
)
