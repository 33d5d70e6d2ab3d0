# Snippet values, their placeholder parser and the case manglers.
target_sources(TextEditorPlugin PRIVATE
  snippets/namemangler.cpp snippets/namemangler.h
  snippets/snippet.cpp snippets/snippet.h
)
