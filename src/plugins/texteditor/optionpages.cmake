# Owned by the option pages work.
target_sources(TextEditorPlugin PRIVATE
  colorschemeedit.cpp colorschemeedit.h
  fontsettingspage.cpp fontsettingspage.h
  texteditoroptionspage.cpp texteditoroptionspage.h
)
