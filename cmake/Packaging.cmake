# What `cpack` makes (scripts/package.sh): on Linux a Debian package of
# report-dump, on Windows a zip of the two programs and a short README.txt.
# Name and version come from project().
set(QUELMORA_MAINTAINER "Quelmora maintainers <maintainers@quelmora.example>" CACHE STRING
    "Maintainer named in the Debian package: name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reads saved DirectX diagnostic reports")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # Quelmora-<version>-win32.zip, one folder of that name inside holding
  # the two programs and README.txt side by side, as a Windows user expects
  # them; not the bin/ layout of `cmake --install`.
  configure_file(resources/README.txt.in ${CMAKE_BINARY_DIR}/release/README.txt
                 @ONLY NEWLINE_STYLE WIN32)
  install(TARGETS Quelmora report-dump RUNTIME DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)
  install(FILES ${CMAKE_BINARY_DIR}/release/README.txt DESTINATION . COMPONENT release
          EXCLUDE_FROM_ALL)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};release;/")
  # cpack packs the two programs only: it need not build the tests first
  # (scripts/package.sh builds everything before it packs).
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
  # Not stripped again: the programs are linked stripped, and strip would
  # stamp them with the time. Signed when asked, the commit's time on every
  # file (cmake/CPackStage.cmake); beside the shipped build's zip, its
  # Windows Installer package (cmake/CPackMsi.cmake).
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/CPackStage.cmake)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT CMAKE_HOST_WIN32)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/CPackMsi.cmake)
    set(CPACK_QUELMORA_HOME_PAGE "http://${QUELMORA_HOME_PAGE}")
  elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # wixl, msibuild and faketime, which make the package, are Debian's:
    # on Windows cpack makes the zip alone. The hosted workflow makes the
    # package on Linux and installs it on Windows (.github/workflows).
    message(STATUS "cpack makes the release zip only: the Windows Installer package is made on "
                   "Linux (scripts/package.sh)")
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_PACKAGE_NAME quelmora-report-dump)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELMORA_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
         "report-dump prints the DirectX version and five lists (debug levels,\n"
         "input devices, DirectShow filters, video and audio compressors) from\n"
         "reports saved with Windows' DirectX Diagnostic Tool (dxdiag /t), as\n"
         "text or as JSON Lines. It only reads the files.")
  # Dependencies as dpkg-shlibdeps finds them in the program.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

  # Every Debian package carries its copyright and a changelog, compressed
  # with gzip -9n. The changelog's one entry takes the version from project()
  # and the date of this configuration (SOURCE_DATE_EPOCH when set).
  set(deb_doc_dir ${CMAKE_BINARY_DIR}/debian-doc)
  string(TIMESTAMP QUELMORA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(resources/debian/changelog.in ${deb_doc_dir}/changelog @ONLY)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${deb_doc_dir}/changelog
                  OUTPUT_FILE ${deb_doc_dir}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES resources/debian/copyright ${deb_doc_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_PACKAGE_NAME})
endif()

include(CPack)

# Each test makes its package with cpack, as scripts/package.sh does, into a
# folder of its own, and opens it. None in the sanitizer build, which is never
# packaged.
if(QUELMORA_SANITIZE)
  return()
endif()
if(NOT WIN32)
  add_test(NAME deb_package_installs_a_working_report_dump
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/deb-package-test.sh
                   ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                   ${CMAKE_BINARY_DIR}/package-test ${PROJECT_VERSION}
                   $<TARGET_FILE:report-dump> ${CMAKE_SOURCE_DIR}/tests/fixtures/sample-report.txt)
  set_tests_properties(deb_package_installs_a_working_report_dump
                       PROPERTIES LABELS native TIMEOUT 60)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The shipped build's zip; opened and read on this side, without Wine.
  add_test(NAME release_zip_holds_the_two_programs_and_readme
           COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND}
                   -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake
                   -DWORK=${CMAKE_BINARY_DIR}/package-test -DVERSION=${PROJECT_VERSION}
                   -DOBJDUMP=${CMAKE_OBJDUMP}
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckReleaseZip.cmake)
  set_tests_properties(release_zip_holds_the_two_programs_and_readme
                       PROPERTIES LABELS native TIMEOUT 60)
endif()

# The shipped 32-bit build's Windows Installer package, installed under
# 64-bit Wine: in the build whose Wine tests run here, this one when it is
# the 32-bit build, else the 64-bit one, which packs the shipped build
# (QUELMORA_PRODUCT_DIR).
if(QUELMORA_WINE_TESTS AND (CMAKE_SIZEOF_VOID_P EQUAL 4 OR QUELMORA_PRODUCT_DIR))
  if(QUELMORA_PRODUCT_DIR)
    set(product_dir ${QUELMORA_PRODUCT_DIR})
  else()
    set(product_dir ${CMAKE_BINARY_DIR})
  endif()
  add_test(NAME msi_package_installs_upgrades_and_removes_cleanly
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/msi-package-test.sh
                   /usr/lib/wine/wine64 ${CMAKE_CPACK_COMMAND} ${product_dir}/CPackConfig.cmake
                   ${product_dir} ${CMAKE_BINARY_DIR}/msi-test ${PROJECT_VERSION}
                   ${CMAKE_SOURCE_DIR}/tests/fixtures/sample-report.txt
                   "${QUELMORA_NATIVE_REPORT_DUMP}")
  quelmora_scaled(msi_timeout 300)
  set_tests_properties(msi_package_installs_upgrades_and_removes_cleanly
                       PROPERTIES LABELS "wine;slow" TIMEOUT ${msi_timeout})

  # Where this build's programs run (32-bit code, in the emulated machine
  # of scripts/test-shipped.sh too): report-dump from the PATH after the
  # install, in the build's own prefix.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_test(NAME msi_installed_report_dump_runs_from_the_path
             COMMAND ${CMAKE_SOURCE_DIR}/tests/package/msi-path-test.sh
                     ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_BINARY_DIR}
                     ${CMAKE_BINARY_DIR}/msi-path-test ${PROJECT_VERSION}
                     ${CMAKE_SOURCE_DIR}/tests/fixtures/sample-report.txt
                     "${QUELMORA_NATIVE_REPORT_DUMP}")
    quelmora_scaled(path_timeout 60)
    set_tests_properties(msi_installed_report_dump_runs_from_the_path PROPERTIES
                         LABELS "wine;shipped" TIMEOUT ${path_timeout} FIXTURES_REQUIRED wine
                         ENVIRONMENT "${QUELMORA_WINE_ENV}")
  endif()

  # The same packages signed, and the signed program read by the resource
  # tests in this build's prefix.
  add_test(NAME signed_release_verifies_and_keeps_its_resources
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/signing-test.sh
                   ${CMAKE_CPACK_COMMAND} ${product_dir}/CPackConfig.cmake
                   ${CMAKE_BINARY_DIR}/signing-test ${PROJECT_VERSION}
                   ${CMAKE_SOURCE_DIR}/scripts/package.sh
                   ${QUELMORA_WINE_RUN} $<TARGET_FILE:resource_tests>)
  quelmora_scaled(signing_timeout 120)
  set_tests_properties(signed_release_verifies_and_keeps_its_resources PROPERTIES
                       LABELS "wine;slow" TIMEOUT ${signing_timeout} FIXTURES_REQUIRED wine
                       ENVIRONMENT "${QUELMORA_WINE_ENV}")
endif()
