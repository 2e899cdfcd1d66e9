# A disc's menu: layout, drawing, button layers, the dvdauthor wiring, and the finished menu
# played through libdvdnav as a player does.
pkg_check_modules(DVDNAV REQUIRED IMPORTED_TARGET dvdnav)
pkg_check_modules(DVDREAD REQUIRED IMPORTED_TARGET dvdread)

# The player on libdvdnav and the menu check that walks a disc with it.
add_library(tamsel_test_dvdplayer STATIC
  support/DvdPlayer.cpp support/DvdPlayer.h
  support/MenuDiscCheck.cpp support/MenuDiscCheck.h
  support/MenuTestDisc.cpp support/MenuTestDisc.h)
target_link_libraries(tamsel_test_dvdplayer PUBLIC tamsel_test_core tamsel_menu PRIVATE PkgConfig::DVDNAV PkgConfig::DVDREAD)

# Logic alone: no application object.
foreach(test MenuLayoutTest ButtonLayersTest SpumuxXmlTest DvdauthorMenusTest MenuVideoCommandsTest)
  tamsel_test(menu/${test} unit)
  target_link_libraries(test_${test} PRIVATE tamsel_menu)
endforeach()

# Drawing text needs a QGuiApplication (offscreen); the tools tests draw their pages too.
function(tamsel_menu_test path kind)
  get_filename_component(name ${path} NAME)
  add_executable(test_${name} ${path}.cpp support/GuiAppTestMain.cpp)
  target_link_libraries(test_${name} PRIVATE tamsel_test_dvdplayer)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS ${kind})
endfunction()

tamsel_menu_test(menu/MenuPagePainterTest gui)
tamsel_menu_test(menu/MenuVideoToolsTest tools)
tamsel_menu_test(menu/MenuNavigationTest tools)
# The disc's whole road with its menu, walked as a player.
tamsel_menu_test(menu/DiscMenuRunTest tools)
tamsel_menu_test(menu/DiscSubtitlesRunTest tools)
# Subtitles in Korean, Arabic and Russian, and a file of 200,000 cues beside a short clip.
tamsel_menu_test(menu/SubtitleScriptsRunTest tools)
