# The code assistant and the thread of its threaded requests.
target_sources(TextEditorPlugin PRIVATE
  codeassist/codeassistant.cpp codeassist/codeassistant.h
  codeassist/processorrunner.cpp codeassist/processorrunner.h
)
