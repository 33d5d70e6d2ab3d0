target_sources(ProjectExplorerPlugin PRIVATE
  projectexploreractions.cpp projectexploreractions.h
  projectexplorervariables.cpp projectexplorervariables.h
)
