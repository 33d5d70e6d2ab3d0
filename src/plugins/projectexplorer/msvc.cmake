target_sources(ProjectExplorerPlugin PRIVATE
  abstractmsvctoolchain.cpp abstractmsvctoolchain.h
  msvctoolchain.cpp msvctoolchain.h
  msvctoolchainconfigwidget.cpp msvctoolchainconfigwidget.h
  windowsregistry.cpp windowsregistry.h
)
if(WIN32)
  target_sources(ProjectExplorerPlugin PRIVATE windowsregistry_win.cpp)
else()
  target_sources(ProjectExplorerPlugin PRIVATE windowsregistry_unix.cpp)
endif()
