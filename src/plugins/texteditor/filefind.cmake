# The find scopes over files: the search and replace base and the scopes of
# the file system, the current file and the open documents.
target_sources(TextEditorPlugin PRIVATE
  basefilefind.cpp basefilefind.h basefilefind_p.h
  countinglabel.cpp countinglabel.h
  filefindparameters.h
  findincurrentfile.cpp findincurrentfile.h
  findinfiles.cpp findinfiles.h
  findinopenfiles.cpp findinopenfiles.h
)
