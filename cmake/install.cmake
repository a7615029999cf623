# cmake --install: the program in bin/, its assets in share/houseguard/ (where the program looks
# for them, beside its own bin/ folder), and what a desktop needs to list it: a desktop entry,
# icons, AppStream metadata and a manual page. Also the licence and the change log.

# The date of the release named by project(VERSION); change the two together, with CHANGELOG.md.
set(HOUSEGUARD_RELEASE_DATE "2026-12-25")
set(HG_APP_ID org.houseguard.Houseguard)
set(HG_ICON_SIZES 64 128 256)
set(HG_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/sprites/house.svg)
set(HG_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(HG_GENERATED ${CMAKE_BINARY_DIR}/packaging)

# The house picture, which the window also shows as its icon, rasterised by the game's own code.
add_executable(houseguard_iconpng tools/iconpng/iconpng.cpp src/app/lsan_suppressions.cpp)
target_compile_options(houseguard_iconpng PRIVATE ${HG_WARNINGS})
target_link_libraries(houseguard_iconpng PRIVATE houseguard_core PkgConfig::SDL2)
set(HG_ICON_PNGS "")
foreach(size ${HG_ICON_SIZES})
  set(png ${HG_GENERATED}/icons/${size}/${HG_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HG_GENERATED}/icons/${size}
    COMMAND houseguard_iconpng ${HG_ICON_SOURCE} ${size} ${png}
    DEPENDS houseguard_iconpng ${HG_ICON_SOURCE}
    COMMENT "Drawing the ${size} px icon")
  list(APPEND HG_ICON_PNGS ${png})
endforeach()
add_custom_target(houseguard_icons ALL DEPENDS ${HG_ICON_PNGS})

configure_file(${HG_PACKAGING}/${HG_APP_ID}.metainfo.xml.in
  ${HG_GENERATED}/${HG_APP_ID}.metainfo.xml @ONLY)
configure_file(${HG_PACKAGING}/houseguard.6.in ${HG_GENERATED}/houseguard.6 @ONLY)

# The program looks for share/houseguard beside its own folder, so these two stay fixed.
install(TARGETS houseguard RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/houseguard PATTERN "*.md" EXCLUDE)
install(FILES ${HG_PACKAGING}/${HG_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${HG_ICON_SOURCE} DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${HG_APP_ID}.svg)
foreach(size ${HG_ICON_SIZES})
  install(FILES ${HG_GENERATED}/icons/${size}/${HG_APP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${HG_GENERATED}/${HG_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${HG_GENERATED}/houseguard.6 DESTINATION share/man/man6)
install(FILES ${HG_PACKAGING}/copyright CHANGELOG.md DESTINATION share/doc/houseguard)
