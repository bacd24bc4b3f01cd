# Strict warnings for every target of the project; -Werror in the development build.
option(JUBILO_WERROR "Treat warnings as errors" ON)

function(jubilo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(JUBILO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
