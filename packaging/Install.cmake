# `cmake --install`: the executable in bin/, the data it reads in share/avenida/ (found from the
# executable's own folder, see src/platform/app/DataFolder.hpp), and the desktop entry, icon and
# AppStream metainfo where desktops look. CPack turns the same install into a .deb.
include(GNUInstallDirs)
set(AVENIDA_APP_ID io.github.avenidajogo.avenida)

install(TARGETS avenida RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY scenes config DESTINATION ${CMAKE_INSTALL_DATADIR}/avenida)
install(FILES packaging/${AVENIDA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${AVENIDA_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/${AVENIDA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME avenida)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "avenida")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Street-car driving and customisation game")
set(CPACK_PACKAGE_DESCRIPTION "Drive street cars around an open town, fit wheels, bass speakers and air suspension, and earn money with delivery jobs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "avenida developers <avenida@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.youtube.com/@avenidajogo")
# dpkg-shlibdeps names Debian's runtime package of every shared library the executable links
# (SDL2, SQLite, ICU, Bullet, Recast, GL or GLES, ...). SDL opens libGL or libEGL by itself,
# and the font is read from its file, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
include(CPack)
