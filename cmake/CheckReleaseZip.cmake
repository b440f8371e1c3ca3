cmake_minimum_required(VERSION 3.25)
# Makes the Windows release zip with CPACK from CONFIG into WORK, as
# scripts/package.sh does, then opens it: it must hold one folder with
# Quelmora.exe (32-bit GUI), report-dump.exe (32-bit console) and README.txt,
# and the two programs must import Windows DLLs only.
# cmake -DCPACK=... -DCONFIG=... -DWORK=... -DVERSION=... -DOBJDUMP=... -P CheckReleaseZip.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${WORK}
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(folder Quelmora-${VERSION}-win32)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/${folder}.zip)
  message(FATAL_ERROR "cpack made no ${folder}.zip:\n${log}")
endif()

file(ARCHIVE_EXTRACT INPUT ${WORK}/${folder}.zip DESTINATION ${WORK}/unpacked)
file(GLOB_RECURSE held RELATIVE ${WORK}/unpacked LIST_DIRECTORIES true ${WORK}/unpacked/*)
list(SORT held)
set(expected ${folder} ${folder}/Quelmora.exe ${folder}/README.txt ${folder}/report-dump.exe)
if(NOT held STREQUAL expected)
  message(FATAL_ERROR "the zip holds ${held}, not ${expected}")
endif()
set(unpacked ${WORK}/unpacked/${folder})

# The PE header's machine and subsystem, as objdump reads them.
foreach(check IN ITEMS "Quelmora.exe;Windows GUI" "report-dump.exe;Windows CUI")
  list(GET check 0 program)
  list(GET check 1 subsystem)
  execute_process(COMMAND ${OBJDUMP} -p ${unpacked}/${program} OUTPUT_VARIABLE dump
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dump MATCHES "file format pei-i386")
    message(FATAL_ERROR "${program} is not a 32-bit x86 Windows program")
  endif()
  if(NOT dump MATCHES "\nSubsystem[ \t]+[0-9a-f]+[ \t]+\\(${subsystem}\\)")
    message(FATAL_ERROR "${program} is not a ${subsystem} program")
  endif()
endforeach()

# This version's text, with Notepad's line ends: file(READ) drops the CRs,
# so the ends are counted in the bytes.
file(READ ${unpacked}/README.txt readme)
file(READ ${unpacked}/README.txt bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
string(REPLACE "0d 0a " "" bare "${bytes}")
if(NOT readme MATCHES "^Quelmora ${VERSION}\n" OR bare MATCHES "(^| )(0a|0d) ")
  message(FATAL_ERROR "README.txt must start with \"Quelmora ${VERSION}\" and end its lines with CR LF")
endif()

set(FILES ${unpacked}/Quelmora.exe ${unpacked}/report-dump.exe)
include(${CMAKE_CURRENT_LIST_DIR}/CheckImports.cmake)
