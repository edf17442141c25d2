# Where the installed game lies under the prefix (/usr in the Debian
# package), as Debian lays out games: the commands in games/, the programs
# they run in lib/games/velmora, the images those load in
# share/games/velmora. Included before the programs, which need the
# layout to find each other.
set(VELMORA_COMMAND_DIR games)
set(VELMORA_PROGRAM_DIR lib/games/velmora)
set(VELMORA_DATA_DIR share/games/velmora)
set(VELMORA_DOC_DIR share/doc/velmora-chess)
