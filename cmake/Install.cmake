# What `cmake --install` puts where, and the Debian package CPack builds from it
# (scripts/install, scripts/package).
include(GNUInstallDirs)

set(DAYLOOM_LINK_SCHEME "dayloom" CACHE STRING
  "Link scheme the desktop entry opens (the appLinkScheme setting's value)")
set(DAYLOOM_WIDGET_LINK_SCHEME "glanceboard" CACHE STRING
  "Scheme of the widget's tap links, opened by Dayloom too (the widgetLinkScheme setting's value)")

install(TARGETS dayloom dayloom-background RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES
  ${CMAKE_SOURCE_DIR}/assets/fonts/Nunito-OFL.txt
  ${CMAKE_SOURCE_DIR}/assets/fonts/PTMono-LICENSE.txt
  ${CMAKE_SOURCE_DIR}/assets/desktop/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dayloom)

# The desktop entry starts the installed program by its full path, which is known
# only when installing (`cmake --install --prefix`, the package's /usr).
set(DAYLOOM_EXEC "__DAYLOOM_EXEC__") # filled in when installing
configure_file(${CMAKE_SOURCE_DIR}/assets/desktop/dayloom.desktop.in
  ${CMAKE_BINARY_DIR}/desktop/dayloom.desktop.in @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake.in
  ${CMAKE_BINARY_DIR}/desktop/InstallDesktopEntry.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/desktop/InstallDesktopEntry.cmake)
install(FILES ${CMAKE_BINARY_DIR}/desktop/dayloom.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dayloom)
set(CPACK_PACKAGE_VENDOR "Dayloom")
set(CPACK_PACKAGE_CONTACT "Dayloom maintainers <maintainers@dayloom.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Daily routines with reminders, a step timer and streaks")
set(CPACK_PACKAGE_DESCRIPTION "Dayloom helps people build and keep daily routines: timed steps run one by one with a stopwatch, reminders at each routine's start time, streaks and statistics.")
# Installed under /usr through a staging DESTDIR, so the entry names /usr/bin/dayloom.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Libraries from the binary's dependencies; the QML modules, plugins and data it
# loads at run time are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtmultimedia, libqt6sql6-sqlite, libqt6svg6, qt6-qpa-plugins, qt6-image-formats-plugins, qt6-speech-flite-plugin, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-noto-color-emoji, unicode-cldr-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session")
include(CPack)
