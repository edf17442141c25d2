# The Debian package, made with cpack from an installed build
# (scripts/package.sh): velmora-chess_<version>_<arch>.deb, installing under
# /usr. Its library dependencies come from the linked libraries through
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-chess)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Who answers for the package, with the address bugs and questions go to.
set(VELMORA_MAINTAINER "Velmora chess developers <developers@velmora-chess.org>"
    CACHE STRING "The Debian package's Maintainer field: a name and a contact address")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "chess against the computer, on one machine or over a network")
# The description names every command the package holds.
set(VELMORA_DESCRIPTION [[
The board shows in an OpenGL window, where the players drag their pieces
with the mouse. The velmora command starts every kind of game: two windows
side by side on one machine (velmora), a game against the computer
(velmora computer, with the Stockfish engine), the two players of a game
over the local network (velmora server on one machine, velmora client on
the other) and a spectator's window (velmora watch).

The programs it starts have commands of their own: velmora-server (the
white player's window, waiting for a connection), velmora-client (the
black player's window, connecting to it), velmora-computer (the computer
opponent)]])
if(TARGET referee)
  string(APPEND VELMORA_DESCRIPTION ",\nvelmora-referee (the referee between the players, which keeps the\nscoresheet)")
endif()
if(TARGET watch)
  string(APPEND VELMORA_DESCRIPTION ",\nvelmora-watch (a spectator's window)")
endif()
if(TARGET panel)
  string(APPEND VELMORA_DESCRIPTION ",\nvelmora-panel (the game panel beside the board: moves, ending, clocks)")
endif()
string(APPEND VELMORA_DESCRIPTION ".")
set(CPACK_PACKAGE_DESCRIPTION "${VELMORA_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The computer opponent drives a UCI engine.
if(TARGET engine_peer)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS stockfish)
endif()
include(CPack)
