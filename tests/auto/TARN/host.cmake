add_subdirectory(tnhost)
add_subdirectory(tnlib)
add_subdirectory(tarncli)
