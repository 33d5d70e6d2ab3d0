target_sources(ProjectExplorerPlugin PRIVATE
  corelistener.cpp corelistener.h
  openprojects.h
  recentprojects.cpp recentprojects.h
  sessionrestore.cpp sessionrestore.h
)
