# cpack -G DEB: a Debian package of what cmake --install puts in place, under /usr. The library
# dependencies come from dpkg-shlibdeps; the CJK font is loaded through fontconfig at run time,
# which shlibdeps cannot see, so it is named here.
set(HOUSEGUARD_MAINTAINER "The Houseguard authors <maintainers@houseguard.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME houseguard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Houseguard authors")
set(CPACK_PACKAGE_CONTACT "${HOUSEGUARD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view defence game against waves of zombies")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# CPack puts the summary above this as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Your house stands at the left of the battlefield, the zombies' base at the
right. Spend people and coins on five kinds of heroes, spend rage on three
support strikes, and break the enemy base before the waves break your house.
Crystals won in battle upgrade the heroes through 60 levels.")

include(CPack)
