# `make package` (or cpack in the build folder) builds a Debian package of what `cmake --install`
# installs, under /usr.

set(TAMSEL_PACKAGE_MAINTAINER "The Tamsel developers <developers@tamsel.org>"
    CACHE STRING "The Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamsel)
set(CPACK_PACKAGE_VENDOR "The Tamsel developers")
set(CPACK_PACKAGE_CONTACT "${TAMSEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tamsel.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a video file into a DVD")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tamsel probes a video with MediaInfo, recommends bitrates and the picture geometry for PAL"
    "or NTSC, encodes a DVD-compliant MPEG-2 program stream with AC-3 audio (ffmpeg or"
    "mencoder), authors a DVD folder with dvdauthor, packs an ISO image with mkisofs and hands"
    "it to a burning program.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps (Qt's X11 plugin comes with its GUI
# library); named here is what it cannot see: the programs it runs, the MediaInfo library it
# loads by name, and the fonts menus and subtitles are drawn with: DejaVu for Latin, Greek and
# Cyrillic, Noto for the other scripts (Arabic, Hebrew, Thai, ...) and for Chinese, Japanese and
# Korean, so that no letter of a title's name or of a cue comes out as a box.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ffmpeg, dvdauthor, genisoimage, libmediainfo0v5, fonts-dejavu-core, fonts-noto-core, fonts-noto-cjk")
# Native windows on a Wayland desktop; without it Qt falls back to X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# mencoder is the other encoder; mplayer plays the preview when the desktop has no player for it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mencoder, mplayer")

include(CPack)
