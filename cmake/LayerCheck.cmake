# The layer check: reads every #include of every registered module against the modules
# it declares (cmake -DMANIFEST=layers.txt -DROOT=<src> -P LayerCheck.cmake).
#
# The manifest has one line per module, "name|folder|allowed,prefixes|SDL", written by
# dalbrix_layer_check() in DalbrixTargets.cmake from the DEPS each module declares. A file
# under ROOT/<folder> breaches the layers when it
#   - includes a project header ("engine/...", "game/...", "backend/...", "app/...") outside
#     its own folder and the folders of the modules its dependencies reach,
#   - includes an SDL header while no dependency of its module is an SDL package, or
#   - includes a path with "..", which would step around the rule.
# Linking catches a call into a module that is not declared; this check also catches a
# header-only use, which links. Each breach prints "<file>:<line>: breach: ..." and the
# check fails.

if(NOT MANIFEST OR NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DMANIFEST=<layers.txt> -DROOT=<src folder> -P LayerCheck.cmake")
endif()

get_filename_component(ROOT ${ROOT} ABSOLUTE)
file(STRINGS ${MANIFEST} lines)
set(breaches 0)
set(modules 0)
foreach(line ${lines})
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields n)
  if(NOT n EQUAL 4)
    message(FATAL_ERROR "${MANIFEST}: bad line \"${line}\"")
  endif()
  list(GET fields 1 folder)
  list(GET fields 2 allowed)
  list(GET fields 3 sdl)
  string(REPLACE "," ";" allowed "${allowed}")
  math(EXPR modules "${modules} + 1")

  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(SORT files)
  foreach(f ${files})
    file(RELATIVE_PATH shown ${ROOT} ${f})
    # One list entry per line: the characters a CMake list treats specially are blanked
    # first, so the line numbers hold.
    file(READ ${f} text)
    string(REGEX REPLACE "[][;]" " " text "${text}")
    string(REPLACE "\\" " " text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(lineno 0)
    foreach(l IN LISTS text)
      math(EXPR lineno "${lineno} + 1")
      if(NOT l MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(open "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      if(open STREQUAL "<")
        set(written "<${path}>")
      else()
        set(written "\"${path}\"")
      endif()
      set(bad "")
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        set(bad "a path with \"..\"")
      elseif(path MATCHES "^SDL[^/]*\\.h$|^SDL2/")
        if(NOT sdl)
          set(bad "SDL")
        endif()
      elseif(path MATCHES "^(engine|game|backend|app)/")
        set(ok OFF)
        foreach(prefix ${allowed})
          string(LENGTH "${prefix}/" plen)
          string(SUBSTRING "${path}" 0 ${plen} head)
          if(head STREQUAL "${prefix}/")
            set(ok ON)
            break()
          endif()
        endforeach()
        if(NOT ok)
          set(bad "outside the declared dependencies")
        endif()
      endif()
      if(bad)
        message("${shown}:${lineno}: breach: includes ${written} (${bad})")
        math(EXPR breaches "${breaches} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message("layers: ${modules} modules, ${breaches} breaches")
  message(FATAL_ERROR "the layer check failed")
endif()
message("layers: ${modules} modules, no breach")
