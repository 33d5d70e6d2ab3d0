# The clipboard's rich text of a stream selection.
target_sources(TextEditorPlugin PRIVATE
  selectionhtml.cpp selectionhtml.h
)
