# What a Linux desktop needs to match the program's windows and notifications to it: a
# desktop file and AppStream metainfo named by the application identifier, and hicolor icons.
include(GNUInstallDirs)

set(KELVO_APP_ID "com.quillarn.kelvomessenger")
set(KELVO_PRODUCT_NAME "Kelvo Messenger")
set(KELVO_COMPANY "quillarn")  # the identifier's second component

set(_linux "${CMAKE_BINARY_DIR}/linux")
# Everything but the executable's path, which the install step writes (install_desktop_file.cmake).
set(KELVO_EXEC "@KELVO_EXEC@")
configure_file(cmake/linux/app.desktop.in "${_linux}/app.desktop.in" @ONLY)
configure_file(cmake/linux/app.metainfo.xml.in "${_linux}/${KELVO_APP_ID}.metainfo.xml" @ONLY)

install(TARGETS kelvo-messenger RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  set(KELVO_DESKTOP_TEMPLATE \"${_linux}/app.desktop.in\")
  set(KELVO_DESKTOP_NAME \"${KELVO_APP_ID}.desktop\")
  set(KELVO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(KELVO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/linux/install_desktop_file.cmake\")")
install(FILES "${_linux}/${KELVO_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
