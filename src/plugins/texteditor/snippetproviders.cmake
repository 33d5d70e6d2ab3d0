# Owned by the snippet providers, settings page and snippet editor work.
target_sources(TextEditorPlugin PRIVATE
  snippets/isnippetprovider.cpp snippets/isnippetprovider.h
  snippets/plaintextsnippetprovider.cpp snippets/plaintextsnippetprovider.h
  snippets/snippetassistcollector.cpp snippets/snippetassistcollector.h
  snippets/snippeteditor.cpp snippets/snippeteditor.h
  snippets/snippetssettingspage.cpp snippets/snippetssettingspage.h
  snippets/snippetssettingspage_p.h
)
