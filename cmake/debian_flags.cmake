# Debian's hardening of the programs: the stack protector, _FORTIFY_SOURCE=2,
# format checks, a read-only relocation table and every symbol bound at
# start (relro, now), as dpkg-buildflags gives them with the features the
# Debian package asks for (DEB_BUILD_MAINT_OPTIONS in debian/rules, their
# one statement). The referee, the server and the client read from the
# network, so every build that plays games has them:
#  - the Debian package's build is given the flags by debhelper, in the
#    environment CMake takes its first CXXFLAGS and LDFLAGS from;
#  - a build given no flags of its own (scripts/play.sh's, the test
#    command's normal build) asks dpkg-buildflags here for the same, less
#    the optimization and debug levels, which its build type chooses;
#  - the sanitizer and fuzzing builds are instrumented instead and take
#    none (the stack protector and _FORTIFY_SOURCE only get in the
#    sanitizers' way).
# DEBIAN_FLAGS=OFF builds without.
if(CMAKE_CXX_FLAGS OR CMAKE_EXE_LINKER_FLAGS)
  set(VELMORA_DEBIAN_FLAGS_DEFAULT OFF)
else()
  set(VELMORA_DEBIAN_FLAGS_DEFAULT ON)
endif()
option(DEBIAN_FLAGS "Build with Debian's hardening flags from dpkg-buildflags (not with SANITIZE or FUZZ)"
       ${VELMORA_DEBIAN_FLAGS_DEFAULT})

if(DEBIAN_FLAGS AND NOT SANITIZE AND NOT FUZZ)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "DEBIAN_FLAGS needs dpkg-buildflags (Debian's dpkg-dev), or -DDEBIAN_FLAGS=OFF")
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/rules VELMORA_MAINT_OPTIONS
       REGEX "^export DEB_BUILD_MAINT_OPTIONS *=")
  list(LENGTH VELMORA_MAINT_OPTIONS VELMORA_MAINT_OPTIONS_COUNT)
  if(NOT VELMORA_MAINT_OPTIONS_COUNT EQUAL 1)
    message(FATAL_ERROR "debian/rules exports no single DEB_BUILD_MAINT_OPTIONS")
  endif()
  string(REGEX REPLACE "^export DEB_BUILD_MAINT_OPTIONS *= *" "" VELMORA_MAINT_OPTIONS
         "${VELMORA_MAINT_OPTIONS}")
  # The build's flags are asked for as debhelper asks: from the source
  # folder (so that the source's path is mapped out of the debug
  # information, as in the package), with no flags of the user's.
  function(velmora_debian_flags flag variable)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env --unset=CPPFLAGS --unset=CXXFLAGS --unset=LDFLAGS
              DEB_BUILD_MAINT_OPTIONS=${VELMORA_MAINT_OPTIONS} "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
              ${DPKG_BUILDFLAGS} --get ${flag}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${flag} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${variable} ${flags} PARENT_SCOPE)
  endfunction()
  velmora_debian_flags(CPPFLAGS VELMORA_CPPFLAGS)
  velmora_debian_flags(CXXFLAGS VELMORA_CXXFLAGS)
  velmora_debian_flags(LDFLAGS VELMORA_LDFLAGS)
  add_compile_options(${VELMORA_CPPFLAGS} ${VELMORA_CXXFLAGS})
  add_link_options(${VELMORA_LDFLAGS})
  message(STATUS "Debian flags (${VELMORA_MAINT_OPTIONS}): ${VELMORA_CPPFLAGS} ${VELMORA_CXXFLAGS} ${VELMORA_LDFLAGS}")
endif()
