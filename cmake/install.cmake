# Install layout: the programs under lib/velmora, their images under
# share/velmora/images, and in bin one command per program that runs it:
# the game programs in share/velmora (they load images/ from the working
# directory), the engine peer, which loads no image, where it was started.
# Included after programs/ is added, so that only the targets that exist are
# installed.
set(VELMORA_PROGRAM_DIR lib/velmora)
set(VELMORA_DATA_DIR share/velmora)

# Each command and the program target it runs.
set(VELMORA_COMMANDS
  velmora-server=server
  velmora-client=client
  velmora-computer=engine_peer)
# The programs that run in the data folder.
set(VELMORA_DATA_PROGRAMS server client)

set(VELMORA_INSTALLED_PROGRAMS "")
set(VELMORA_INSTALLED_COMMANDS "")
foreach(entry IN LISTS VELMORA_COMMANDS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 VELMORA_COMMAND)
  list(GET entry 1 VELMORA_PROGRAM)
  if(TARGET ${VELMORA_PROGRAM})
    if(VELMORA_PROGRAM IN_LIST VELMORA_DATA_PROGRAMS)
      set(VELMORA_NEEDS_DATA yes)
    else()
      set(VELMORA_NEEDS_DATA no)
    endif()
    install(TARGETS ${VELMORA_PROGRAM} RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/command.sh.in
                   ${PROJECT_BINARY_DIR}/commands/${VELMORA_COMMAND} @ONLY)
    install(PROGRAMS ${PROJECT_BINARY_DIR}/commands/${VELMORA_COMMAND} DESTINATION bin)
    list(APPEND VELMORA_INSTALLED_PROGRAMS ${VELMORA_PROGRAM})
    string(APPEND VELMORA_INSTALLED_COMMANDS "${VELMORA_COMMAND} ${VELMORA_PROGRAM}\n")
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/images/board1.png ${PROJECT_SOURCE_DIR}/images/chess1.png
        DESTINATION ${VELMORA_DATA_DIR}/images)

# Builds exactly the programs that are installed, for a package build that
# needs nothing else.
add_custom_target(installed_programs)
add_dependencies(installed_programs ${VELMORA_INSTALLED_PROGRAMS})

# What is installed, one "command program" pair a line, for the package test.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/installed-commands.txt
     CONTENT "${VELMORA_INSTALLED_COMMANDS}" @ONLY)
