# The project's targets: static libraries whose headers are found from the repository root,
# and programs over them, all with the project's warnings.

# jubilo_library(NAME SOURCES... LINK LIBS...)
function(jubilo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    jubilo_warnings(${name})
endfunction()

# jubilo_program(NAME SOURCES... LINK LIBS...): built into build/bin.
function(jubilo_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    jubilo_warnings(${name})
endfunction()

# jubilo_layer(NAME LINK LIBS...): a library of every .cpp of the current folder but main.cpp.
function(jubilo_layer name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    jubilo_library(${name} SOURCES ${sources} ${ARGN})
endfunction()
