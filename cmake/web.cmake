# The browser page: the game compiled with Emscripten into one self-contained HTML file
# (quibblex.html in the build folder). The build-time tools (font converter, board compiler,
# picture generator) run natively, so the generated fonts and board store and the five pictures
# come from a native build; tools, tests and benchmarks are not built here.
set(QX_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "Native build folder whose generated files and pictures the page takes")
set(native_generated ${QX_NATIVE_BUILD}/generated/fonts.cpp ${QX_NATIVE_BUILD}/generated/boardstore.cpp)
set(pictures quib1.drw quib2.drw quib3.drw SQ.BRD DQ.BRD)
foreach(file ${native_generated})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: build the native build (${QX_NATIVE_BUILD}) first")
  endif()
endforeach()

include_directories(${CMAKE_SOURCE_DIR})
# JavaScript-based exceptions: the game unwinds to its top-level loop, also across a sleep.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

qx_folder_library(qx_platform ${CMAKE_SOURCE_DIR}/platform)
target_sources(qx_platform PRIVATE ${QX_NATIVE_BUILD}/generated/fonts.cpp)
foreach(dir console setup gfx sound board)
  qx_folder_library(qx_${dir} ${CMAKE_SOURCE_DIR}/${dir})
endforeach()
qx_folder_library(qx_boardsource ${CMAKE_SOURCE_DIR}/board/source)
target_sources(qx_board PRIVATE ${QX_NATIVE_BUILD}/generated/boardstore.cpp)
file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER app_srcs EXCLUDE REGEX "/main\\.cpp$")
add_library(qx_app STATIC ${app_srcs})

set(web_dir ${CMAKE_SOURCE_DIR}/platform/web)
add_executable(quibblex ${web_dir}/main.cpp ${web_dir}/web_host.cpp ${web_dir}/web_keys.cpp
  ${web_dir}/page_boards.cpp)
set_target_properties(quibblex PROPERTIES SUFFIX .js)
target_link_libraries(quibblex PRIVATE
  -Wl,--start-group qx_app qx_setup qx_board qx_boardsource qx_gfx qx_sound qx_console qx_platform -Wl,--end-group)
set(embedded)
foreach(picture ${pictures})
  if(NOT EXISTS ${QX_NATIVE_BUILD}/bin/${picture})
    message(FATAL_ERROR "${QX_NATIVE_BUILD}/bin/${picture} is missing: build the native build first")
  endif()
  list(APPEND embedded "SHELL:--embed-file ${QX_NATIVE_BUILD}/bin/${picture}@/${picture}")
endforeach()
target_link_options(quibblex PRIVATE ${embedded}
  -sASYNCIFY -sASYNCIFY_IMPORTS=qx_sleep -sASYNCIFY_STACK_SIZE=65536 -sSINGLE_FILE -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_qx_snapshot,_qx_snapshot_width,_qx_snapshot_height,_qx_install_boards,_qx_make_answer_key)
set_property(TARGET quibblex APPEND PROPERTY LINK_DEPENDS
  ${QX_NATIVE_BUILD}/bin/quib1.drw ${QX_NATIVE_BUILD}/bin/SQ.BRD ${QX_NATIVE_BUILD}/bin/DQ.BRD)

set(page ${CMAKE_BINARY_DIR}/quibblex.html)
add_custom_command(
  OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${web_dir}/page.html
          -DSCRIPT=$<TARGET_FILE:quibblex> -DPAGE=${page} -P ${web_dir}/make_page.cmake
  DEPENDS quibblex ${web_dir}/page.html ${web_dir}/make_page.cmake
  COMMENT "Putting the game into one page: quibblex.html"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${page})
