# Owned by the highlighter settings and definition files work.

target_sources(TextEditorPlugin PRIVATE
  generichighlighter/definitionlookup.h
  generichighlighter/highlightdefinitionhandler.cpp generichighlighter/highlightdefinitionhandler.h
  generichighlighter/highlightersettings.cpp generichighlighter/highlightersettings.h
)

# The syntax definitions are not part of the tree: a tool of ours copies the
# ones that Debian's libkf5syntaxhighlighting5 carries as Qt resources into
# the fallback folder (ICore::resourcePath() + "/generic-highlighter"), and
# into the test tree's share folder for the tests that read real files.
vortane_add_executable(VortaneCopyDefinitions
  SOURCES generichighlighter/copydefinitions/main.cpp
  OUTPUT_NAME vortane-copydefinitions
)
set_target_properties(VortaneCopyDefinitions PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/generichighlighter")

# Found here only so that an updated package copies again; when it is missing
# the tool looks the library up itself and says what to install.
find_library(VORTANE_SYNTAX_DEFINITIONS_LIBRARY NAMES libKF5SyntaxHighlighting.so.5)
set(_definitions_library libKF5SyntaxHighlighting.so.5)
set(_definitions_depends VortaneCopyDefinitions)
if(VORTANE_SYNTAX_DEFINITIONS_LIBRARY)
  set(_definitions_library "${VORTANE_SYNTAX_DEFINITIONS_LIBRARY}")
  list(APPEND _definitions_depends "${VORTANE_SYNTAX_DEFINITIONS_LIBRARY}")
else()
  message(WARNING "libKF5SyntaxHighlighting.so.5 not found: install the Debian package "
    "libkf5syntaxhighlighting5, the generic highlighter's definitions come from it")
endif()

set(_definitions_folders "${CMAKE_BINARY_DIR}/share/vortane/generic-highlighter")
if(VORTANE_BUILD_TESTS)
  list(APPEND _definitions_folders "${CMAKE_BINARY_DIR}/tests/share/vortane/generic-highlighter")
endif()
# A stamp inside each folder: a removed folder is copied again.
set(_definitions_stamps)
foreach(folder ${_definitions_folders})
  list(APPEND _definitions_stamps "${folder}/.copied")
endforeach()

add_custom_command(OUTPUT ${_definitions_stamps}
  # The fuzz tree's sanitizers would count the library's own allocations.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:VortaneCopyDefinitions> "${_definitions_library}" ${_definitions_folders}
  COMMAND ${CMAKE_COMMAND} -E touch ${_definitions_stamps}
  DEPENDS ${_definitions_depends}
  COMMENT "Copying the syntax definitions"
  VERBATIM
)
add_custom_target(SyntaxDefinitions ALL DEPENDS ${_definitions_stamps})
