target_sources(ProjectExplorerPlugin PRIVATE
  projectsmode.cpp projectsmode.h
  projectwindow.cpp projectwindow.h
)
