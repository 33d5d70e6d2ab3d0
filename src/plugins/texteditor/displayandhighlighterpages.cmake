# Owned by the display and generic highlighter pages work.
target_sources(TextEditorPlugin PRIVATE
  displaysettingspage.cpp displaysettingspage.h
  formutils.h
  generichighlighter/highlightersettingspage.cpp generichighlighter/highlightersettingspage.h
  generichighlighter/managedefinitionsdialog.cpp generichighlighter/managedefinitionsdialog.h
)
