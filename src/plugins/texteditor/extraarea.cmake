# The margin beside the editor's text.
target_sources(TextEditorPlugin PRIVATE
  texteditextraarea.cpp texteditextraarea.h
)
