# cmake -DFROM=<app folder> -DTO=<app folder> -P CopyBakedAssets.cmake
# Mirrors every sub-folder of FROM (the baked assets) into TO; the programs beside them are left alone.
if(NOT IS_DIRECTORY "${FROM}")
  message(FATAL_ERROR "no baked assets in ${FROM}")
endif()
file(GLOB entries LIST_DIRECTORIES true "${FROM}/*")
foreach(entry ${entries})
  if(IS_DIRECTORY "${entry}")
    get_filename_component(name "${entry}" NAME)
    file(REMOVE_RECURSE "${TO}/${name}")
    file(COPY "${entry}" DESTINATION "${TO}")
  endif()
endforeach()
