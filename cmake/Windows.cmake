# What a Windows program needs besides its code: the icon and version in the .exe, no console
# window of its own, and the files of the zip and the installer (tools/windows.sh makes those
# two). The toolchain file links the runtime in, so there are no DLLs to ship.

function(quarnel_windows_program target)
    # Started from Explorer or the Start menu it opens no console; from a console it borrows
    # that one for what it prints.
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    # Shipped without its symbols, as the Debian package's is.
    target_link_options(${target} PRIVATE -s)

    # The icon, drawn from the SVG at build time in the sizes Explorer asks for.
    find_program(QUARNEL_RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(QUARNEL_ICOTOOL icotool REQUIRED)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
    set(pngs)
    set(commands)
    foreach(size IN ITEMS 16 24 32 48 64 128 256)
        list(APPEND pngs ${dir}/icon-${size}.png)
        list(APPEND commands COMMAND ${QUARNEL_RSVG_CONVERT} -w ${size} -h ${size}
             -o ${dir}/icon-${size}.png ${PROJECT_SOURCE_DIR}/data/${QUARNEL_APP_ID}.svg)
    endforeach()
    add_custom_command(
        OUTPUT ${dir}/quarnel.ico
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        ${commands}
        # The largest is kept as PNG inside the icon, as Windows does its own.
        COMMAND ${QUARNEL_ICOTOOL} -c -o ${dir}/quarnel.ico ${pngs}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/${QUARNEL_APP_ID}.svg
        COMMENT "Drawing the program's icon")
    configure_file(${PROJECT_SOURCE_DIR}/data/windows/quarnel.rc.in ${dir}/quarnel.rc @ONLY)
    set_source_files_properties(${dir}/quarnel.rc PROPERTIES OBJECT_DEPENDS ${dir}/quarnel.ico)
    target_sources(${target} PRIVATE ${dir}/quarnel.rc)
endfunction()

set(QUARNEL_APP_ID io.github.quarnel.quarnel)
quarnel_windows_program(quarnel)

# The portable zip: the program, its licence, a short guide and the full manual (with Windows'
# line ends).
set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(QUARNEL_ZIP ${CMAKE_CURRENT_BINARY_DIR}/quarnel-${PROJECT_VERSION}-win64.zip)
set(QUARNEL_INSTALLER ${CMAKE_CURRENT_BINARY_DIR}/quarnel-${PROJECT_VERSION}-win64-setup.exe)
set(QUARNEL_EXE ${CMAKE_CURRENT_BINARY_DIR}/quarnel.exe)
set(QUARNEL_README ${dir}/README.txt)
set(QUARNEL_ICON ${dir}/quarnel.ico)
configure_file(data/windows/README.txt.in ${QUARNEL_README} @ONLY NEWLINE_STYLE CRLF)
set(QUARNEL_LICENSE ${dir}/zip/quarnel/LICENSE.txt)
configure_file(LICENSE ${QUARNEL_LICENSE} NEWLINE_STYLE CRLF)
# The manual is the manual page as text, made by the build machine's groff.
find_program(QUARNEL_GROFF groff REQUIRED)
set(QUARNEL_MANUAL ${dir}/zip/quarnel/MANUAL.txt)
add_custom_command(
    OUTPUT ${QUARNEL_MANUAL}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${QUARNEL_GROFF} -DPAGE=${QUARNEL_MAN_PAGE}
            -DOUT=${QUARNEL_MANUAL} -P ${PROJECT_SOURCE_DIR}/cmake/ManualText.cmake
    DEPENDS ${QUARNEL_MAN_PAGE} ${PROJECT_SOURCE_DIR}/cmake/ManualText.cmake
    COMMENT "Writing the manual page as MANUAL.txt")
find_program(QUARNEL_ZIP_TOOL zip REQUIRED)
add_custom_command(
    OUTPUT ${QUARNEL_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUARNEL_EXE} ${QUARNEL_README} ${dir}/zip/quarnel/
    COMMAND ${CMAKE_COMMAND} -E rm -f ${QUARNEL_ZIP}
    COMMAND ${CMAKE_COMMAND} -E chdir ${dir}/zip ${QUARNEL_ZIP_TOOL} -q -X -r ${QUARNEL_ZIP} quarnel
    DEPENDS quarnel ${QUARNEL_README} ${dir}/zip/quarnel/LICENSE.txt ${QUARNEL_MANUAL}
    COMMENT "Packing ${QUARNEL_ZIP}")
add_custom_target(quarnel_zip DEPENDS ${QUARNEL_ZIP})

# The installer, 64-bit (Debian's makensis would make a 32-bit one by default).
configure_file(data/windows/quarnel.nsi.in ${dir}/quarnel.nsi @ONLY)
find_program(QUARNEL_MAKENSIS makensis REQUIRED)
add_custom_command(
    OUTPUT ${QUARNEL_INSTALLER}
    COMMAND ${QUARNEL_MAKENSIS} -V2 "-XTarget amd64-unicode" ${dir}/quarnel.nsi
    DEPENDS quarnel ${dir}/quarnel.nsi ${QUARNEL_README} ${QUARNEL_MANUAL} ${QUARNEL_ICON}
    COMMENT "Making ${QUARNEL_INSTALLER}")
add_custom_target(quarnel_installer DEPENDS ${QUARNEL_INSTALLER})
