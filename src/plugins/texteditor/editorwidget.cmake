# The editor widget's private data, the configurable editor factory and the
# plain text editor made with it.
target_sources(TextEditorPlugin PRIVATE
  basetexteditor_p.h
  plaintexteditorfactory.cpp plaintexteditorfactory.h
  texteditorfactory.cpp texteditorfactory.h texteditorfactory_p.h
  texteditorlinklabel.cpp texteditorlinklabel.h
  texteditorwidget_p.h
)
# The widget joins its find support in an aggregate.
target_link_libraries(TextEditorPlugin PUBLIC Aggregation)
