# DALBRIX_SHARED_RESOURCES names the build tree of another configuration of the same
# sources, already built, whose staged resource tree, drawn art and graphics packs this
# build reads instead of making its own: the assets are then not staged here and the packs
# are built from that tree's art into its packs folder (same bytes, so nothing is rewritten).
# Only assets/art's own check (artgen_manifest_built) is not registered here.
# scripts/test builds its sanitizer and clang configurations this way, so that artgen and
# soundgen run once. Empty (the default): this build stages its own resources.
set(DALBRIX_SHARED_RESOURCES "" CACHE PATH "A built tree whose resources, art and packs this build reads")
if(DALBRIX_SHARED_RESOURCES)
  if(NOT EXISTS ${DALBRIX_SHARED_RESOURCES}/art-packs OR NOT EXISTS ${DALBRIX_SHARED_RESOURCES}/resources)
    message(FATAL_ERROR "DALBRIX_SHARED_RESOURCES: ${DALBRIX_SHARED_RESOURCES} holds no built "
                        "resources and art (build it first)")
  endif()
  set(DALBRIX_RESOURCE_DIR ${DALBRIX_SHARED_RESOURCES}/resources CACHE PATH "Staged resource tree" FORCE)
  set(DALBRIX_ART_PACK_DIR ${DALBRIX_SHARED_RESOURCES}/art-packs CACHE PATH "Pack sources drawn by artgen, a folder per pack" FORCE)
  set(DALBRIX_PACK_SERVE_DIR ${DALBRIX_SHARED_RESOURCES}/resources-packs CACHE PATH "Staged folder the packs are served from" FORCE)
  set(DALBRIX_PACK_SOURCES ${DALBRIX_ART_PACK_DIR} CACHE STRING "A folder per pack of art; empty: artgen's output; testart: stand-ins" FORCE)
  # The packs are made from artgen's output all the same, so tools/namecheck checks the names.
  set(DALBRIX_PACKS_FROM_ART ON CACHE INTERNAL "the packs are built from artgen's output")
  # What the targets that read the tree wait on; that tree is built already.
  add_custom_target(resources)
  message(STATUS "Resources, art and packs are read from ${DALBRIX_SHARED_RESOURCES}")
endif()
