# Helpers for the project's own targets: warnings on, includes from the source root.

# A layer's library: every .cpp of the folder but those named after EXCLUDE.
function(pdx_library name)
    cmake_parse_arguments(arg "" "" "EXCLUDE;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${arg_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ${arg_LIBS})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_LIBS})
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
    if(sources)
        target_compile_options(${name} PRIVATE -Wall -Wextra)
    endif()
endfunction()

function(pdx_executable name)
    cmake_parse_arguments(arg "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    if(arg_GUI)
        set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    target_link_libraries(${name} PRIVATE ${arg_LIBS})
endfunction()

# A test program passes only when GoogleTest printed its closing summary and no failure: a
# program that dies before the summary fails even when Wine hands back an exit code of 0.
set(PDX_GTEST_VERDICT
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")

# One test executable, run by CTest through the emulator (when cross-compiling: Wine in the
# build's prefix). A case that pdx_small_disk_case named for it runs in a CTest entry of its
# own, <name>_full_disk.
function(pdx_test name)
    cmake_parse_arguments(arg "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    pdx_executable(${name} SOURCES ${arg_SOURCES} LIBS ${arg_LIBS} gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 300)
    endif()
    set(case ${PDX_SMALL_DISK_CASE_${name}})
    if(case)
        add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${case} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        pdx_small_disk_test(${name}_full_disk ${name} ${case} ${arg_TIMEOUT})
    else()
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} ${PDX_GTEST_VERDICT})
endfunction()

# Every <unit>_test.cpp of the folder becomes its own test, linked with the given libraries;
# every subfolder with a CMakeLists.txt (test children, fixtures) is added first.
function(pdx_tests_in_folder)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(test ${tests})
        get_filename_component(name ${test} NAME_WE)
        pdx_test(${name} SOURCES ${test} LIBS ${ARGN})
    endforeach()
endfunction()

# Runs the test case (a GoogleTest filter) of the folder's test executable in a CTest entry of its
# own, <test>_full_disk, on a 64 KB filesystem that the test finds through PDX_SMALL_DISK (see
# tests/support/SmallDisk.h). Mounting needs root on a Linux host: without it, and on other
# hosts, the case skips and CTest shows the entry as skipped. Called before pdx_tests_in_folder.
function(pdx_small_disk_case test case)
    set(PDX_SMALL_DISK_CASE_${test} ${case} PARENT_SCOPE)
endfunction()

function(pdx_small_disk_test entry test case timeout)
    add_test(NAME ${entry} COMMAND ${test} --gtest_filter=${case} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${entry} PROPERTIES TIMEOUT ${timeout} ${PDX_GTEST_VERDICT}
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    if(CMAKE_HOST_UNIX)
        set(dir ${CMAKE_CURRENT_BINARY_DIR}/${entry})
        set(script ${PROJECT_SOURCE_DIR}/cmake/small-disk.sh)
        add_test(NAME ${entry}_mount COMMAND sh ${script} mount ${dir})
        add_test(NAME ${entry}_umount COMMAND sh ${script} umount ${dir})
        set_tests_properties(${entry}_mount PROPERTIES FIXTURES_SETUP ${entry})
        set_tests_properties(${entry}_umount PROPERTIES FIXTURES_CLEANUP ${entry})
        # Wine sees the host's root as drive Z:.
        set_tests_properties(${entry} PROPERTIES FIXTURES_REQUIRED ${entry} ENVIRONMENT "PDX_SMALL_DISK=Z:${dir}")
    endif()
endfunction()
