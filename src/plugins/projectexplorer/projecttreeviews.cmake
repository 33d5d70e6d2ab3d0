target_sources(ProjectExplorerPlugin PRIVATE
  flatmodel.cpp flatmodel.h
  projecttreesetup.cpp projecttreesetup.h
  projecttreeview.cpp projecttreeview.h
  projecttreewidget.cpp projecttreewidget.h
  projecttreewidgetfactory.cpp projecttreewidgetfactory.h
)
