# Deployment settings. They are validated here, at configure time, so that a bad constant
# fails the build instead of ending the program with its fatal start-up code.

set(KELVO_DEFAULT_SERVER_URL "https://chat.quillarn.co.kr" CACHE STRING
    "Base URL of the built-in default messaging server (scheme and host, optional port, no path)")
set(KELVO_DIRECTORY_URL "" CACHE STRING
    "Base URL of the directory service; empty means the default server")
set(KELVO_UPDATER_PUBKEY "" CACHE STRING
    "Updater verification key: base64 of a minisign public-key file; empty generates a key pair in the build folder")

set(_kelvo_base_url_re "^https?://[A-Za-z0-9.-]+(:[0-9]+)?$")
if(NOT KELVO_DEFAULT_SERVER_URL MATCHES "${_kelvo_base_url_re}")
  message(FATAL_ERROR "KELVO_DEFAULT_SERVER_URL must be scheme://host[:port] with no path: '${KELVO_DEFAULT_SERVER_URL}'")
endif()
if(KELVO_DIRECTORY_URL STREQUAL "")
  set(KELVO_EFFECTIVE_DIRECTORY_URL "${KELVO_DEFAULT_SERVER_URL}")
elseif(KELVO_DIRECTORY_URL MATCHES "${_kelvo_base_url_re}")
  set(KELVO_EFFECTIVE_DIRECTORY_URL "${KELVO_DIRECTORY_URL}")
else()
  message(FATAL_ERROR "KELVO_DIRECTORY_URL must be scheme://host[:port] with no path: '${KELVO_DIRECTORY_URL}'")
endif()

if(KELVO_UPDATER_PUBKEY STREQUAL "")
  # The secret key stays in the build folder; it never enters the repository.
  set(_key_dir "${CMAKE_BINARY_DIR}/updater-key")
  if(NOT EXISTS "${_key_dir}/updater.pub")
    find_program(MINISIGN minisign REQUIRED)
    file(MAKE_DIRECTORY "${_key_dir}")
    execute_process(COMMAND "${MINISIGN}" -G -W -f -p "${_key_dir}/updater.pub" -s "${_key_dir}/updater.key"
                    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "cannot generate the updater key pair: ${_err}")
    endif()
  endif()
  execute_process(COMMAND base64 -w0 "${_key_dir}/updater.pub"
                  OUTPUT_VARIABLE KELVO_EFFECTIVE_UPDATER_PUBKEY RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cannot read the generated updater key")
  endif()
  set(KELVO_UPDATER_SECRET_KEY_FILE "${_key_dir}/updater.key")
else()
  set(KELVO_EFFECTIVE_UPDATER_PUBKEY "${KELVO_UPDATER_PUBKEY}")
endif()

# The file's length is not fixed: the comment line names the key id without its leading zeros.
if(NOT KELVO_EFFECTIVE_UPDATER_PUBKEY MATCHES "^[A-Za-z0-9+/]+=*$")
  message(FATAL_ERROR "the updater key must be base64 text")
endif()
execute_process(COMMAND sh -c "printf %s '${KELVO_EFFECTIVE_UPDATER_PUBKEY}' | base64 -d"
                OUTPUT_VARIABLE _key_file RESULT_VARIABLE _rc)
# A minisign public-key file: an untrusted comment line, then "RW" + base64 of 42 bytes (56
# characters in all).
if(NOT _rc EQUAL 0 OR NOT _key_file MATCHES "^untrusted comment: [^\n]*\n(RW[A-Za-z0-9+/]+)\n?$")
  message(FATAL_ERROR "the updater key does not decode to a minisign public-key file")
endif()
string(LENGTH "${CMAKE_MATCH_1}" _key_line_len)
if(NOT _key_line_len EQUAL 56)
  message(FATAL_ERROR "the updater key's key line must be 56 characters, got ${_key_line_len}")
endif()

message(STATUS "Kelvo default server: ${KELVO_DEFAULT_SERVER_URL} (directory ${KELVO_EFFECTIVE_DIRECTORY_URL})")
