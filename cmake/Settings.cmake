# The build's settings: cache variables with their default values, checked here and handed to
# the code through one generated header (Settings.h, reachable from every target).

set(PDX_PAYLOAD_DIR "" CACHE PATH
    "Folder holding files.1, PdxUpdater.exe and PdxUpdater.QRT; empty builds the sample payload")
if(PDX_PAYLOAD_DIR)
    if(NOT IS_DIRECTORY "${PDX_PAYLOAD_DIR}")
        message(FATAL_ERROR "PDX_PAYLOAD_DIR: there is no folder ${PDX_PAYLOAD_DIR}")
    endif()
    set(missing "")
    foreach(file files.1 PdxUpdater.exe PdxUpdater.QRT)
        if(NOT EXISTS "${PDX_PAYLOAD_DIR}/${file}")
            list(APPEND missing ${file})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "PDX_PAYLOAD_DIR: the folder ${PDX_PAYLOAD_DIR} lacks ${missing} "
            "(a payload folder holds files.1, PdxUpdater.exe and PdxUpdater.QRT)")
    endif()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/Settings.h.in ${CMAKE_BINARY_DIR}/generated/Settings.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
