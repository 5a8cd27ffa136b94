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

# The key of the log-text scrambling: 32 bytes as 64 hexadecimal digits, first byte first.
# Whoever reads the logs back needs the same value.
set(PDX_SCRAMBLE_TABLE "B8D0B85F428FCA45EECC50B3F51F6E343A75AB8A3F5DE64473AFBD00A29ED2AE" CACHE STRING
    "The 32-byte scramble table of the log texts, as 64 hexadecimal digits")
string(LENGTH "${PDX_SCRAMBLE_TABLE}" length)
if(NOT length EQUAL 64 OR NOT PDX_SCRAMBLE_TABLE MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "PDX_SCRAMBLE_TABLE: 64 hexadecimal digits are needed, not '${PDX_SCRAMBLE_TABLE}'")
endif()
string(REGEX REPLACE "(..)" "0x\\1, " PDX_SCRAMBLE_TABLE_BYTES "${PDX_SCRAMBLE_TABLE}")

# The value of "DBNumber" under HKEY_LOCAL_MACHINE "SOFTWARE\Halvex\DatabaseType" that switches
# plain logging on.
set(PDX_PLAIN_LOG_NUMBER 8731 CACHE STRING
    "The registry number that lets log texts go out plain (a 32-bit signed integer)")
if(NOT PDX_PLAIN_LOG_NUMBER MATCHES "^-?[0-9]+$"
   OR PDX_PLAIN_LOG_NUMBER LESS -2147483648 OR PDX_PLAIN_LOG_NUMBER GREATER 2147483647)
    message(FATAL_ERROR "PDX_PLAIN_LOG_NUMBER: a 32-bit signed integer is needed, not '${PDX_PLAIN_LOG_NUMBER}'")
endif()

set(PDX_GOOGLETEST_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's source tree, built with the project's compiler for the tests")

# The crash reporter: its report file beside the program, the file's size limit in bytes, and
# whom "mail bug report" addresses (empty: the user fills it in).
set(PDX_CRASH_REPORT_FILE "bugreport.txt" CACHE STRING "Name of the crash reporter's report file beside the program")
set(PDX_CRASH_REPORT_LIMIT 50000 CACHE STRING "Size limit of the report file in bytes")
set(PDX_CRASH_MAIL_RECIPIENT "" CACHE STRING "Mail address the crash reporter sends bug reports to; may be empty")
if(PDX_CRASH_REPORT_FILE STREQUAL "" OR PDX_CRASH_REPORT_FILE MATCHES "[/\\\\:*?\"<>|]")
    message(FATAL_ERROR "PDX_CRASH_REPORT_FILE: \"${PDX_CRASH_REPORT_FILE}\" is not a plain file name")
endif()
if(NOT PDX_CRASH_REPORT_LIMIT MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "PDX_CRASH_REPORT_LIMIT: \"${PDX_CRASH_REPORT_LIMIT}\" is not a positive number of bytes")
endif()
if(PDX_CRASH_MAIL_RECIPIENT MATCHES "[\\\"]")
    message(FATAL_ERROR "PDX_CRASH_MAIL_RECIPIENT: \"${PDX_CRASH_MAIL_RECIPIENT}\" holds a quote or backslash")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/Settings.h.in ${CMAKE_BINARY_DIR}/generated/Settings.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
