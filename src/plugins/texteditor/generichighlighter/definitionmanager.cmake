# Owned by the definition manager and downloads work.
target_sources(TextEditorPlugin PRIVATE
  generichighlighter/definitiondownloader.cpp generichighlighter/definitiondownloader.h
  generichighlighter/definitionmetadata.cpp generichighlighter/definitionmetadata.h
  generichighlighter/manager.cpp generichighlighter/manager.h
  generichighlighter/multidefinitiondownloader.cpp generichighlighter/multidefinitiondownloader.h
)
