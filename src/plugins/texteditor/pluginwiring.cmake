# The plugin's own images: the refactor marker and the snippet icon.
target_sources(TextEditorPlugin PRIVATE
  texteditor.qrc
)
