target_sources(ProjectExplorerPlugin PRIVATE
  allprojectsfilter.cpp allprojectsfilter.h
  allprojectsfind.cpp allprojectsfind.h
  currentprojectfilter.cpp currentprojectfilter.h
  currentprojectfind.cpp currentprojectfind.h
  directoryentries.cpp directoryentries.h
  foldernavigationwidget.cpp foldernavigationwidget.h
  projectsearch.cpp projectsearch.h
  selectablefilesdialog.cpp selectablefilesdialog.h
  selectablefilesmodel.cpp selectablefilesmodel.h
)
