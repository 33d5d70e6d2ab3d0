target_sources(TARN PRIVATE
  tnunicode.c tnunicode.h tnunicode_p.h tnunicodetable.c
  tnlex.c tnlex.h
)
