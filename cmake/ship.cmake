# Installing a game: `cmake --install` puts the program in bin/, the game's read-only files in
# share/lanternfall/<game>/ and a desktop entry, an icon, AppStream metadata and a manual page in
# their standard places. Installed, the program runs in the player's own game folder
# (app/installed_game.cpp). make deb and make dist (scripts/ship.sh) package what these rules
# install; the cache values below name the game they ship (the demo by default).
include(GNUInstallDirs)

set(LANTERNFALL_GAME_NAME "demo" CACHE STRING
  "The game's name: share/lanternfall/<name>/ installed, $XDG_DATA_HOME/lanternfall/<name>/ for each player")
set(LANTERNFALL_PROGRAM_NAME "lanternfall" CACHE STRING
  "The installed program's name (bin/, the desktop entry, the icon, the package)")
set(LANTERNFALL_VERSION "0.1.0" CACHE STRING "The shipped game's version")
set(LANTERNFALL_SHIP_GAME "${GAME_DIR}" CACHE PATH
  "The game folder whose read-only files the install takes")
set(LANTERNFALL_SHIP_DB "${CMAKE_BINARY_DIR}/demo-work/pristine" CACHE PATH
  "The folder of the game's Description and vector as shipped (never a played game's)")
set(LANTERNFALL_SHIP_TITLE "Lanternfall" CACHE STRING "The game's name in the desktop's menu")
set(LANTERNFALL_SHIP_SUMMARY "Visual novel with its demo game" CACHE STRING
  "One line on the game, for the menu and the software centre")
set(LANTERNFALL_SHIP_DESCRIPTION
  "A visual-novel game: four routes of a story with characters, backgrounds, screen effects, music and movies, a title menu, 100 save slots, a backlog, a CG gallery and a music room."
  CACHE STRING "A few sentences on the game for the software centre")
set(LANTERNFALL_SHIP_LICENSE "LicenseRef-proprietary" CACHE STRING
  "The game's licence, an SPDX expression")
set(LANTERNFALL_SHIP_ICON "" CACHE FILEPATH
  "A square picture for the icon; empty: the demo's lantern (demo/gen/icon.sh)")
set(LANTERNFALL_APP_ID "org.lanternfall.${LANTERNFALL_PROGRAM_NAME}" CACHE STRING
  "The desktop entry's and the AppStream component's id")

foreach(name LANTERNFALL_GAME_NAME LANTERNFALL_PROGRAM_NAME)
  if(NOT "${${name}}" MATCHES "^[a-z0-9][a-z0-9.+-]*$")
    message(FATAL_ERROR "${name} \"${${name}}\": use lower-case letters, digits, '.', '+' and '-', "
      "starting with a letter or digit (it names folders and the package)")
  endif()
