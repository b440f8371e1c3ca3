cmake_minimum_required(VERSION 3.25)
# Makes the Windows Installer package of the two 32-bit programs with wixl
# (resources/msi/quelmora.wxs) and msibuild, both from Debian's msitools.
#
#   cmake -DVERSION=1.2.3 -DPROGRAMS=<folder with Quelmora.exe and report-dump.exe>
#         -DHOME_PAGE=http://... -DOUTPUT=<file.msi> -P MakeMsi.cmake
#
# The same inputs give the same bytes: the product code follows from the
# version, the package code from everything that goes in, and the times
# (the files' in the cabinet, the package's creation) are SOURCE_DATE_EPOCH's,
# else now.
foreach(input VERSION PROGRAMS HOME_PAGE OUTPUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "MakeMsi.cmake: ${input} is not set")
  endif()
endforeach()
set(sources ${CMAKE_CURRENT_LIST_DIR}/../resources)
# Never changes: Windows Installer finds an older Quelmora by it.
set(upgrade_code E80421F4-A4B5-4772-B475-C38D3D1A8D92)

foreach(tool wixl msibuild faketime)
  find_program(${tool}_path ${tool})
  if(NOT ${tool}_path)
    message(FATAL_ERROR "MakeMsi.cmake: ${tool} is missing (scripts/setup.sh installs it)")
  endif()
endforeach()

# wixl finds the files relative to the description, so all of them go into
# one folder, with one time.
get_filename_component(output ${OUTPUT} ABSOLUTE)
set(stage ${output}.stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY ${PROGRAMS}/Quelmora.exe ${PROGRAMS}/report-dump.exe ${sources}/quelmora.ico
          ${sources}/msi/quelmora.wxs ${sources}/msi/environment.idt
     DESTINATION ${stage})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  string(TIMESTAMP epoch "%s" UTC)
endif()
file(GLOB staged ${stage}/*)
execute_process(COMMAND touch -d @${epoch} ${staged} COMMAND_ERROR_IS_FATAL ANY)

string(UUID product_code NAMESPACE ${upgrade_code} NAME "product ${VERSION}" TYPE SHA1 UPPER)
set(contents "${VERSION} ${HOME_PAGE} ${epoch}")
foreach(file IN LISTS staged)
  file(SHA256 ${file} hash)
  string(APPEND contents " ${hash}")
endforeach()
string(UUID package_code NAMESPACE ${upgrade_code} NAME "package ${contents}" TYPE SHA1 UPPER)

# wixl stamps the package with the clock's time: faketime holds the clock at
# the epoch, in UTC, as the cabinet's file times are read in local time.
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE date
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${output})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${faketime_path} ${date}
          ${wixl_path} --arch x86 -D Version=${VERSION} -D ProductCode=${product_code}
          -D UpgradeCode=${upgrade_code} -D HomePage=${HOME_PAGE} -o ${output} quelmora.wxs
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0 OR NOT EXISTS ${output})
  message(FATAL_ERROR "wixl made no ${output}:\n${log}")
endif()

# wixl has no Environment element: the PATH entry is a table of its own,
# whose two actions run where Windows Installer's standard sequence has
# them. In its Name, "=" sets the variable, "-" takes our part away again
# with the component, "*" makes it the system's; "[~];" in its Value appends
# to what is there. Last, the package code, which wixl makes up at random.
execute_process(
  COMMAND ${msibuild_path} ${output} -i ${stage}/environment.idt
          -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
          -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
          -s "Quelmora ${VERSION}" Quelmora "Intel;1033" "{${package_code}}"
  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  file(REMOVE ${output})
  message(FATAL_ERROR "msibuild could not finish ${output}:\n${log}")
endif()
file(REMOVE_RECURSE ${stage})
