# Quick fixes: the operations, their factories, provider and processor.
target_sources(TextEditorPlugin PRIVATE
  codeassist/quickfixassistprocessor.cpp codeassist/quickfixassistprocessor.h
  codeassist/quickfixassistprovider.cpp codeassist/quickfixassistprovider.h
  codeassist/quickfixfactory.cpp codeassist/quickfixfactory.h
  codeassist/quickfixoperation.cpp codeassist/quickfixoperation.h
)
