target_sources(ProjectExplorerPlugin PRIVATE
  itaskhandler.h
  taskhub.cpp taskhub.h
  taskmodel.cpp taskmodel.h
  taskwindow.cpp taskwindow.h
)
