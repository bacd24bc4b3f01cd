# The installed layout: the programs side by side in PREFIX/libexec/jubilo (so the swapper
# finds pkunzip beside itself and no short name like `manager` lands on the shared PATH), the
# commands in PREFIX/bin as relative links named jubilo-<program>, their man pages in
# PREFIX/share/man/man1, their bash completion in PREFIX/share/bash-completion/completions,
# the systemd units of the daily run and the shipped data files in PREFIX/share/jubilo.
include(GNUInstallDirs)

# The man pages are made from each program's --help and --version (help2man), so that the
# two cannot tell different things.
find_program(JUBILO_HELP2MAN help2man)
if(NOT JUBILO_HELP2MAN AND NOT JUBILO_FUZZ)
    message(FATAL_ERROR "help2man is needed for the man pages: run scripts/install-deps")
endif()

# Where the systemd units go: PREFIX/lib/systemd/system, which systemd searches for
# /usr/local; a package for a distribution that keeps them elsewhere sets its folder.
set(JUBILO_SYSTEMD_UNITDIR lib/systemd/system CACHE PATH
    "The folder of the systemd units (relative: in the install prefix)")

set(JUBILO_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/jubilo)
set(JUBILO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/jubilo)
set(JUBILO_MAN_DIR ${PROJECT_SOURCE_DIR}/docs/man)
set(JUBILO_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Run at install time: the link $DESTDIR/PREFIX/@bindir@/@command@ to the program
# @program@ in PREFIX/@libexecdir@, as a relative path, so the tree can be moved whole. The
# folders are taken from the install's own prefix (`cmake --install --prefix`).
set(JUBILO_LINK_CODE [=[
block(PROPAGATE CMAKE_INSTALL_MANIFEST_FILES)
    set(bin "@bindir@")
    set(libexec "@libexecdir@")
    if(NOT IS_ABSOLUTE "${bin}")
        set(bin "${CMAKE_INSTALL_PREFIX}/${bin}")
    endif()
    if(NOT IS_ABSOLUTE "${libexec}")
        set(libexec "${CMAKE_INSTALL_PREFIX}/${libexec}")
    endif()
    file(RELATIVE_PATH target "${bin}" "${libexec}/@program@")
    set(link "$ENV{DESTDIR}${bin}/@command@")
    message(STATUS "Installing: ${link} -> ${target}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${bin}")
    file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${bin}/@command@")
endblock()
]=])

# jubilo_install_program(TARGET): the program into PREFIX/libexec/jubilo.
function(jubilo_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${JUBILO_INSTALL_LIBEXECDIR})
endfunction()

# jubilo_man_page(TARGET COMMAND): build/man/COMMAND.1 from the program's --help and
# --version and docs/man/COMMAND.h2m, made again whenever the program is.
function(jubilo_man_page target command)
    set(page ${CMAKE_BINARY_DIR}/man/${command}.1)
    set(include ${JUBILO_MAN_DIR}/${command}.h2m)
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${JUBILO_HELP2MAN} -DPROGRAM=$<TARGET_FILE:${target}>
            -DINCLUDE=${include} -DOUTPUT=${page} "-DSOURCE=Jubilo ${PROJECT_VERSION}"
            -P ${PROJECT_SOURCE_DIR}/cmake/JubiloManPage.cmake
        DEPENDS ${target} ${include} ${PROJECT_SOURCE_DIR}/cmake/JubiloManPage.cmake
        COMMENT "Making the man page ${command}.1"
        VERBATIM)
    add_custom_target(${target}_man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# jubilo_install_command(TARGET): the program into PREFIX/libexec/jubilo, the link
# PREFIX/bin/jubilo-TARGET to it, its man page and its bash completion.
function(jubilo_install_command target)
    jubilo_install_program(${target})
    set(program ${target})
    set(command jubilo-${target})
    set(bindir ${CMAKE_INSTALL_BINDIR})
    set(libexecdir ${JUBILO_INSTALL_LIBEXECDIR})
    string(CONFIGURE "${JUBILO_LINK_CODE}" code @ONLY)
    install(CODE "${code}")
    jubilo_man_page(${target} ${command})
    install(FILES ${PROJECT_SOURCE_DIR}/dist/jubilo.bash-completion
        DESTINATION ${JUBILO_BASH_COMPLETION_DIR} RENAME ${command})
endfunction()

# Run at install time: the systemd unit @unit@ from dist/@unit@.in, with the commands' and
# programs' folders of the install's own prefix put in.
set(JUBILO_UNIT_CODE [=[
block(PROPAGATE CMAKE_INSTALL_MANIFEST_FILES)
    set(unitdir "@unitdir@")
    if(NOT IS_ABSOLUTE "${unitdir}")
        set(unitdir "${CMAKE_INSTALL_PREFIX}/${unitdir}")
    endif()
    set(JUBILO_BINDIR "${CMAKE_INSTALL_PREFIX}/@bindir@")
    set(JUBILO_LIBEXECDIR "${CMAKE_INSTALL_PREFIX}/@libexecdir@")
    file(READ "@source@" text)
    string(CONFIGURE "${text}" text @ONLY)
    message(STATUS "Installing: $ENV{DESTDIR}${unitdir}/@unit@")
    file(WRITE "$ENV{DESTDIR}${unitdir}/@unit@" "${text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${unitdir}/@unit@")
endblock()
]=])

# The daily run as systemd units: the template service and timer whose instance is the
# board's data folder, and the program that starts the swapper as that folder's owner.
function(jubilo_install_units)
    set(unitdir ${JUBILO_SYSTEMD_UNITDIR})
    set(bindir ${CMAKE_INSTALL_BINDIR})
    set(libexecdir ${JUBILO_INSTALL_LIBEXECDIR})
    foreach(unit jubilo-swapper@.service jubilo-swapper@.timer)
        set(source ${PROJECT_SOURCE_DIR}/dist/${unit}.in)
        string(CONFIGURE "${JUBILO_UNIT_CODE}" code @ONLY)
        install(CODE "${code}")
    endforeach()
    jubilo_install_program(run-as-owner)
endfunction()
