# Run by `cmake --install`. The desktop file names the installed executable by its absolute
# path, which only the install step knows (--prefix chooses it): GLib drops an entry whose
# program is not on PATH, and a fresh ~/.local/bin often is not until the next login.
# Expects KELVO_DESKTOP_TEMPLATE, KELVO_DESKTOP_NAME, KELVO_BINDIR, KELVO_DATADIR.

function(_kelvo_under_prefix dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

_kelvo_under_prefix("${KELVO_BINDIR}" _bindir)
_kelvo_under_prefix("${KELVO_DATADIR}" _datadir)
set(_exec "${_bindir}/kelvo-messenger")

# The Exec key's own rules: a path with reserved characters goes in double quotes, where ",
# `, $ and \ take a backslash; then the key's value escapes each backslash once more, and a
# percent sign is doubled so that it is no field code.
if(_exec MATCHES "[^A-Za-z0-9_./+,:@=-]")
  string(REPLACE "\\" "\\\\" _exec "${_exec}")
  string(REPLACE "\"" "\\\"" _exec "${_exec}")
  string(REPLACE "`" "\\`" _exec "${_exec}")
  string(REPLACE "$" "\\$" _exec "${_exec}")
  string(REPLACE "\\" "\\\\" _exec "${_exec}")
  set(_exec "\"${_exec}\"")
endif()
string(REPLACE "%" "%%" KELVO_EXEC "${_exec}")

get_filename_component(_staging "${KELVO_DESKTOP_TEMPLATE}" DIRECTORY)
set(_desktop "${_staging}/install/${KELVO_DESKTOP_NAME}")
configure_file("${KELVO_DESKTOP_TEMPLATE}" "${_desktop}" @ONLY)
file(INSTALL DESTINATION "${_datadir}/applications" TYPE FILE FILES "${_desktop}")
