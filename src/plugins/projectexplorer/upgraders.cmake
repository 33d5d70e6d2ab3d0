target_sources(ProjectExplorerPlugin PRIVATE
  userfileupgraders.cpp userfileupgraders_p.h
  userfileversion8upgrader.cpp
  userfileupgraders12to17.cpp
)
