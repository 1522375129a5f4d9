# Compiles misuse.cpp with one misuse selected, with the quoted source lines and without, and
# passes when both compiles fail in at most MAX_LINES lines of errors, the one without the quoted
# lines with the hint in the first error's message (not in a note: a compiler that lists the
# candidates of an ambiguous call quotes the hint there too), unless ANYWHERE is set (where a
# standard library reports other faults first: anywhere in the errors) or QUOTED (the one with
# the quoted lines, where only a source line the first error's notes quote can say it), and
# NAMES, if given, likewise: the type the call gave.
# SELECT holds the options that select the misuse (its macro, or a file that defines it), which
# come after PRECOMPILED's, if given: the options that take misuse.cpp's includes precompiled;
# with the environment's CORVANE_MISUSE_PLAIN=1, each compile runs without them too and must say
# the same.
#   cmake -DCOMMAND=<compiler and its arguments, joined by "|"> [-DPRECOMPILED=<options, joined so>]
#         -DSELECT=<options, joined so> -DNO_QUOTED_LINES=<flag> -DHINT=<text> -DMAX_LINES=<n>
#         [-DANYWHERE=ON] [-DQUOTED=ON] [-DNAMES=<text>] -P expect_hint.cmake
cmake_policy(SET CMP0054 NEW)  # "HINT" below is a text, not the variable
string(REPLACE "|" ";" command "${COMMAND}")
string(REPLACE "|" ";" precompiled "${PRECOMPILED}")
string(REPLACE "|" ";" select "${SELECT}")
string(REPLACE "{semicolon}" ";" HINT "${HINT}")

# The output of the compile, which must fail, in at most MAX_LINES lines.
function(compile_failing out)
    execute_process(COMMAND ${command} ${precompiled} ${select} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
    if(result EQUAL 0)
        message(FATAL_ERROR "compiled, where it should fail: ${command} ${precompiled} ${select} ${ARGN}")
    endif()
    # clang starts the include chain of an error in a header with the precompiled header itself,
    # "included from misuse.cpp:1" (its #line), a line no plain compile has: left out, so that
    # the errors are counted and read as a plain compile's.
    if(precompiled)
        string(REGEX REPLACE "In file included from [^\n]*/misuse\\.cpp:1:\n" "" errors "${errors}")
    endif()
    if(precompiled AND "$ENV{CORVANE_MISUSE_PLAIN}" STREQUAL "1")
        execute_process(COMMAND ${command} ${select} ${ARGN} OUTPUT_VARIABLE plain ERROR_VARIABLE plain)
        # The one difference taken: g++ says a file the command line includes (the misused
        # call's) is included from "<command-line>", and after a precompiled header from a line
        # of it, "<command-line>:31".
        string(REGEX REPLACE "included from <command-line>:[0-9]+:" "included from <command-line>:" errorsWithoutLine "${errors}")
        if(NOT plain STREQUAL errorsWithoutLine)
            message(FATAL_ERROR "the compile with the precompiled includes says:\n${errors}\n"
                                "and without them (${command} ${select} ${ARGN}):\n${plain}")
        endif()
    endif()
    string(REGEX MATCHALL "\n" newlines "${errors}")
    list(LENGTH newlines lines)
    message("${lines} lines of errors (${ARGN})")
    if(lines GREATER MAX_LINES)
        message(FATAL_ERROR "${lines} lines of errors, more than ${MAX_LINES} (${command} ${precompiled} ${select} ${ARGN}):\n${errors}")
    endif()
    set(${out} "${errors}" PARENT_SCOPE)
endfunction()

compile_failing(withoutQuotes ${NO_QUOTED_LINES})
compile_failing(withQuotes)
if(QUOTED)
    set(out "${withQuotes}")
else()
    set(out "${withoutQuotes}")
endif()

# The first error's own line (its message), and where the second error starts, if there is one
# ("error:" and clang's "error generated").
string(FIND "${out}" "error:" first)
string(SUBSTRING "${out}" ${first} -1 fromFirst)
string(FIND "${fromFirst}" "\n" lineEnd)
string(SUBSTRING "${fromFirst}" 0 ${lineEnd} firstMessage)
math(EXPR rest "${first} + 6")
string(SUBSTRING "${out}" ${rest} -1 after)
string(FIND "${after}" "error:" second)
if(NOT second EQUAL -1)
    math(EXPR second "${second} + ${rest}")
endif()

# Where text says what is wanted (-1 where it does not): a type's name anywhere, the hint whole,
# between the quotes of a text (g++ gives the hint as a template argument, a quoted source line
# as the declaration's) or from "is unavailable: " to the end of a line (clang gives an
# unavailable declaration's message so), so that a hint with more before or after the expected
# text fails.
function(find_wanted wanted text out)
    if(NOT wanted STREQUAL "HINT")
        string(FIND "${text}" "${${wanted}}" at)
    else()
        string(FIND "${text}\n" "\"${HINT}\"" at)
        string(FIND "${text}\n" "is unavailable: ${HINT}\n" atLineEnd)
        if(at EQUAL -1 OR (atLineEnd GREATER -1 AND atLineEnd LESS at))
            set(at ${atLineEnd})
        endif()
    endif()
    set(${out} ${at} PARENT_SCOPE)
endfunction()

foreach(wanted HINT NAMES)
    if("${${wanted}}" STREQUAL "")
        continue()
    endif()
    find_wanted(${wanted} "${out}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the errors do not say \"${${wanted}}\" (whole, for a hint):\n${out}")
    endif()
    if(ANYWHERE)
        continue()
    elseif(QUOTED)
        # Before the second error: in a source line the first one's notes quote.
        if(NOT second EQUAL -1 AND at GREATER second)
            message(FATAL_ERROR "\"${${wanted}}\" comes only after the first error:\n${out}")
        endif()
    else()
        find_wanted(${wanted} "${firstMessage}" inMessage)
        if(inMessage EQUAL -1)
            message(FATAL_ERROR "the first error's message does not say \"${${wanted}}\" (a note or a later error does):\n${out}")
        endif()
    endif()
endforeach()
