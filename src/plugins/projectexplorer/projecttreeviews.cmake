# target_sources(ProjectExplorerPlugin PRIVATE ...)
