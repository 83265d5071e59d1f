# Every `Kept: "NAME"` comment in the code names an entry of docs/fidelity.md, and every entry
# there is named at its place in the code: a kept behaviour is neither tidied away unnoticed nor
# written down with nothing to point at.
#   cmake -DSOURCE_DIR=<checkout> -P tests/FidelityNotes.cmake
set(notes ${SOURCE_DIR}/docs/fidelity.md)
file(STRINGS ${notes} headings REGEX "^### ")
set(entries)
foreach(heading IN LISTS headings)
    string(SUBSTRING "${heading}" 4 -1 entry)
    list(APPEND entries "${entry}")
endforeach()
list(LENGTH entries count)
if(count EQUAL 0)
    message(FATAL_ERROR "${notes}: no entries (### headings)")
endif()

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/* ${SOURCE_DIR}/base/* ${SOURCE_DIR}/game/* ${SOURCE_DIR}/platform/*
     ${SOURCE_DIR}/render/* ${SOURCE_DIR}/replay/* ${SOURCE_DIR}/score/* ${SOURCE_DIR}/settings/*
     ${SOURCE_DIR}/tools/* ${SOURCE_DIR}/web/*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h|js|mjs|sh|py)$")

set(problems)
set(named)
foreach(source IN LISTS sources)
    # Only the lines that name an entry: a line of code with a stray bracket would upset a list.
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "Kept: ")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "Kept: \"([^\"]+)\" \\(docs/fidelity\\.md\\)")
            list(APPEND problems "${source}: not in the form Kept: \"NAME\" (docs/fidelity.md): ${line}")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        list(FIND entries "${name}" found)
        if(found EQUAL -1)
            list(APPEND problems "${source}: \"${name}\" is no entry of docs/fidelity.md")
        else()
            list(APPEND named "${name}")
        endif()
    endforeach()
endforeach()

foreach(entry IN LISTS entries)
    list(FIND named "${entry}" found)
    if(found EQUAL -1)
        list(APPEND problems "docs/fidelity.md: \"${entry}\" is named by no Kept: comment in the code")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "${count} entries, each named in the code")
