# The outlined shapes over the editor's text, and the snippet placeholders' model.
target_sources(TextEditorPlugin PRIVATE
  texteditoroverlay.cpp texteditoroverlay.h
)
