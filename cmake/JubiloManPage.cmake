# Run by the build (cmake -P): the man page OUTPUT of PROGRAM, made by HELP2MAN from the
# program's --help and --version and the include file INCLUDE (its name, its files, what else
# the help does not tell). The help's "Exit status:" becomes the page's EXIT STATUS section,
# and the example of its "Examples:" keeps its lines, as a text to copy.
# SOURCE_DATE_EPOCH, when set, is the page's date, so a package build gives the same page.
foreach(var HELP2MAN PROGRAM INCLUDE OUTPUT SOURCE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "JubiloManPage.cmake: ${var} is not set")
    endif()
endforeach()
# help2man reads the usage lines ("Usage: ..." and "  or:  ...") into SYNOPSIS, but a usage
# line wrapped onto a line of its own ends them there and leaves the rest in DESCRIPTION. So
# help2man is given the program through a wrapper whose --help joins each wrapped line to the
# usage line before it; --version and the rest of the help are the program's own.
get_filename_component(command ${OUTPUT} NAME_WE)
set(wrapper_dir ${OUTPUT}.d)
file(MAKE_DIRECTORY ${wrapper_dir})
file(WRITE ${wrapper_dir}/${command} [=[#!/bin/sh
if [ "$1" = --help ]; then
    "$JUBILO_MAN_PROGRAM" --help | awk '
        BEGIN { usage = 1 }
        NR == 1 { held = $0; next }
        usage && /^[ 	]/ && !/^[ 	]*or:/ { sub(/^[ 	]+/, " "); held = held $0; next }
        { print held; held = $0 }
        /^$/ { usage = 0 }
        END { print held }'
else
    exec "$JUBILO_MAN_PROGRAM" "$@"
fi
]=])
file(CHMOD ${wrapper_dir}/${command} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{JUBILO_MAN_PROGRAM} ${PROGRAM})
execute_process(
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 "--manual=Jubilo Manual"
        --source=${SOURCE} --include=${INCLUDE} ${wrapper_dir}/${command}
    OUTPUT_VARIABLE page
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "help2man ${PROGRAM}: ${status} ${errors}")
endif()
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" page "${page}")
string(REPLACE ".SS \"Keys:\"" ".SH KEYS" page "${page}")
set(examples ".SH EXAMPLES\n.IP\n")
string(FIND "${page}" "${examples}" at)
if(at GREATER -1)
    string(LENGTH "${examples}" length)
    math(EXPR start "${at} + ${length}")
    string(SUBSTRING "${page}" 0 ${start} before)
    string(SUBSTRING "${page}" ${start} -1 rest)
    string(FIND "${rest}" "\n.SH" end)
    string(SUBSTRING "${rest}" 0 ${end} example)
    string(SUBSTRING "${rest}" ${end} -1 after)
    set(page "${before}.nf\n${example}\n.fi${after}")
endif()
file(REMOVE_RECURSE ${wrapper_dir})
file(WRITE ${OUTPUT} "${page}")
