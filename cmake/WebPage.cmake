# The page is built with Vite into the build tree, then every file of its output becomes the
# embedded asset table. Only a change below web/ (or the deployment settings) rebuilds it.

set(KELVO_WEB_DIR "${CMAKE_SOURCE_DIR}/web")
set(KELVO_WEB_DIST "${CMAKE_BINARY_DIR}/web-dist")
file(GLOB_RECURSE KELVO_WEB_SOURCES CONFIGURE_DEPENDS
     "${KELVO_WEB_DIR}/src/*" "${KELVO_WEB_DIR}/public/*" "${KELVO_WEB_DIR}/vite-plugins/*")
list(FILTER KELVO_WEB_SOURCES EXCLUDE REGEX "\\.test\\.(js|jsx)$|/test/")

if(KELVO_TEST_HOOKS)
  set(_seams 1)
else()
  set(_seams 0)
endif()

find_program(NPX npx REQUIRED)
add_custom_command(
  OUTPUT "${KELVO_WEB_DIST}/index.html"
  COMMAND ${CMAKE_COMMAND} -E env
          "VITE_KELVO_DEFAULT_SERVER_URL=${KELVO_DEFAULT_SERVER_URL}"
          "VITE_KELVO_DIRECTORY_URL=${KELVO_EFFECTIVE_DIRECTORY_URL}"
          "VITE_KELVO_TEST_SEAMS=${_seams}"
          ${NPX} --no-install vite build --logLevel warn --outDir "${KELVO_WEB_DIST}" --emptyOutDir
  WORKING_DIRECTORY "${KELVO_WEB_DIR}"
  DEPENDS ${KELVO_WEB_SOURCES} "${KELVO_WEB_DIR}/index.html" "${KELVO_WEB_DIR}/vite.config.js"
          "${KELVO_WEB_DIR}/package-lock.json"
  COMMENT "Building the page with Vite"
  VERBATIM)

set(KELVO_ASSETS_CPP "${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp")
add_custom_command(
  OUTPUT "${KELVO_ASSETS_CPP}"
  COMMAND kelvo-gen-assets "${KELVO_WEB_DIST}" "${KELVO_ASSETS_CPP}"
  DEPENDS kelvo-gen-assets "${KELVO_WEB_DIST}/index.html"
  COMMENT "Embedding the page's files"
  VERBATIM)

# Defined here, beside the command that generates its source (CMake only sees generated files
# from the directory that declares them).
add_library(kelvo_assets STATIC "${KELVO_ASSETS_CPP}")
target_link_libraries(kelvo_assets PRIVATE kelvo_program PUBLIC kelvo_shell_platform)
