# The compiler warnings every target of the game, its tests and tools is built with. A flag the
# compiler does not know is left out, so that an older GCC or clang, Emscripten's or MinGW's,
# builds the same code with what it can check.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)

set(QUARNEL_WARNING_FLAGS -Wall -Wextra)
# A name that hides another (a member, a parameter, an outer local) and a virtual function's
# override not marked as one are both easy to misread.
foreach(flag IN ITEMS -Wshadow -Wsuggest-override)
    string(MAKE_C_IDENTIFIER "QUARNEL_CXX_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
        list(APPEND QUARNEL_WARNING_FLAGS ${flag})
    endif()
endforeach()
