target_sources(ProjectExplorerPlugin PRIVATE
  doubletabwidget.cpp doubletabwidget.h
  environmentitemswidget.cpp environmentitemswidget.h
  panelswidget.cpp panelswidget.h
  projectwelcomepage.cpp projectwelcomepage.h
)
