target_sources(ProjectExplorerPlugin PRIVATE
  buildmanagersetup.cpp buildmanagersetup.h
  buildprogress.cpp buildprogress.h
  compileoutputwindow.cpp compileoutputwindow.h
  configtaskhandler.cpp configtaskhandler.h
  copytaskhandler.cpp copytaskhandler.h
  projectexplorersettings.cpp projectexplorersettings.h
  removetaskhandler.cpp removetaskhandler.h
  showineditortaskhandler.cpp showineditortaskhandler.h
  showoutputtaskhandler.cpp showoutputtaskhandler.h
  vcsannotatetaskhandler.cpp vcsannotatetaskhandler.h
)
