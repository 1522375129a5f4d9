# Compiles misuse.cpp with one misuse selected and passes when the compile fails with the hint
# in its output, before the compiler's second error unless ANYWHERE is set (where a standard
# library reports other faults first).
#   cmake -DCOMMAND=<compiler and its arguments, joined by "|"> -DHINT=<text> [-DANYWHERE=ON] -P expect_hint.cmake
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
    message(FATAL_ERROR "compiled, where it should fail: ${command}")
endif()
string(FIND "${out}" "${HINT}" hintAt)
if(hintAt EQUAL -1)
    message(FATAL_ERROR "the errors do not say \"${HINT}\":\n${out}")
endif()
if(NOT ANYWHERE)
    # Where the second error starts, if there is one ("error:" and clang's "error generated").
    string(FIND "${out}" "error:" first)
    math(EXPR rest "${first} + 6")
    string(SUBSTRING "${out}" ${rest} -1 after)
    string(FIND "${after}" "error:" second)
    if(NOT second EQUAL -1)
        math(EXPR second "${second} + ${rest}")
        if(hintAt GREATER second)
            message(FATAL_ERROR "\"${HINT}\" comes only after the first error:\n${out}")
        endif()
    endif()
endif()
