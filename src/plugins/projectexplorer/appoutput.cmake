target_sources(ProjectExplorerPlugin PRIVATE
  appoutputpane.cpp appoutputpane.h
  sessiondialog.cpp sessiondialog.h
  waitforstopdialog.cpp waitforstopdialog.h
)
