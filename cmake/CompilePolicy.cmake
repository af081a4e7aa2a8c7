# One target carries the compile policy; every target of ours links it.
add_library(bvlc_policy INTERFACE)
target_compile_features(bvlc_policy INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(bvlc_policy INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Woverloaded-virtual -Wold-style-cast)
if(BVLC_WERROR)
  target_compile_options(bvlc_policy INTERFACE -Werror)
endif()
if(BVLC_SANITIZE)
  target_compile_options(bvlc_policy INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(bvlc_policy INTERFACE -fsanitize=address,undefined)
endif()
# gcc 12 reports -Wrestrict for std::string assignments at -O2 and above that cannot overlap
# (gcc bug 105329); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(bvlc_policy INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
