# The project's targets: static libraries and programs over them, all with the project's
# warnings, each compiled with an include folder of its own that holds only the headers its
# layer may include.

# The layers, lowest first: platform <- codec <- data and tui <- the programs. For each top
# folder of code, the top folders whose headers its files may include: its own and the layers
# below (data and tui know nothing of each other).
# A program includes no other program's headers (the board tool's test compares it with the
# manager's holiday editor, but the tests may include anything). scripts/check-layers holds
# the same table, and tests/layers/include_roots_test.py checks that the two agree.
set(JUBILO_MAY_INCLUDE_platform platform)
set(JUBILO_MAY_INCLUDE_codec platform codec)
set(JUBILO_MAY_INCLUDE_data platform codec data)
set(JUBILO_MAY_INCLUDE_tui platform codec tui)
foreach(program swapper manager convert extractor tools board service)
    set(JUBILO_MAY_INCLUDE_${program} platform codec data tui ${program})
endforeach()
# Headers for the tests and the fuzzers alone: left out of every include folder but that of
# the library they belong to (a library marked TESTS_ONLY, which no program links).
set(JUBILO_TEST_ONLY_HEADERS platform/test_backend.h)

# jubilo_include_root(TARGET [TESTS_ONLY]): TARGET's include folder build/include/TARGET,
# links to just the top folders that its folder's layer may include, so that an include of
# a header of a layer above, or of another program, is not found and fails to compile. A
# folder holding a test-only header is linked header by header, without it (TESTS_ONLY: with
# it). Code positions in the headers stay project-relative ("platform/safefile.h:120").
function(jubilo_include_root target)
    cmake_parse_arguments(ARG "TESTS_ONLY" "" "" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" folder "${folder}")
    if(NOT DEFINED JUBILO_MAY_INCLUDE_${folder})
        message(FATAL_ERROR "${target}: ${folder}/ has no place in the layers: add it to the "
            "table in cmake/JubiloTargets.cmake and scripts/check-layers")
    endif()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(allowed ${JUBILO_MAY_INCLUDE_${folder}})
        set(left_out "")
        if(NOT ARG_TESTS_ONLY)
            foreach(header ${JUBILO_TEST_ONLY_HEADERS})
                if(header MATCHES "^${allowed}/")
                    list(APPEND left_out ${header})
                endif()
            endforeach()
        endif()
        if(NOT left_out)
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${allowed} ${root}/${allowed} SYMBOLIC)
            continue()
        endif()
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
            ${PROJECT_SOURCE_DIR}/${allowed}/*.h)
        list(REMOVE_ITEM headers ${left_out})
        foreach(header ${headers})
            get_filename_component(parent ${root}/${header} DIRECTORY)
            file(MAKE_DIRECTORY ${parent})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
        endforeach()
    endforeach()
    # Private: a target's include folder is its own, and reaches no target that links it.
    # The tests, the fuzzers and the benchmarks have the whole tree as theirs.
    target_include_directories(${target} PRIVATE ${root})
    target_compile_options(${target} PRIVATE -ffile-prefix-map=${root}/=)
endfunction()

# jubilo_library(NAME SOURCES... LINK LIBS... [TESTS_ONLY])
function(jubilo_library name)
    cmake_parse_arguments(ARG "TESTS_ONLY" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    if(ARG_TESTS_ONLY)
        jubilo_include_root(${name} TESTS_ONLY)
    else()
        jubilo_include_root(${name})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    jubilo_warnings(${name})
endfunction()

# jubilo_program(NAME SOURCES... LINK LIBS...): built into build/bin.
function(jubilo_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    jubilo_include_root(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    jubilo_warnings(${name})
endfunction()

# jubilo_layer(NAME LINK LIBS...): a library of every .cpp of the current folder and the folders
# under it but main.cpp.
function(jubilo_layer name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    jubilo_library(${name} SOURCES ${sources} ${ARGN})
endfunction()
