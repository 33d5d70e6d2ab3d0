target_sources(ProjectExplorerPlugin PRIVATE
  buildcommands.cpp buildcommands.h
  runcommands.cpp runcommands.h
)
