# The Debian package, built by `make package` (scripts/package) through CPack:
# build/pictavo_<version>_<arch>.deb, installing into /usr.
set(PICTAVO_PACKAGE_MAINTAINER "Pictavo Maintainers <pictavo@zarno.com>" CACHE STRING
    "The Maintainer field of the Debian package")

# Debian's documentation files: the copyright and the compressed change log (changelog.gz, as a
# native package names it: its version has no Debian revision).
# Its newest entry takes the project version.
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(debian_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${debian_changelog}
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${debian_changelog}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog)
add_custom_target(pictavo_debian_changelog ALL DEPENDS ${debian_changelog})
install(FILES copyright ${debian_changelog} DESTINATION share/doc/pictavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image browser and print program for Zarno photo printers")
set(CPACK_PACKAGE_DESCRIPTION
    "Pictavo finds JPEG, TIFF and camera RAW pictures in folders, collects them\n\
in a work list, previews them with their shooting information, turns or\n\
corrects them without changing the source files, prints them through the\n\
driver of Zarno's large-format photo printers and writes JPEG or TIFF copies.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PICTAVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so no library dependency names them: the window system's platform
# plugins (X11, and Wayland for a native client there) and the TIFF reader.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, qt6-image-formats-plugins")
# The standard press profile for CMYK pictures that carry none comes with Ghostscript's data.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, libgs-common")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
