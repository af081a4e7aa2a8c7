# A Release build takes the flags Debian builds its packages with (dpkg-buildflags: fortified
# functions, stack protector, format checks, read-only relocations), and binds every symbol at
# start (bindnow), so that the package passes lintian's hardening checks. Debug, sanitizer and
# fuzz builds keep their own flags; BVLC_DEBIAN_BUILD_FLAGS=OFF leaves Release alone too.
option(BVLC_DEBIAN_BUILD_FLAGS "Release builds use Debian's build flags (dpkg-buildflags)" ON)
if(BVLC_DEBIAN_BUILD_FLAGS AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT BVLC_SANITIZE AND NOT BVLC_SANITIZE_THREAD AND NOT BVLC_FUZZ)
  find_program(BVLC_DPKG_BUILDFLAGS dpkg-buildflags)
  if(BVLC_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
          ${BVLC_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      # The optimisation level and debug information stay the build type's.
      list(FILTER flags EXCLUDE REGEX "^-O[0-9s]?$|^-g$")
      set(debian_${kind} ${flags})
    endforeach()
    add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS})
    add_link_options(${debian_LDFLAGS})
  endif()
endif()
