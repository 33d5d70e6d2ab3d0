# Owned by the definition model and rules work.
target_sources(TextEditorPlugin PRIVATE
  generichighlighter/context.cpp generichighlighter/context.h
  generichighlighter/dynamicrule.cpp generichighlighter/dynamicrule.h
  generichighlighter/highlightdefinition.cpp generichighlighter/highlightdefinition.h
  generichighlighter/highlighterexception.h
  generichighlighter/includerulesrecord.h
  generichighlighter/itemdata.cpp generichighlighter/itemdata.h
  generichighlighter/keywordlist.cpp generichighlighter/keywordlist.h
  generichighlighter/progressdata.cpp generichighlighter/progressdata.h
  generichighlighter/rule.cpp generichighlighter/rule.h
  generichighlighter/specificrules.cpp generichighlighter/specificrules.h
)
