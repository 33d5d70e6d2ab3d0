# The encoding dialog and the locator's line filter.
target_sources(TextEditorPlugin PRIVATE
  codeclistwidget.cpp codeclistwidget.h
  codecselector.cpp codecselector.h
  linenumberfilter.cpp linenumberfilter.h
)
