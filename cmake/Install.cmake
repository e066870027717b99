include(GNUInstallDirs)
install(TARGETS kelvo-messenger RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
