# The circular clipboard with its assist, and the refactor markers' overlay.
target_sources(TextEditorPlugin PRIVATE
  circularclipboard.cpp circularclipboard.h
  circularclipboardassist.cpp circularclipboardassist.h
  editorgeometry.h
  refactoroverlay.cpp refactoroverlay.h
)
