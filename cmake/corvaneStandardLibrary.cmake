# Which C++ standard library the project's compiler uses with its CMAKE_CXX_FLAGS: libstdc++
# or libc++, by the macro each one's headers define, or "" when it is neither (or C++ is not
# enabled). corvane's build records its own in the package; the package's version file asks
# again in the project that looks for it, since a library built for one standard library does
# not link into a program built for the other (every std:: name differs, std::__1:: in libc++).
#
# Shared by corvane's build and its installed package, so both detect alike. Flags a project
# sets on its targets only (target_compile_options) are not seen: CMAKE_CXX_FLAGS is what a
# package can see when it is found.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

function(corvane_standard_library out)
    # Written for the CMake of any project that looks for the package (no IN_LIST, ZIP_LISTS).
    get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
    list(FIND languages CXX cxx)
    if(cxx EQUAL -1)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    # Compiled only, not linked, with nothing of the project's own check settings.
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    set(CMAKE_REQUIRED_QUIET ON)
    foreach(setting FLAGS DEFINITIONS INCLUDES LINK_OPTIONS LIBRARIES)
        set(CMAKE_REQUIRED_${setting} "")
    endforeach()
    # The results are cached under the compiler and flags they were found with: a project
    # configured again with other flags (adding -stdlib=libc++) asks again.
    string(MD5 key "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_FLAGS}")
    set(found "")
    foreach(pair IN ITEMS "libc++=_LIBCPP_VERSION" "libstdc++=__GLIBCXX__")
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 library)
        list(GET pair 1 macro)
        string(MAKE_C_IDENTIFIER "corvane_uses_${library}_${key}" result)
        check_cxx_source_compiles("#include <cstddef>\n#ifndef ${macro}\n#error not ${library}\n#endif\n" ${result})
        if(${result})
            set(found ${library})
            break()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()
