# The store of snippets and its snippet files.
target_sources(TextEditorPlugin PRIVATE
  snippets/snippetscollection.cpp snippets/snippetscollection.h
)

# The installation's snippet files, where ICore::resourcePath() finds them.
file(GLOB snippet_files RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}/snippets/builtin"
  "${CMAKE_CURRENT_SOURCE_DIR}/snippets/builtin/*.xml")
foreach(file ${snippet_files})
  configure_file(snippets/builtin/${file}
    "${CMAKE_BINARY_DIR}/share/vortane/snippets/${file}" COPYONLY)
endforeach()
