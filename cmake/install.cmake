# Install rules, in the layout of cmake/layout.cmake: the programs in
# lib/games/velmora, their images in share/games/velmora/images, and in
# games/ one command per program (a script that runs it, in the data folder
# for the programs that open a window, since those load images/ from their
# working directory) and the velmora launcher itself. Beside them: manual
# pages, the documentation, menu entries, icons and AppStream metadata.
# Included after programs/ is added, so that only the targets
# that exist are installed.

# Each command, the program target it runs, and whether that program opens
# a window that loads images/ (and so runs in the data folder): the panel
# loads none, and runs where it is started.
set(VELMORA_COMMANDS
  velmora-server=server=window
  velmora-client=client=window
  velmora-computer=engine_peer=terminal
  velmora-referee=referee=terminal
  velmora-watch=watch=window
  velmora-panel=panel=terminal)

set(VELMORA_INSTALLED_PROGRAMS velmora)
set(VELMORA_INSTALLED_COMMANDS "velmora velmora launcher\n")
set(VELMORA_MAN_PAGES velmora)
foreach(entry IN LISTS VELMORA_COMMANDS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 VELMORA_COMMAND)
  list(GET entry 1 VELMORA_PROGRAM)
  list(GET entry 2 VELMORA_KIND)
  if(TARGET ${VELMORA_PROGRAM})
    if(VELMORA_KIND STREQUAL window)
      set(VELMORA_IN_DATA_FOLDER 1)
    else()
      set(VELMORA_IN_DATA_FOLDER 0)
    endif()
    install(TARGETS ${VELMORA_PROGRAM} RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/command.sh.in
                   ${PROJECT_BINARY_DIR}/commands/${VELMORA_COMMAND} @ONLY)
    install(PROGRAMS ${PROJECT_BINARY_DIR}/commands/${VELMORA_COMMAND}
            DESTINATION ${VELMORA_COMMAND_DIR})
    list(APPEND VELMORA_INSTALLED_PROGRAMS ${VELMORA_PROGRAM})
    list(APPEND VELMORA_MAN_PAGES ${VELMORA_COMMAND})
    string(APPEND VELMORA_INSTALLED_COMMANDS "${VELMORA_COMMAND} ${VELMORA_PROGRAM} ${VELMORA_KIND}\n")
  endif()
endforeach()

# The launcher finds the programs next to itself: it is installed among
# them, and its command is a relative link to it.
install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
file(RELATIVE_PATH VELMORA_LAUNCHER_LINK /${VELMORA_COMMAND_DIR} /${VELMORA_PROGRAM_DIR}/velmora)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/commands)
file(CREATE_LINK ${VELMORA_LAUNCHER_LINK} ${PROJECT_BINARY_DIR}/commands/velmora SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/commands/velmora DESTINATION ${VELMORA_COMMAND_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/images/board1.png ${PROJECT_SOURCE_DIR}/images/chess1.png
        DESTINATION ${VELMORA_DATA_DIR}/images)

# Manual pages, and the README and a sample game record as its
# documentation (the Debian package compresses them, and adds its copyright
# and changelog).
foreach(page IN LISTS VELMORA_MAN_PAGES)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/man/${page}.6 DESTINATION share/man/man6)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/doc/sample-game.pgn
        DESTINATION ${VELMORA_DOC_DIR})

# The menu entry (the New Game dialog, with an action for each kind of
# game), its icon in the hicolor theme, and the AppStream metadata naming
# every command the package provides. The desktop file is named after the
# AppStream component, whose launchable it is.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.velmora.chess.desktop
        DESTINATION share/applications)
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/images/icons/velmora-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()
set(VELMORA_PROVIDED_BINARIES "")
foreach(command IN LISTS VELMORA_MAN_PAGES)
  string(APPEND VELMORA_PROVIDED_BINARIES "    <binary>${command}</binary>\n")
endforeach()
string(STRIP "${VELMORA_PROVIDED_BINARIES}" VELMORA_PROVIDED_BINARIES)
set(VELMORA_PROVIDED_BINARIES "    ${VELMORA_PROVIDED_BINARIES}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.velmora.chess.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/org.velmora.chess.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/org.velmora.chess.metainfo.xml DESTINATION share/metainfo)

# Builds exactly what is installed, for a package build that needs nothing
# else.
add_custom_target(installed_programs)
add_dependencies(installed_programs ${VELMORA_INSTALLED_PROGRAMS})

# What is installed, one "command program kind" a line (kind: window, terminal
# or launcher), for the package test.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/installed-commands.txt
     CONTENT "${VELMORA_INSTALLED_COMMANDS}" @ONLY)
