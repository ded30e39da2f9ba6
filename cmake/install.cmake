# What `cmake --install` puts where, and the Debian package made from it (`cpack -G DEB`).
# The game looks for its pictures beside itself and then in ../share/quibblex/ relative to its
# own folder, so the programs go to bin/ and their data to share/quibblex/ under one prefix.

set(QX_ICON_SIZES 48 64 128 256)
set(QX_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size ${QX_ICON_SIZES})
  list(APPEND icon_files ${QX_ICON_DIR}/quibblex-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_ICON_DIR}
  COMMAND makeicon ${QX_BOARD_FONT} ${QX_ICON_DIR} ${QX_ICON_SIZES}
  DEPENDS makeicon ${QX_BOARD_FONT}
  COMMENT "Drawing the menu icon"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_files})

configure_file(${CMAKE_SOURCE_DIR}/assets/desktop/org.quibblex.quibblex.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/org.quibblex.quibblex.metainfo.xml @ONLY)

# The manual pages, and the Debian changelog and copyright (DEP-5) of the package, compressed as
# Debian wants them (gzip -9n: no name or time stamp, so the same bytes at every build).
set(QUIBBLEX_MAINTAINER "QUIBBLEX developers <developers@quibblex.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
set(QX_DEB_RELEASE 1)  # the packaging's own revision of a release
set(QX_DEB_VERSION ${PROJECT_VERSION}-${QX_DEB_RELEASE})
set(QX_DOC_DIR ${CMAKE_BINARY_DIR}/package-docs)
set(QX_MAN_PAGES quibblex quibblex-boards)
set(package_docs)
function(qx_gzip_file source target)
  add_custom_command(
    OUTPUT ${target}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${target}
    DEPENDS ${source}
    VERBATIM)
endfunction()
foreach(page ${QX_MAN_PAGES})
  configure_file(${CMAKE_SOURCE_DIR}/assets/man/${page}.6 ${QX_DOC_DIR}/${page}.6 @ONLY)
  qx_gzip_file(${QX_DOC_DIR}/${page}.6 ${QX_DOC_DIR}/${page}.6.gz)
  list(APPEND package_docs ${QX_DOC_DIR}/${page}.6.gz)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/assets/debian/changelog.in ${QX_DOC_DIR}/changelog.Debian @ONLY)
qx_gzip_file(${QX_DOC_DIR}/changelog.Debian ${QX_DOC_DIR}/changelog.Debian.gz)
list(APPEND package_docs ${QX_DOC_DIR}/changelog.Debian.gz)
add_custom_target(package_docs ALL DEPENDS ${package_docs})

# Everything the installed tree and the package hold, and nothing else: `./build.sh deb` builds
# this target alone.
add_custom_target(package_contents)
add_dependencies(package_contents quibblex quibblex-boards pictures icons package_docs)

install(TARGETS quibblex quibblex-boards RUNTIME DESTINATION bin)
set(installed_pictures ${QX_PICTURES})
list(TRANSFORM installed_pictures PREPEND ${QUIBBLEX_BIN_DIR}/)
install(FILES ${installed_pictures} DESTINATION share/quibblex)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/board/boards/ DESTINATION share/quibblex/boards
        FILES_MATCHING PATTERN "*.board" PATTERN "README.md")
# Two menu entries: the game, and the game with phones as buzzers (--classroom).
install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/org.quibblex.quibblex.desktop
              ${CMAKE_SOURCE_DIR}/assets/desktop/org.quibblex.quibblex.classroom.desktop
        DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/org.quibblex.quibblex.metainfo.xml
        DESTINATION share/metainfo)
foreach(size ${QX_ICON_SIZES})
  install(FILES ${QX_ICON_DIR}/quibblex-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quibblex.png)
endforeach()
foreach(page ${QX_MAN_PAGES})
  install(FILES ${QX_DOC_DIR}/${page}.6.gz DESTINATION share/man/man6)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/debian/copyright ${QX_DOC_DIR}/changelog.Debian.gz
        DESTINATION share/doc/quibblex)
install(FILES ${CMAKE_SOURCE_DIR}/assets/debian/lintian-overrides
        DESTINATION share/lintian/overrides RENAME quibblex)

# The Debian package: `./build.sh deb`. Its library dependencies are worked out from the
# programs themselves by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibblex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QX_DEB_RELEASE})
set(CPACK_PACKAGE_CONTACT ${QUIBBLEX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classroom quiz-show game for one PC and up to three teams")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "QUIBBLEX is a keyboard-driven quiz-show game for one PC in front of the class.\n"
       "Up to three teams race to press their keys; every clue is an answer and the\n"
       "class responds with a question. Eight boards are built in; the moderator's\n"
       "answer keys are printed with quibblex-boards.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A classroom program, in the menu under Education: its programs live in /usr/bin, not the
# /usr/games that the games section asks for.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
include(CPack)
