# Parenthesis-match animation of the editor widget.
target_sources(TextEditorPlugin PRIVATE
  texteditoranimator.cpp texteditoranimator.h
)
