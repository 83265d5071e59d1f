# Makes what the table of choices (settings/Options.json) gives the build, run as
#   cmake -DTABLE=Options.json -DOUT=DIR [-DWINDOWS=ON] [-DMAN_IN=quarnel.6.in] -P OptionTable.cmake
# DIR/OptionTable.inc, the parser's rows and --help's synopsis and option list; with MAN_IN,
# DIR/quarnel.6, the manual page with its synopsis and options filled in; DIR/options.js, the
# choices the page's settings dialog shows.

cmake_minimum_required(VERSION 3.25)

file(READ ${TABLE} json)
string(JSON count LENGTH "${json}" options)
math(EXPR last "${count} - 1")

# The field of row `i`, or "" where the row has none; a list field joined by `joint`.
function(field out i name)
    string(JSON value ERROR_VARIABLE missing GET "${json}" options ${i} ${name})
    if(missing)
        set(value "")
    else()
        string(JSON type TYPE "${json}" options ${i} ${name})
        if(type STREQUAL "ARRAY")
            string(JSON n LENGTH "${json}" options ${i} ${name})
            math(EXPR n "${n} - 1")
            set(items)
            foreach(k RANGE ${n})
                string(JSON item GET "${json}" options ${i} ${name} ${k})
                # A semicolon would split CMake's list: it is put back as the text is written.
                string(REPLACE ";" "@SEMICOLON@" item "${item}")
                list(APPEND items "${item}")
            endforeach()
            set(value "${items}")
        endif()
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(js_string out text)
    string(REPLACE "@SEMICOLON@" ";" text "${text}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# As js_string, with each line end closing the literal, so that the next line begins another.
function(cxx_string out text)
    js_string(text "${text}")
    string(REPLACE "\n" "\\n\"\n    \"" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Words (here: whole bracketed options) laid on lines of at most 79 columns.
function(flow out first indent)
    set(text "${first}")
    set(line "${first}")
    foreach(word IN LISTS ARGN)
        string(LENGTH "${line} ${word}" width)
        if(width GREATER 79)
            string(APPEND text "\n${indent}${word}")
            set(line "${indent}${word}")
        else()
            string(APPEND text " ${word}")
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(roff out text)
    string(REPLACE "-" "\\-" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The argument as the manual page writes it: FILE as file, N as it is.
function(man_argument out argument)
    if(argument MATCHES "^[A-Z][A-Z]+")
        string(TOLOWER "${argument}" argument)
    endif()
    roff(argument "${argument}")
    set(${out} "${argument}" PARENT_SCOPE)
endfunction()

set(ids)
set(rows)
set(live)
set(headless)
set(alone)
set(list)
set(man_live)
set(man_headless)
set(man_alone)
set(man_list)
set(page)
foreach(i RANGE ${last})
    foreach(name IN ITEMS id flag short argument choices setting modes needs help help_windows
                          man man_term label selects)
        field(${name} ${i} ${name})
    endforeach()
    if(WINDOWS AND help_windows)
        set(help "${help_windows}")
    endif()
    if(NOT modes MATCHES "^(live|headless|both|alone)$")
        message(FATAL_ERROR "${flag}: modes is live, headless, both or alone, not '${modes}'")
    endif()
    list(APPEND ids "oi${id}")
    string(REPLACE ";" "|" choices "${choices}")
    string(TOUPPER "${modes}" mode)
    foreach(text IN ITEMS flag short argument choices setting needs)
        cxx_string(${text}_cxx "${${text}}")
    endforeach()
    list(APPEND rows "{oi${id}, ${flag_cxx}, ${short_cxx}, ${argument_cxx}, ${choices_cxx}, \
${setting_cxx}, ${needs_cxx}, om${mode}}")
    set(argument_${flag} "${argument}")

    # --help
    if(NOT argument STREQUAL "")
        set(token "[${flag} ${argument}]")
        set(named "  ${flag} ${argument}")
    else()
        set(token "[${flag}]")
        set(named "  ${flag}")
    endif()
    if(short)
        set(named "  ${short}, ${flag}")
        list(APPEND alone "${short}|${flag}")
    elseif(selects STREQUAL "headless")
        set(headless_first "${flag} ${needs}")
        set(headless_needs "${needs}")
    elseif(modes STREQUAL "live" OR modes STREQUAL "both")
        list(APPEND live "${token}")
    endif()
    if((modes STREQUAL "headless" OR modes STREQUAL "both") AND NOT selects STREQUAL "headless")
        list(APPEND headless "${token}")
    endif()
    # The help begins in column 19, on the flag's line where it leaves room.
    string(LENGTH "${named}" width)
    if(width LESS 18)
        math(EXPR gap "18 - ${width}")
        string(REPEAT " " ${gap} gap)
        set(entry "${named}${gap}")
    else()
        set(entry "${named}\n                  ")
    endif()
    list(JOIN help "\n                  " lines)
    string(APPEND list "${entry}${lines}\n")

    # The manual page
    roff(flag_roff "${flag}")
    man_argument(arg_roff "${argument}")
    if(short)
        roff(short_roff "${short}")
        string(APPEND man_alone ".SY quarnel\n.BR ${short_roff} | ${flag_roff}\n.YS\n")
    elseif(selects STREQUAL "headless")
        set(man_headless_first "${flag_roff} ")
        set(man_headless_needs "${needs}")
    else()
        string(STRIP ".OP ${flag_roff} ${arg_roff}" op)
        if(modes STREQUAL "live" OR modes STREQUAL "both")
            string(APPEND man_live "${op}\n")
        endif()
        if(modes STREQUAL "headless" OR modes STREQUAL "both")
            string(APPEND man_headless "${op}\n")
        endif()
    endif()
    if(man_term)
        set(term "${man_term}")
    elseif(short)
        set(term ".BR ${short_roff} \", \" ${flag_roff}")
    elseif(NOT argument STREQUAL "")
        set(term ".BI ${flag_roff} \" ${arg_roff}\"")
    else()
        set(term ".B ${flag_roff}")
    endif()
    list(JOIN man "\n" man_text)
    string(APPEND man_list ".TP\n${term}\n${man_text}\n")

    # The page's dialog
    if(label)
        js_string(label_js "${label}")
        js_string(setting_js "${setting}")
        set(kind "flag")
        if(NOT argument STREQUAL "")
            set(kind "choice")
        endif()
        js_string(choices_js "${choices}")
        string(APPEND page "  {setting: ${setting_js}, kind: \"${kind}\", choices: ${choices_js}, "
                           "label: ${label_js}},\n")
    endif()
endforeach()

# The option that headless needs leaves the headless synopsis's bracketed ones.
list(REMOVE_ITEM headless "[${headless_needs} ${argument_${headless_needs}}]")
flow(synopsis_live "Usage: quarnel" "               " ${live})
flow(synopsis_headless "       quarnel ${headless_first} ${argument_${headless_needs}}"
     "               " ${headless})
list(JOIN alone " | " alone)
set(synopsis "${synopsis_live}\n${synopsis_headless}\n       quarnel ${alone}\n")

list(JOIN ids ", " id_list)
list(JOIN rows ", \\\n    " row_list)
cxx_string(synopsis_cxx "${synopsis}")
cxx_string(list_cxx "${list}")
string(REPLACE "\"\n    \"" "\" \\\n    \"" synopsis_cxx "${synopsis_cxx}")
string(REPLACE "\"\n    \"" "\" \\\n    \"" list_cxx "${list_cxx}")
file(WRITE ${OUT}/OptionTable.inc.new
"// Made by cmake/OptionTable.cmake from settings/Options.json: change the table, not this.
#define QUARNEL_OPTION_IDS ${id_list}
#define QUARNEL_OPTION_ROWS \\
    ${row_list}
#define QUARNEL_OPTION_SYNOPSIS \\
    ${synopsis_cxx}
#define QUARNEL_OPTION_LIST \\
    ${list_cxx}
")
file(COPY_FILE ${OUT}/OptionTable.inc.new ${OUT}/OptionTable.inc ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/OptionTable.inc.new)

if(MAN_IN)
    man_argument(needs_roff "${argument_${man_headless_needs}}")
    roff(needs_flag "${man_headless_needs}")
    string(REPLACE ".OP ${needs_flag} ${needs_roff}\n" "" man_headless "${man_headless}")
    set(man_synopsis ".SY quarnel\n${man_live}.YS\n.SY quarnel\n.B ${man_headless_first}${needs_flag}\n.I ${needs_roff}\n${man_headless}.YS\n${man_alone}")
    string(REPLACE "@SEMICOLON@" ";" man_list "${man_list}")
    file(READ ${MAN_IN} page_text)
    string(REPLACE "@OPTION_SYNOPSIS@\n" "${man_synopsis}" page_text "${page_text}")
    string(REPLACE "@OPTION_LIST@\n" "${man_list}" page_text "${page_text}")
    file(WRITE ${OUT}/quarnel.6.new "${page_text}")
    file(COPY_FILE ${OUT}/quarnel.6.new ${OUT}/quarnel.6 ONLY_IF_DIFFERENT)
    file(REMOVE ${OUT}/quarnel.6.new)
endif()

file(WRITE ${OUT}/options.js.new
"// Made by cmake/OptionTable.cmake from settings/Options.json: the choices of the settings
// file that the page's settings dialog shows.
Module.quarnelOptions = [
${page}];
")
file(COPY_FILE ${OUT}/options.js.new ${OUT}/options.js ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/options.js.new)
