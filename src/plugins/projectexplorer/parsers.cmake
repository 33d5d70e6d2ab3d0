target_sources(ProjectExplorerPlugin PRIVATE
  ansifilterparser.cpp ansifilterparser.h
  clangparser.cpp clangparser.h
  gccparser.cpp gccparser.h
  gnumakeparser.cpp gnumakeparser.h
  ldparser.cpp ldparser.h
  msvcparser.cpp msvcparser.h
)
