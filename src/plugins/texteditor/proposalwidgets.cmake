# The generic completion popup and the function-hint proposal with its popup.
target_sources(TextEditorPlugin PRIVATE
  codeassist/functionhintproposal.cpp codeassist/functionhintproposal.h
  codeassist/functionhintproposalwidget.cpp codeassist/functionhintproposalwidget.h
  codeassist/genericproposalwidget.cpp codeassist/genericproposalwidget.h
  codeassist/ifunctionhintproposalmodel.cpp codeassist/ifunctionhintproposalmodel.h
)
