# Owned by the highlighter engine work.
target_sources(TextEditorPlugin PRIVATE
  generichighlighter/highlighter.cpp generichighlighter/highlighter.h
  generichighlighter/highlightercodeformatterdata.h
)
