# The Debian package: cpack -G DEB in a build folder gives rigview_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rigview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Toval Technologies")
set(CPACK_PACKAGE_CONTACT "Toval Technologies <rigview@toval-technologies.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hardware inventory shown as a tree and a 3D virtual PC")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A Debian package installs under /usr, whatever the build's prefix. The programs and the polkit action
# name the helper by the prefix the build was configured for, so a build for another prefix (a cache
# that says /usr/local) is refused by cpack rather than packaged with paths that do not hold.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_check.cmake.in ${CMAKE_BINARY_DIR}/package_check.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package_check.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.toval-technologies.example/")
# The libraries the programs link, computed from the binaries; Mesa's EGL drivers only for the OpenGL
# device, which falls back to the reference rasterizer without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0")
# The long description below the summary; CPack indents it and turns empty lines into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Rigview takes an inventory of the PC it runs on and shows it twice: as a
hardware tree, and as an interactive 3D virtual PC in which only the parts it
found are lit. rigview is the desktop program (Qt 6); rigview-cli does the
same work headless, for servers, scripts and tests.

The scan needs no root: it reads sysfs, procfs and the udev database. Run as
root it also reads the SMBIOS table.

Licensed under the MIT licence.")
include(CPack)
