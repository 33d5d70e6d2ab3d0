# The side bar's outline pane with the interfaces languages fill it through,
# and the hover handler that gives tool tips their help text.
target_sources(TextEditorPlugin PRIVATE
  basehoverhandler.cpp basehoverhandler.h
  helpitem.cpp helpitem.h
  ioutlinewidget.cpp ioutlinewidget.h
  ioutlinewidgetfactory.h
  outlinefactory.cpp outlinefactory.h
  outlinewidgetstack.cpp outlinewidgetstack.h
)
