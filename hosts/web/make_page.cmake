# Puts the page's script modules, the game's WebAssembly and the game's script into the page
# template: one file.
#   cmake -DTEMPLATE=page.html -DMODULES=a.js,b.js -DSCRIPT=quibblex.js -DWASM=quibblex.wasm
#         -DPAGE=quibblex.html -P make_page.cmake
file(READ ${TEMPLATE} page)
string(REPLACE "," ";" modules "${MODULES}")
set(page_script "")
foreach(module ${modules})
  file(READ ${module} text)
  get_filename_component(name ${module} NAME)
  string(APPEND page_script "// ---- ${name} ----\n${text}")
endforeach()
file(READ ${SCRIPT} script)
# The WebAssembly goes into an element of its own, ahead of the game's script, gzip-packed and
# in base64, so that the page unpacks and compiles it while the browser reads the script
# (page_compile.js).
execute_process(COMMAND gzip -9 -n -c ${WASM} OUTPUT_FILE ${PAGE}.wasm.gz RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND base64 -w 0 ${PAGE}.wasm.gz OUTPUT_VARIABLE wasm RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "${WASM}: the WebAssembly could not be packed into the page")
endif()
file(REMOVE ${PAGE}.wasm.gz)
# Each script sits inside a <script> element, which the first "</script" would close.
foreach(part page_script script)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "/*QUIBBLEX-PAGE-SCRIPT*/" "${page_script}" page "${page}")
string(REPLACE "/*QUIBBLEX-WASM*/" "${wasm}" page "${page}")
string(REPLACE "/*QUIBBLEX-GAME*/" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
