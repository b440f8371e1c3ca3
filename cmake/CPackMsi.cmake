# Run by cpack once it has made the release zip (CPACK_POST_BUILD_SCRIPTS):
# the Windows Installer package of the same staged programs, signed or not
# as they are, beside the zip; then the package itself is signed when asked.
include(${CMAKE_CURRENT_LIST_DIR}/Authenticode.cmake)
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_DIRECTORY}/Quelmora.exe)
get_filename_component(PROGRAMS "${programs}" DIRECTORY)
set(VERSION ${CPACK_PACKAGE_VERSION})
set(HOME_PAGE ${CPACK_QUELMORA_HOME_PAGE})
set(OUTPUT ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
include(${CMAKE_CURRENT_LIST_DIR}/MakeMsi.cmake)
quelmora_sign(${OUTPUT})
message(STATUS "package: ${OUTPUT} generated.")
