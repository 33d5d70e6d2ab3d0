# Owned by the code style widgets and behaviour page work.
target_sources(TextEditorPlugin PRIVATE
  behaviorsettingspage.cpp behaviorsettingspage.h
  behaviorsettingswidget.cpp behaviorsettingswidget.h
  codestyledialog.cpp codestyledialog.h
  codestyleeditor.cpp codestyleeditor.h
  codestyleselectorwidget.cpp codestyleselectorwidget.h
  simplecodestylepreferenceswidget.cpp simplecodestylepreferenceswidget.h
  tabsettingswidget.cpp tabsettingswidget.h
)
