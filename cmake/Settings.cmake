# Values that must not live in code: cache variables, handed to the code through one generated header.
set(PDX_PAYLOAD_DIR "" CACHE PATH "Folder holding files.1, PdxUpdater.exe and PdxUpdater.QRT; empty builds the sample payload")

configure_file(${CMAKE_CURRENT_LIST_DIR}/Settings.h.in ${CMAKE_BINARY_DIR}/generated/Settings.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
