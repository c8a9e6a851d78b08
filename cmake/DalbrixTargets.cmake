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
# A module under src/ is also registered for the layer check (cmake/LayerCheck.cmake): its
# files may include only headers of its own folder and of the modules its DEPS reach.
function(dalbrix_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(dir ${dir} ABSOLUTE)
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
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${dir})
  if(NOT rel MATCHES "^\\.\\.")
    set_property(GLOBAL APPEND PROPERTY DALBRIX_LAYER_MODULES ${name})
    set_property(GLOBAL PROPERTY DALBRIX_LAYER_DIR_${name} ${rel})
    set_property(GLOBAL PROPERTY DALBRIX_LAYER_DEPS_${name} ${ARG_DEPS})
  endif()
endfunction()

# The include prefixes a registered module may use: its own folder's and those of every
# registered module its DEPS reach, directly or through others; SDL only when a dependency
# is an SDL package.
function(_dalbrix_layer_allowed name out_prefixes out_sdl)
  set(seen)
  set(todo ${name})
  set(prefixes)
  set(sdl OFF)
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${m})
    get_property(d GLOBAL PROPERTY DALBRIX_LAYER_DIR_${m})
    list(APPEND prefixes ${d})
    get_property(deps GLOBAL PROPERTY DALBRIX_LAYER_DEPS_${m})
    foreach(dep ${deps})
      if(dep MATCHES "SDL")
        set(sdl ON)
      endif()
      get_property(known GLOBAL PROPERTY DALBRIX_LAYER_DIR_${dep} SET)
      if(known)
        list(APPEND todo ${dep})
      elseif(TARGET ${dep})
        # An aggregate such as `engine`: follow what it links.
        get_target_property(type ${dep} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
          get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
          if(links)
            list(APPEND todo ${links})
          endif()
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out_prefixes} ${prefixes} PARENT_SCOPE)
  set(${out_sdl} ${sdl} PARENT_SCOPE)
endfunction()

# Writes the layer manifest (one line per module: name, folder, allowed prefixes, SDL) and
# registers the CTest check that reads every module's #includes against it. Called once
# every folder has been read.
function(dalbrix_layer_check)
  get_property(modules GLOBAL PROPERTY DALBRIX_LAYER_MODULES)
  set(manifest "")
  foreach(m ${modules})
    get_property(d GLOBAL PROPERTY DALBRIX_LAYER_DIR_${m})
    _dalbrix_layer_allowed(${m} prefixes sdl)
    list(JOIN prefixes "," joined)
    string(APPEND manifest "${m}|${d}|${joined}|${sdl}\n")
  endforeach()
  set(file ${CMAKE_BINARY_DIR}/layers.txt)
  file(WRITE ${file} "${manifest}")
  if(DALBRIX_BUILD_TESTS)
    add_test(NAME layers_includes
      COMMAND ${CMAKE_COMMAND} -DMANIFEST=${file} -DROOT=${CMAKE_SOURCE_DIR}/src
              -P ${CMAKE_SOURCE_DIR}/cmake/LayerCheck.cmake)
    set_tests_properties(layers_includes PROPERTIES PASS_REGULAR_EXPRESSION "layers: [0-9]+ modules, no breach"
      FAIL_REGULAR_EXPRESSION "breach:")
    # The check itself: a fixture tree whose modules break each rule once must be refused
    # with every breach named.
    set(fixture ${CMAKE_SOURCE_DIR}/tests/fixtures/layers)
    add_test(NAME layers_check_refuses_breaches
      COMMAND ${CMAKE_COMMAND} -DMANIFEST=${fixture}/layers.txt -DROOT=${fixture}/src
              -P ${CMAKE_SOURCE_DIR}/cmake/LayerCheck.cmake)
    set_tests_properties(layers_check_refuses_breaches PROPERTIES
      PASS_REGULAR_EXPRESSION "engine/core/Core.cpp:2: breach: includes <SDL.h>.*engine/core/Core.cpp:3: breach: includes \"game/low/Low.h\".*game/low/Low.cpp:3: breach: includes \"game/high/High.h\".*game/high/High.cpp:4: breach: includes \"../low/Low.h\".*layers: 3 modules, 4 breaches")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dalbrix_layer_check)