endforeach()
# The program finds its game from its own folder: both folders relative to the install prefix.
foreach(dir BINDIR DATADIR MANDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    file(RELATIVE_PATH rel "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_${dir}}")
    set(CMAKE_INSTALL_${dir} "${rel}")
  endif()
endforeach()
target_compile_definitions(lanternfall PRIVATE
  LANTERNFALL_GAME_NAME="${LANTERNFALL_GAME_NAME}"
  LANTERNFALL_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
  LANTERNFALL_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}")

# Texts of the desktop entry, the metadata and the manual page.
string(TIMESTAMP SHIP_DATE "%Y-%m-%d" UTC)
set(SHIP_TITLE "${LANTERNFALL_SHIP_TITLE}")
set(SHIP_SUMMARY "${LANTERNFALL_SHIP_SUMMARY}")
set(SHIP_LICENSE "${LANTERNFALL_SHIP_LICENSE}")
foreach(text TITLE SUMMARY DESCRIPTION LICENSE)
  set(value "${LANTERNFALL_SHIP_${text}}")
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  set(SHIP_${text}_XML "${value}")
  set(value "${LANTERNFALL_SHIP_${text}}")
  string(REPLACE "\\" "\\e" value "${value}")
  string(REPLACE "-" "\\-" value "${value}")
  set(SHIP_${text}_MAN "${value}")
endforeach()
string(TOUPPER "${LANTERNFALL_PROGRAM_NAME}" SHIP_PROGRAM_UPPER)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(SHIP_DATADIR_MAN "/usr/${CMAKE_INSTALL_DATADIR}")
else()
  set(SHIP_DATADIR_MAN "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}")
endif()
string(REPLACE "-" "\\-" SHIP_DATADIR_MAN "${SHIP_DATADIR_MAN}")

set(SHIP_DIR ${CMAKE_BINARY_DIR}/ship)
configure_file(${CMAKE_SOURCE_DIR}/cmake/ship/game.desktop.in
  ${SHIP_DIR}/${LANTERNFALL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/ship/game.metainfo.xml.in
  ${SHIP_DIR}/${LANTERNFALL_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/ship/game.6.in
  ${SHIP_DIR}/${LANTERNFALL_PROGRAM_NAME}.6 @ONLY)

# The icon in the sizes the desktops look for.
set(SHIP_ICON_SIZES 48 64 128 256)
set(icon_files "")
foreach(size ${SHIP_ICON_SIZES})
  list(APPEND icon_files ${SHIP_DIR}/icons/${size}/${LANTERNFALL_PROGRAM_NAME}.png)
endforeach()
set(icon_source ${CMAKE_SOURCE_DIR}/demo/gen/icon.sh)
set(icon_from "")
if(LANTERNFALL_SHIP_ICON)
  set(icon_from --from ${LANTERNFALL_SHIP_ICON})
  list(APPEND icon_source ${LANTERNFALL_SHIP_ICON})
endif()
add_custom_command(OUTPUT ${icon_files}
  COMMAND bash ${CMAKE_SOURCE_DIR}/demo/gen/icon.sh --out ${SHIP_DIR}/icons
          --name ${LANTERNFALL_PROGRAM_NAME} ${icon_from} ${SHIP_ICON_SIZES}
  DEPENDS ${icon_source}
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(ship_icon ALL DEPENDS ${icon_files})

# The install.
install(PROGRAMS $<TARGET_FILE:lanternfall> DESTINATION ${CMAKE_INSTALL_BINDIR}
  RENAME ${LANTERNFALL_PROGRAM_NAME})
set(game_dest ${CMAKE_INSTALL_DATADIR}/lanternfall/${LANTERNFALL_GAME_NAME})
install(CODE "
  foreach(f Description vector)
    if(NOT EXISTS \"${LANTERNFALL_SHIP_DB}/\${f}\")
      message(FATAL_ERROR \"no ${LANTERNFALL_SHIP_DB}/\${f}: the game's database files as shipped \"
        \"are needed (the game folder's own hold a played game's saves and settings)\")
    endif()
  endforeach()
  if(NOT IS_DIRECTORY \"${LANTERNFALL_SHIP_GAME}\")
    message(FATAL_ERROR \"no game folder ${LANTERNFALL_SHIP_GAME}\")
  endif()")
# Everything of the game folder but the program and what a player's game writes there.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" game_re "${LANTERNFALL_SHIP_GAME}")
string(REGEX REPLACE "/+$" "" game_re "${game_re}")
install(DIRECTORY ${LANTERNFALL_SHIP_GAME}/ DESTINATION ${game_dest}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE
  REGEX "^${game_re}/(lanternfall|Description|vector|save|saved_screen|errors\\.txt|log\\.txt)$"
    EXCLUDE
  REGEX "\\.part$" EXCLUDE
  REGEX "-journal$" EXCLUDE)
install(FILES ${LANTERNFALL_SHIP_DB}/Description ${LANTERNFALL_SHIP_DB}/vector
  DESTINATION ${game_dest} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${SHIP_DIR}/${LANTERNFALL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SHIP_DIR}/${LANTERNFALL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${SHIP_ICON_SIZES})
  install(FILES ${SHIP_DIR}/icons/${size}/${LANTERNFALL_PROGRAM_NAME}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${SHIP_DIR}/${LANTERNFALL_PROGRAM_NAME}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The tests that install the build into a prefix of their own and start the installed program.
if(TARGET lanternfall_process_tests)
  target_compile_definitions(lanternfall_process_tests PRIVATE
    LANTERNFALL_CMAKE="${CMAKE_COMMAND}" LANTERNFALL_BUILD_DIR="${CMAKE_BINARY_DIR}"
    LANTERNFALL_GAME_NAME="${LANTERNFALL_GAME_NAME}"
    LANTERNFALL_PROGRAM_NAME="${LANTERNFALL_PROGRAM_NAME}"
    LANTERNFALL_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
    LANTERNFALL_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}")
  add_dependencies(lanternfall_process_tests ship_icon)
endif()
