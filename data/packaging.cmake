# `cpack -G DEB` in the build folder makes dunmere-unzip_VERSION_ARCH.deb from the install rules.
# The libraries the programs link (Qt, ICU, minizip, zlib, ISA-L) become dependencies through
# dpkg-shlibdeps; Qt's SVG plugins, which draw the icon and are loaded rather than linked, are
# named by hand.
set(CPACK_PACKAGE_NAME dunmere-unzip)
set(CPACK_PACKAGE_VENDOR "The Dunmere Unzip project")
set(CPACK_PACKAGE_CONTACT "The Dunmere Unzip project <maintainers@dunmere.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZIP archive viewer for Chinese (GBK, Big5) file names")
set(CPACK_PACKAGE_DESCRIPTION "Lists the files of a ZIP archive whose names and texts are
Chinese, in GBK or Big5 with no declared encoding, shows their texts in the
code page their bytes show, and extracts them. Menus and messages are in
Simplified or Traditional Chinese under a Chinese locale, else in English.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian revision of the release, as the changelog names it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Chinese names and texts need a font with Chinese characters, which a system may lack; Qt's own
# dialogs are translated by Debian's Qt translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://unzip.dunmere.invalid/")
set(CPACK_STRIP_FILES ON)
include(CPack)
