# What a Linux desktop needs besides the program: a menu entry, its icons, AppStream metadata,
# the manual page, and the licence and changelog where a package keeps them.

include(GNUInstallDirs)

set(QUARNEL_APP_ID io.github.quarnel.quarnel)
# Games go to games/ under the prefix, as Debian and the FHS keep them (/usr/games,
# /usr/local/games); other systems may want bin.
set(QUARNEL_INSTALL_GAMESDIR games CACHE STRING "Where the program goes, under the prefix")

install(TARGETS quarnel RUNTIME DESTINATION ${QUARNEL_INSTALL_GAMESDIR})
install(FILES data/${QUARNEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${QUARNEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/${QUARNEL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG icons are drawn from the SVG at build time.
set(QUARNEL_ICON_SIZES 16 32 48 64 128 256)
find_program(QUARNEL_RSVG_CONVERT rsvg-convert)
if(QUARNEL_RSVG_CONVERT)
    set(icon_files)
    foreach(size IN LISTS QUARNEL_ICON_SIZES)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${QUARNEL_APP_ID}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
            COMMAND ${QUARNEL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                    ${CMAKE_CURRENT_SOURCE_DIR}/data/${QUARNEL_APP_ID}.svg
            DEPENDS data/${QUARNEL_APP_ID}.svg
            COMMENT "Drawing the ${size} x ${size} icon")
        list(APPEND icon_files ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(quarnel_icons ALL DEPENDS ${icon_files})
else()
    message(STATUS "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# The manual page and the changelog, compressed as Debian keeps them; -n leaves the time out,
# so the same source gives the same bytes.
find_program(QUARNEL_GZIP gzip REQUIRED)
# The page is the one made from the table of options (CMakeLists.txt).
foreach(doc IN ITEMS ${QUARNEL_MAN_PAGE} ${CMAKE_CURRENT_SOURCE_DIR}/data/changelog)
    get_filename_component(name ${doc} NAME)
    add_custom_command(
        OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
        COMMAND ${QUARNEL_GZIP} -9n -c ${doc} > ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
        DEPENDS ${doc}
        COMMENT "Compressing ${name}")
endforeach()
add_custom_target(quarnel_docs ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/quarnel.6.gz
                                           ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quarnel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The copyright file in Debian's machine-readable format, around the LICENSE text.
file(READ LICENSE licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: quarnel
Upstream-Contact: The Quarnel developers <quarnel@users.noreply.github.com>
Source: https://github.com/quarnel/quarnel

Files: *
Copyright: 2026 The Quarnel developers
License: Expat
 ${licence}
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
