# The layers' include roots. Sources include by their path in the source tree ("pc/host.h",
# "app/events.h", "hosts/shared/render.h"), but no target sees the source tree itself: each part
# has a root in the build tree that holds links to its own folders only (include/game/app ->
# app/ ...), gives that root to whatever links it, and sees the roots of what it links. A header
# of a higher layer is then not there to be found, and an include of it fails to compile.
#   include/pc          pc/                                   qx_pc
#   include/boardsource board/source/                         qx_boardsource
#   include/game        app/ setup/ board/ gfx/ sound/ console/  qx_game
#   include/hostshared  hosts/shared/                         qx_hostshared
#   include/classroom, include/desktop, include/script, include/web: each host's folder
#   include/tests, include/tools: the tests' and the tools' own folders (tests/support ...)
set(QX_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# qx_include_root(NAME FOLDER...): makes the root NAME with links to the source FOLDERs.
function(qx_include_root name)
  foreach(folder ${ARGN})
    set(link ${QX_INCLUDE_ROOT}/${name}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endforeach()
endfunction()

qx_include_root(pc pc)
qx_include_root(boardsource board/source)
qx_include_root(game app setup board gfx sound console)
qx_include_root(hostshared hosts/shared)
qx_include_root(classroom hosts/classroom)
qx_include_root(desktop hosts/desktop)
qx_include_root(script hosts/script)
qx_include_root(web hosts/web)
qx_include_root(tests tests)
qx_include_root(tools tools)

# qx_layer_includes(TARGET ROOT): TARGET sees ROOT and gives it to whatever links it.
function(qx_layer_includes target root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${QX_INCLUDE_ROOT}/${root})
  else()
    target_include_directories(${target} PUBLIC ${QX_INCLUDE_ROOT}/${root})
  endif()
endfunction()
