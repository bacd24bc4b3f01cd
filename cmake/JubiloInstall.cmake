# The installed layout: the programs side by side in PREFIX/libexec/jubilo (so the swapper
# finds pkunzip beside itself and no short name like `manager` lands on the shared PATH), the
# commands in PREFIX/bin as relative links named jubilo-<program>, their man pages in
# PREFIX/share/man/man1 and the shipped data files in PREFIX/share/jubilo.
include(GNUInstallDirs)

set(JUBILO_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/jubilo)
set(JUBILO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/jubilo)
set(JUBILO_MAN_DIR ${PROJECT_SOURCE_DIR}/docs/man)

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

# jubilo_install_command(TARGET): the program into PREFIX/libexec/jubilo, the link
# PREFIX/bin/jubilo-TARGET to it and its man page docs/man/jubilo-TARGET.1.
function(jubilo_install_command target)
    jubilo_install_program(${target})
    set(program ${target})
    set(command jubilo-${target})
    set(bindir ${CMAKE_INSTALL_BINDIR})
    set(libexecdir ${JUBILO_INSTALL_LIBEXECDIR})
    string(CONFIGURE "${JUBILO_LINK_CODE}" code @ONLY)
    install(CODE "${code}")
    install(FILES ${JUBILO_MAN_DIR}/${command}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
