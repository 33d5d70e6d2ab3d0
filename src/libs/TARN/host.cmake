target_sources(TARN PRIVATE
  tnhost.c tnhost.h
  tnvisitor.c tnvisitor.h
  tnlib.c tnlib.h
  lua.c
)
add_subdirectory(tarn)
