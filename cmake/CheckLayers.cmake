# Fails when an include points up a layer: platform/ including setup/ or installer/, installer/
# including setup/, the run-time layer or the class library including the crash reporter.
# Run as a test: cmake -DROOT=<source folder> -P CheckLayers.cmake
# Includes are read as written, from the source root or relative to the including file.
cmake_minimum_required(VERSION 3.20)

# Each layer and the layers above it, which it must not include.
set(above_platform setup installer)
set(above_installer setup)
# The crash reporter hooks into the class library through its handler, never the other way.
set(above_platform/rtl platform/vcl platform/crashreport)
set(above_platform/vcl platform/crashreport)

set(faults "")
foreach(layer platform installer platform/rtl platform/vcl)
    file(GLOB_RECURSE files "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.rc")
    foreach(file ${files})
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        get_filename_component(folder "${file}" DIRECTORY)
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" target "${line}")
            if(target MATCHES "^\\.\\.?/")
                get_filename_component(target "${folder}/${target}" ABSOLUTE)
                file(RELATIVE_PATH target "${ROOT}" "${target}")
            endif()
            string(REGEX MATCH "^[^/]+" top "${target}")
            string(REGEX MATCH "^[^/]+/[^/]+" sublayer "${target}")
            if(NOT top IN_LIST above_${layer} AND sublayer IN_LIST above_${layer})
                set(top ${sublayer})
            endif()
            if(top IN_LIST above_${layer})
                file(RELATIVE_PATH where "${ROOT}" "${file}")
                string(APPEND faults "\n  ${where} includes ${target}: ${layer}/ must not include ${top}/")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that point up a layer (arrows point down: setup -> installer -> platform):${faults}")
endif()
message(STATUS "Every include of platform/ and installer/ points down")
