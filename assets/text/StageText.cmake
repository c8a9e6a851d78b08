# Copies the text tables from SOURCE into DEST (the staged "text" folder): every language
# folder, the price tables, and each table of the MASTER language again at the root, where
# the game falls back to when a language has no folder. DEST is emptied first so that a
# table removed from the sources does not linger in the build.
file(REMOVE_RECURSE ${DEST})
file(MAKE_DIRECTORY ${DEST})
file(GLOB langs RELATIVE ${SOURCE} ${SOURCE}/*.lproj)
foreach(lang ${langs})
  file(MAKE_DIRECTORY ${DEST}/${lang})
  file(GLOB tables RELATIVE ${SOURCE}/${lang} ${SOURCE}/${lang}/*)
  foreach(t ${tables})
    file(COPY_FILE ${SOURCE}/${lang}/${t} ${DEST}/${lang}/${t})
    if(lang STREQUAL MASTER)
      file(COPY_FILE ${SOURCE}/${lang}/${t} ${DEST}/${t})
    endif()
  endforeach()
endforeach()
file(GLOB prices RELATIVE ${SOURCE} ${SOURCE}/price_*)
foreach(p ${prices})
  file(COPY_FILE ${SOURCE}/${p} ${DEST}/${p})
endforeach()
