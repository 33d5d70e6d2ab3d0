# The Tarn parsers, the clean and install steps, the deploy and run
# configurations and the editing of Tarn files when sources are added.
target_sources(TarnProjectManagerPlugin PRIVATE
  tarnparamparser.cpp tarnparamparser.h
  tarnparser.cpp tarnparser.h
  tarnaddfiles.cpp tarnaddfiles.h
  tarnjobstep.cpp tarnjobstep.h
  tarncleanstep.cpp tarncleanstep.h
  tarninstallstep.cpp tarninstallstep.h
  tarndeployconfigurationfactory.cpp tarndeployconfigurationfactory.h
  tarnrunconfiguration.cpp tarnrunconfiguration.h
)
