# The assist interfaces, the generic proposal and its model.
target_sources(TextEditorPlugin PRIVATE
  codeassist/assistenums.h
  codeassist/assistproposalitem.cpp codeassist/assistproposalitem.h
  codeassist/genericproposal.cpp codeassist/genericproposal.h
  codeassist/genericproposalmodel.cpp codeassist/genericproposalmodel.h
  codeassist/iassistprocessor.cpp codeassist/iassistprocessor.h
  codeassist/iassistproposal.cpp codeassist/iassistproposal.h
  codeassist/iassistproposalmodel.cpp codeassist/iassistproposalmodel.h
  codeassist/iassistproposalwidget.cpp codeassist/iassistproposalwidget.h
)
