# quelmora_sign(FILE): signs FILE in place with osslsigncode (Authenticode,
# SHA-256), when the packaging was asked to sign: cpack -D
# QUELMORA_SIGN_PKCS12=<certificate and key, .pfx> [-D
# QUELMORA_SIGN_PASSWORD_FILE=<file holding its password>] [-D
# QUELMORA_SIGN_TIMESTAMP=<RFC 3161 time-stamp server>], as
# scripts/package.sh --sign passes them. Without QUELMORA_SIGN_PKCS12 it does
# nothing. Options as osslsigncode 2.5 (Debian 12) knows them.
function(quelmora_sign file)
  if(NOT QUELMORA_SIGN_PKCS12)
    return()
  endif()
  find_program(osslsigncode osslsigncode)
  if(NOT osslsigncode)
    message(FATAL_ERROR "signing needs osslsigncode (scripts/setup.sh --packaging installs it)")
  endif()
  set(options -pkcs12 ${QUELMORA_SIGN_PKCS12} -h sha256 -n Quelmora)
  if(QUELMORA_SIGN_PASSWORD_FILE)
    list(APPEND options -readpass ${QUELMORA_SIGN_PASSWORD_FILE})
  endif()
  if(CPACK_QUELMORA_HOME_PAGE)
    list(APPEND options -i ${CPACK_QUELMORA_HOME_PAGE})
  endif()
  if(QUELMORA_SIGN_TIMESTAMP)
    list(APPEND options -ts ${QUELMORA_SIGN_TIMESTAMP})
  endif()
  # osslsigncode writes a new file; the old one is replaced only when it
  # succeeded.
  file(REMOVE ${file}.signed)
  execute_process(COMMAND ${osslsigncode} sign ${options} -in ${file} -out ${file}.signed
                  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT result EQUAL 0 OR NOT EXISTS ${file}.signed)
    file(REMOVE ${file}.signed)
    message(FATAL_ERROR "osslsigncode could not sign ${file}:\n${log}")
  endif()
  file(RENAME ${file}.signed ${file})
  message(STATUS "signed ${file}")
endfunction()
