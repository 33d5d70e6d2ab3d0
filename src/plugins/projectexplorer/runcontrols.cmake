target_sources(ProjectExplorerPlugin PRIVATE
  applicationlauncher.cpp applicationlauncher.h
  environmentaspect.cpp environmentaspect.h
  environmentaspectwidget.cpp environmentaspectwidget.h
  localapplicationrunconfiguration.cpp localapplicationrunconfiguration.h
  localapplicationruncontrol.cpp localapplicationruncontrol.h
  localenvironmentaspect.cpp localenvironmentaspect.h
  runconfigurationaspects.cpp runconfigurationaspects.h
  windebuginterface.cpp windebuginterface.h
)
if(WIN32)
  target_sources(ProjectExplorerPlugin PRIVATE windebuginterface_win.cpp)
else()
  target_sources(ProjectExplorerPlugin PRIVATE windebuginterface_unix.cpp)
  find_library(VORTANE_RT_LIBRARY rt)
  if(VORTANE_RT_LIBRARY)
    target_link_libraries(ProjectExplorerPlugin PUBLIC ${VORTANE_RT_LIBRARY})
  endif()
endif()
