# What `cmake --install` puts in place (the game, its desktop entry, icons, AppStream metainfo,
# manual page and licence) and the Debian package CPack makes of it. Included by the top-level
# CMakeLists.txt after the tavolani target exists.
include(GNUInstallDirs)

set(TAV_APP_ID "com.tavolani.game")
# The date of the release named by PROJECT_VERSION: change the two together.
set(TAV_RELEASE_DATE "2026-12-23")
set(TAV_ICON_SIZES 16 32 48 64 128 256 512)

# The icons are painted at build time by the game's own painter, one PNG per size.
add_executable(tav_icon ${CMAKE_CURRENT_LIST_DIR}/IconTool.cpp)
target_link_libraries(tav_icon PRIVATE tav_app)
set(tav_icon_files "")
foreach(size ${TAV_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tavolani.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
                     COMMAND tav_icon --size ${size} --out ${png}
                     DEPENDS tav_icon
                     COMMENT "Painting the ${size}x${size} icon" VERBATIM)
  list(APPEND tav_icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tav_icons ALL DEPENDS ${tav_icon_files})

configure_file(${CMAKE_CURRENT_LIST_DIR}/${TAV_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${TAV_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tavolani.6.in ${CMAKE_BINARY_DIR}/packaging/tavolani.6 @ONLY)

install(TARGETS tavolani RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TAV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TAV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages are kept compressed (without a time stamp, so the file is the same on every build).
find_program(TAV_GZIP gzip)
if(TAV_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/tavolani.6.gz
                     COMMAND ${TAV_GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/tavolani.6
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/tavolani.6 VERBATIM)
  add_custom_target(tav_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/tavolani.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/tavolani.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  install(FILES ${CMAKE_BINARY_DIR}/packaging/tavolani.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
# Debian keeps the licence of a package in its documentation folder, named copyright.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# --- Debian package: cpack -G DEB in the build tree ---
set(TAV_PACKAGE_MAINTAINER "The Tavolani developers <tavolani@localhost>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavolani)
set(CPACK_PACKAGE_VENDOR "The Tavolani developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race board game for two to four sides on one device")
set(CPACK_PACKAGE_DESCRIPTION "Each side brings its four tokens out of its nest, around a 68-square\n\
circuit and up its own home lane, moved by two dice. Walls block the way,\n\
captures send tokens home and earn bonus moves. Play pass-and-play on one\n\
device or against the computer.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links (SDL2, the C library) are found by dpkg-shlibdeps; the C++
# runtime is built in. Named here: the font, which is data; the libraries loaded when first needed
# rather than linked: SDL_ttf (2.20 for its script and direction calls) when a text is first drawn,
# libpng when a picture is first written, libcurl on the first request (7.85 for the protocol lists
# it is given), and fontconfig when the font look-up is not answered from its cache. The fonts for
# letters DejaVu lacks are recommended: without them such letters show as boxes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, libsdl2-ttf-2.0-0 (>= 2.20), libpng16-16, libcurl4 (>= 7.85.0), libfontconfig1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-freefont-ttf, fonts-wqy-microhei")
include(CPack)
