# Runs last in a whole installation: a file in one of the program's own folders that an earlier
# installation left and this one did not install is removed, so that installing over an older
# version leaves nothing stale. Shared folders (bin, share/applications ...) are left alone.
if(CMAKE_INSTALL_COMPONENT)
  return()  # a partial installation does not know the whole list of files
endif()
# The list names files below the prefix without DESTDIR (as a package build stages them).
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(installed "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${file}")
  if(relative MATCHES "^\\.\\./")
    message(WARNING "Not removing stale files: ${file} lies outside ${CMAKE_INSTALL_PREFIX}")
    return()
  endif()
  list(APPEND installed "${relative}")
endforeach()
# share/ppd/zarno is not among them: the maker's own driver installation may put PPDs there too.
foreach(folder lib/pictavo share/pictavo share/doc/pictavo)
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${root}" "${root}/${folder}/*")
  foreach(relative IN LISTS present)
    # list(FIND), not IN_LIST: install scripts run without the project's policy settings.
    list(FIND installed "${relative}" index)
    if(index EQUAL -1)
      message(STATUS "Removing stale file: ${root}/${relative}")
      file(REMOVE "${root}/${relative}")
    endif()
  endforeach()
endforeach()
