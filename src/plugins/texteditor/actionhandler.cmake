# The editor commands of each text editor kind.
target_sources(TextEditorPlugin PRIVATE
  texteditoractionhandler.cpp texteditoractionhandler.h texteditoractionhandler_p.h
)
