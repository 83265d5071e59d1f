# The manual page as a plain text file for Windows, which has no man: run as
#   cmake -DGROFF=groff -DPAGE=quarnel.6 -DOUT=MANUAL.txt -P ManualText.cmake
# groff lays it out in ASCII, so that any editor shows it alike, without the overstrikes it
# would make for bold and underlined words, and without breaking words at line ends, which
# would split options such as --data-dir; so the lines are left ragged (.na before the page,
# or AD for the groff versions whose .TH sets the adjustment), not stretched to fill. Lines end
# as Windows' do.

foreach(var IN ITEMS GROFF PAGE OUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "ManualText.cmake needs -D${var}=...")
    endif()
endforeach()
file(READ ${PAGE} page)
file(WRITE ${OUT}.man ".na\n${page}")
execute_process(
    COMMAND ${GROFF} -man -Tascii -P -cbou -rHY=0 -dAD=l ${OUT}.man
    OUTPUT_VARIABLE text
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "groff could not lay out ${PAGE} (${status}): ${errors}")
endif()
if(NOT errors STREQUAL "")
    message(WARNING "groff on ${PAGE}: ${errors}")
endif()
file(REMOVE ${OUT}.man)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
