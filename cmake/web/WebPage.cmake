# The game as a web page (included by src/app for the stuntline target): the
# browser drives its frames, its assets arrive as one preloaded package at
# /assets, and the page files around it come from web/.
target_sources(stuntline PRIVATE ${PROJECT_SOURCE_DIR}/src/app/PageLoop.cpp)
add_dependencies(stuntline stuntline_fonts)
set(page_memory 256MB)
target_link_options(stuntline PRIVATE
  -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=${page_memory} -sTOTAL_STACK=2MB
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']" -sENVIRONMENT=web,worker
  "SHELL:--preload-file ${STUNTLINE_ASSET_DIR}@/assets"
  # DejaVu only: the fallback face is for scripts the page's English never shows,
  # and would double what a phone downloads.
  "SHELL:--preload-file ${STUNTLINE_BUILT_ASSET_DIR}/fonts/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${STUNTLINE_BUILT_ASSET_DIR}/fonts/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${STUNTLINE_BUILT_ASSET_DIR}/fonts/DejaVu-LICENSE.txt@/assets/fonts/DejaVu-LICENSE.txt")
# The package of assets is made at link time: any asset changed links again.
file(GLOB_RECURSE page_assets CONFIGURE_DEPENDS ${STUNTLINE_ASSET_DIR}/*)
set_property(TARGET stuntline APPEND PROPERTY LINK_DEPENDS ${page_assets})

# The page itself, beside the code: copied on every build.
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_target(stuntline_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${PROJECT_BINARY_DIR}
  DEPENDS ${page_files} COMMENT "Copying the page")

# The home-screen icons, drawn from the desktop's icon.
set(icon_svg ${PROJECT_SOURCE_DIR}/packaging/io.github.stuntline.Stuntline.svg)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icons ${PROJECT_BINARY_DIR}/icon.svg)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/icon.svg
                   COMMAND ${CMAKE_COMMAND} -E copy ${icon_svg} ${PROJECT_BINARY_DIR}/icon.svg DEPENDS ${icon_svg})
foreach(size 192 512)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/icon-${size}.png
                     COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${PROJECT_BINARY_DIR}/icon-${size}.png ${icon_svg}
                     DEPENDS ${icon_svg} COMMENT "Drawing the ${size} px icon")
  list(APPEND icons ${PROJECT_BINARY_DIR}/icon-${size}.png)
endforeach()
add_custom_target(stuntline_page_icons ALL DEPENDS ${icons})
