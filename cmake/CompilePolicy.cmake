# One target carries the compile policy; every target of ours links it.
add_library(bvlc_policy INTERFACE)
target_compile_features(bvlc_policy INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(bvlc_policy INTERFACE -Wall -Wextra -Wpedantic)
if(BVLC_WERROR)
  target_compile_options(bvlc_policy INTERFACE -Werror)
endif()
# A finding must end the program, so that a test or a fuzz run fails on it.
if(BVLC_SANITIZE OR BVLC_FUZZ)
  target_compile_options(bvlc_policy INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(bvlc_policy INTERFACE -fsanitize=address,undefined)
endif()
if(BVLC_SANITIZE_THREAD)
  if(BVLC_SANITIZE OR BVLC_FUZZ)
    message(FATAL_ERROR "BVLC_SANITIZE_THREAD cannot be combined with BVLC_SANITIZE or BVLC_FUZZ")
  endif()
  target_compile_options(bvlc_policy INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(bvlc_policy INTERFACE -fsanitize=thread)
endif()
# Everything is instrumented for coverage, so the fuzzer is guided through the code under test;
# every program of ours links the sanitizer runtimes through the policy, the fuzz targets libFuzzer.
if(BVLC_FUZZ)
  target_compile_options(bvlc_policy INTERFACE -fsanitize=fuzzer-no-link)
endif()
# gcc 12 reports -Wrestrict for std::string assignments at -O2 and above that cannot overlap
# (gcc bug 105329); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(bvlc_policy INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
