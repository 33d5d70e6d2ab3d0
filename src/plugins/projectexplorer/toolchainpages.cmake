target_sources(ProjectExplorerPlugin PRIVATE
  abiwidget.cpp abiwidget.h
  gcctoolchainconfigwidget.cpp gcctoolchainconfigwidget.h
  toolchainconfigwidget.cpp toolchainconfigwidget.h
  toolchainoptionspage.cpp toolchainoptionspage.h
)
