# The builder of Tarn operation lists, included by the TarnTools target.
target_sources(TarnTools PRIVATE
  buildoperation.cpp
  spawnedprocess.cpp spawnedprocess.h
  tarnbuilder.cpp tarnbuilder.h
  tarnbuilderrunner.cpp tarnbuilderrunner.h
)
