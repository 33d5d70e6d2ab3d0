target_sources(ProjectExplorerPlugin PRIVATE actionstates.cpp actionstates.h)
