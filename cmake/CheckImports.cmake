cmake_minimum_required(VERSION 3.25)
# Fails when one of FILES imports a DLL that is not part of Windows itself
# (a MinGW runtime DLL such as libstdc++-6.dll, say).
set(windows_dlls
    kernel32.dll user32.dll gdi32.dll comctl32.dll shell32.dll advapi32.dll msvcrt.dll
    ole32.dll oleaut32.dll oleacc.dll uxtheme.dll)
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
  foreach(entry IN LISTS names)
    string(REPLACE "DLL Name: " "" dll "${entry}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST windows_dlls AND NOT dll MATCHES "^api-ms-win-")
      message(FATAL_ERROR "${file} imports ${dll}, which Windows does not provide")
    endif()
    message(STATUS "${file}: ${dll}")
  endforeach()
endforeach()
