# Each layer of the native code is a library whose headers are reached through an include root
# of its own in the build tree, holding links to that layer's folder only. A library sees another
# layer's headers only by linking to it, so an include that points up the layers (or at a
# package the layer may not use) does not compile. docs/native-layers.md names the layers.

set(KELVO_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include")

# kelvo_layer_headers(<target> <path in the root> <folder or file in the sources>...):
# pairs of the name a header is included by and what it names, published to the target's users.
function(kelvo_layer_headers target)
  set(root "${KELVO_INCLUDE_ROOTS}/${target}")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs link source)
    get_filename_component(parent "${root}/${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(REMOVE "${root}/${link}")
    file(CREATE_LINK "${source}" "${root}/${link}" SYMBOLIC)
  endwhile()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

# kelvo_forbid(<target> <package>...): the package's headers (glib, gtk, curl, sodium, brotli)
# stop the compilation of the target's own files with an error that says where they belong.
function(kelvo_forbid target)
  foreach(package IN LISTS ARGN)
    target_include_directories(${target} BEFORE PRIVATE "${CMAKE_SOURCE_DIR}/cmake/forbidden/${package}")
  endforeach()
endfunction()

# kelvo_check_headers(<target> <path in the root> <folder> [FORBID <package>...]): a layer of
# headers only is compiled solely through its users, which bring along what the layer itself
# may not use. Each of its headers is compiled alone, in a file of its own, against the layer's
# links and nothing else, so that a header that leans on an include it may not have, or on one
# it does not make itself, fails the normal build.
function(kelvo_check_headers target link folder)
  cmake_parse_arguments(PARSE_ARGV 3 check "" "" "FORBID")
  file(GLOB headers CONFIGURE_DEPENDS "${folder}/*.h")
  set(sources)
  foreach(header IN LISTS headers)
    get_filename_component(name "${header}" NAME_WE)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/header_checks/${target}/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${link}/${name}.h\"\n" @ONLY)
    list(APPEND sources "${source}")
  endforeach()
  add_library(${target}_headers_alone OBJECT ${sources})
  target_link_libraries(${target}_headers_alone PRIVATE ${target})
  kelvo_forbid(${target}_headers_alone ${check_FORBID})
endfunction()
