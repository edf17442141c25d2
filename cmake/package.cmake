# The Debian package, made with cpack from an installed build
# (scripts/package.sh): velmora-chess_<version>_<arch>.deb, installing under
# /usr. Its library dependencies come from the linked libraries through
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-chess)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velmora chess developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess for two players on two machines over a network")
set(CPACK_PACKAGE_DESCRIPTION [[
Each player runs one program: velmora-server waits on a TCP port and
plays white, velmora-client connects to it and plays black. Each shows
the game in an OpenGL window, where the players drag their pieces with
the mouse.]])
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
