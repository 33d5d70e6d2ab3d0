target_sources(ProjectExplorerPlugin PRIVATE
  buildstep.cpp buildstep.h
  buildsteplist.cpp buildsteplist.h
  namedwidget.cpp namedwidget.h
)
