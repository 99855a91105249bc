# Copies each data file beside the program unless a file of that name is
# already there: the lists are the user's to edit, and a rebuild must not
# overwrite them.
file(GLOB files "${SRC}/*")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  if(NOT EXISTS "${DST}/${name}")
    file(COPY "${f}" DESTINATION "${DST}")
  endif()
endforeach()
