target_sources(ProjectExplorerPlugin PRIVATE
    gcctoolchain.cpp gcctoolchain.h
    headerpath.h
    toolchainsetup.cpp toolchainsetup.h
)
