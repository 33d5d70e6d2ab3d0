# The builder of Tarn operation lists, included by the TarnTools target.
target_sources(TarnTools PRIVATE
  buildoperation.cpp
  tarnbuilder.cpp tarnbuilder.h
  tarnbuilderrunner.cpp tarnbuilderrunner.h
)
