# The installation layout and the Debian package.
#
#   bin/yamabk30                       the program
#   lib/yamabuki/                      the plug-in libraries, loaded from here only
#   share/yamabuki/                    default list files, readme, manual pages
#   share/applications, share/metainfo desktop entry and AppStream metainfo
#   share/icons/hicolor/               the icon, scalable and rendered sizes
#   share/man/man1, share/doc/yamabuki the manual page, copyright and changelog
#
# The program finds the libraries and data files relative to its own folder,
# so an installation works under any prefix, and unpacked anywhere.
include(GNUInstallDirs)

set(YB_APP_ID jp.hotarusoft.yamabuki)
# A private folder, not the multiarch library folder: nothing else links
# against these libraries.
set(YB_INSTALL_LIBRARY_DIR lib/yamabuki)
set(YB_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/yamabuki)
file(RELATIVE_PATH yb_rel_library /${CMAKE_INSTALL_BINDIR} /${YB_INSTALL_LIBRARY_DIR})
file(RELATIVE_PATH yb_rel_data /${CMAKE_INSTALL_BINDIR} /${YB_INSTALL_DATA_DIR})
target_compile_definitions(yamabk30 PRIVATE
  YB_VERSION="${PROJECT_VERSION}"
  YB_INSTALLED_LIBRARY_DIR="${yb_rel_library}"
  YB_INSTALLED_DATA_DIR="${yb_rel_data}")

set(yb_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(yb_gen ${CMAKE_BINARY_DIR}/packaging)

# The icon in the sizes desktops ask for, rendered from the one drawing.
find_program(YB_RSVG_CONVERT rsvg-convert REQUIRED)
set(yb_icon_sizes 16 22 24 32 48 64 128 256)
set(yb_icons)
foreach(size IN LISTS yb_icon_sizes)
  set(png ${yb_gen}/icons/${size}x${size}/${YB_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${yb_gen}/icons/${size}x${size}
    COMMAND ${YB_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${yb_pkg}/${YB_APP_ID}.svg
    DEPENDS ${yb_pkg}/${YB_APP_ID}.svg
    VERBATIM)
  list(APPEND yb_icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page and the changelog, compressed as Debian wants them (no
# name or time stamp in the gzip header, so the package is the same on every
# build).
set(yb_compressed)
foreach(doc yamabk30.1 changelog)
  configure_file(${yb_pkg}/${doc} ${yb_gen}/${doc} @ONLY)
  add_custom_command(OUTPUT ${yb_gen}/${doc}.gz
    COMMAND gzip -9nf -k ${yb_gen}/${doc}
    DEPENDS ${yb_gen}/${doc}
    VERBATIM)
  list(APPEND yb_compressed ${yb_gen}/${doc}.gz)
endforeach()
add_custom_target(yb_package_files ALL DEPENDS ${yb_icons} ${yb_compressed})
configure_file(${yb_pkg}/${YB_APP_ID}.metainfo.xml ${yb_gen}/${YB_APP_ID}.metainfo.xml @ONLY)

install(TARGETS yamabk30 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ymabt20 ymweb10 ymfol1 LIBRARY DESTINATION ${YB_INSTALL_LIBRARY_DIR})
file(GLOB yb_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
install(FILES ${yb_data_files} DESTINATION ${YB_INSTALL_DATA_DIR})
install(FILES ${yb_pkg}/${YB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${yb_gen}/${YB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${yb_pkg}/${YB_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${yb_gen}/yamabk30.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${yb_pkg}/copyright ${yb_gen}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/yamabuki)

# The Debian package (scripts/package.sh), made from this build tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yamabuki)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hotaru Soft")
set(CPACK_PACKAGE_CONTACT "Yamabuki maintainers <maintainers@yamabuki.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain-text editor for Japanese Shift-JIS documents")
# The synopsis above; CPack indents this extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Yamabuki edits Japanese text files in Shift-JIS (code page 932) with CR LF
line ends, keeping every byte it did not edit. It offers search and
replace, a bulk search, palettes of symbols and registered words, the date
in the Western or the Japanese-era calendar, tag colouring, and printing
with a page header and preview.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the program's face names map to, and Japanese texts in Qt's own
# dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
