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

# One test executable, run by CTest through the Wine wrapper in the build's prefix.
function(pdx_test name)
    cmake_parse_arguments(arg "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    pdx_executable(${name} SOURCES ${arg_SOURCES} LIBS ${arg_LIBS} gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT}
        ENVIRONMENT "WINE_PREFIX_DIR=${CMAKE_BINARY_DIR}/.wineprefix")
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

# A 64 KB filesystem mounted around one test of the parent folder, which finds it through the
# environment variable as a Wine path (as root only; without it the test skips). Called from
# a subfolder that pdx_tests_in_folder adds before it makes the folder's tests.
function(pdx_small_disk_for test variable)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/small-disk)
    set(script ${PROJECT_SOURCE_DIR}/cmake/small-disk.sh)
    add_test(NAME ${test}_small_disk_mount COMMAND sh ${script} mount ${dir})
    add_test(NAME ${test}_small_disk_umount COMMAND sh ${script} umount ${dir})
    set_tests_properties(${test}_small_disk_mount PROPERTIES FIXTURES_SETUP ${test}_small_disk)
    set_tests_properties(${test}_small_disk_umount PROPERTIES FIXTURES_CLEANUP ${test}_small_disk)
    # A deferred call reads its arguments when it runs: put the values in now.
    cmake_language(EVAL CODE "
        cmake_language(DEFER DIRECTORY [[${CMAKE_CURRENT_SOURCE_DIR}/..]]
            CALL pdx_small_disk_required [[${test}]] [[${variable}]] [[${dir}]])")
endfunction()

function(pdx_small_disk_required test variable dir)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${test}_small_disk)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${variable}=Z:${dir}")
endfunction()
