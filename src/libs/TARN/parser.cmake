# The parser, the built-in definitions and their two embeddings.
target_sources(TARN PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tnparser.c ${CMAKE_CURRENT_LIST_DIR}/tnparser.h
  ${CMAKE_CURRENT_BINARY_DIR}/tnbuiltins.c
)

# builtins.lua as a C array for the engine's own loader.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tnbuiltins.c
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_LIST_DIR}/builtins.lua
          -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/tnbuiltins.c
          -P ${CMAKE_CURRENT_LIST_DIR}/tools/embed_builtins.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/builtins.lua ${CMAKE_CURRENT_LIST_DIR}/tools/embed_builtins.cmake
  COMMENT "Embedding builtins.lua"
  VERBATIM
)

# The same file as the Qt resource ":/tarn/builtins.lua".
vortane_add_library(TarnResources SOURCES ${CMAKE_CURRENT_LIST_DIR}/tarn.qrc)
