target_sources(ProjectExplorerPlugin PRIVATE
  targetselector.cpp targetselector.h
  targetsettingspanel.cpp targetsettingspanel.h
  targetsettingswidget.cpp targetsettingswidget.h
)
