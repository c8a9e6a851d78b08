# Shared compile settings and helpers for the project's targets.

add_library(dalbrix_options INTERFACE)
target_compile_options(dalbrix_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  -Wno-missing-field-initializers)
if(DALBRIX_WERROR)
  target_compile_options(dalbrix_options INTERFACE -Werror)
endif()

# dalbrix_module(NAME DIR [DEPS ...]): a static library from every .cpp under DIR.
# Globbing keeps each folder self-contained: adding a class is adding its .h/.cpp pair.
function(dalbrix_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC dalbrix_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
