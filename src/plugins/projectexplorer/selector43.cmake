target_sources(ProjectExplorerPlugin PRIVATE
  genericlistwidget.cpp genericlistwidget.h
  kitareawidget.cpp kitareawidget.h
  kitselectorsetup.cpp kitselectorsetup.h
  listwidget.cpp listwidget.h
  miniprojecttargetselector.cpp miniprojecttargetselector.h
  projectlistwidget.cpp projectlistwidget.h
  targetselectordelegate.cpp targetselectordelegate.h
)
