# Run by cpack once it has installed the release into its staging folder,
# before it packs it (CPACK_PRE_BUILD_SCRIPTS): the programs are signed when
# asked (Authenticode.cmake), and every staged file takes the time
# SOURCE_DATE_EPOCH gives, so that the archive's times are those of the
# commit and not of the build.
include(${CMAKE_CURRENT_LIST_DIR}/Authenticode.cmake)
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_DIRECTORY}/*.exe)
foreach(program IN LISTS programs)
  quelmora_sign(${program})
endforeach()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${staged} COMMAND_ERROR_IS_FATAL ANY)
endif()
