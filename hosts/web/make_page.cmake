# Puts the page's script modules, the game's WebAssembly and the game's script into the page
# template: one file.
#   cmake -DTEMPLATE=page.html -DMODULES=a.js,b.js -DSCRIPT=quibblex.js -DPAGE=quibblex.html
#         -P make_page.cmake
file(READ ${TEMPLATE} page)
string(REPLACE "," ";" modules "${MODULES}")
set(page_script "")
foreach(module ${modules})
  file(READ ${module} text)
  get_filename_component(name ${module} NAME)
  string(APPEND page_script "// ---- ${name} ----\n${text}")
endforeach()
file(READ ${SCRIPT} script)
# The WebAssembly goes into an element of its own, ahead of the game's script, so that the page
# compiles it while the browser reads the script (page_compile.js); the script's own copy is left
# empty.
set(prefix "wasmBinaryFile=\"data:application/octet-stream;base64,")
string(FIND "${script}" "${prefix}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SCRIPT}: the embedded WebAssembly is not where it was expected")
endif()
string(LENGTH "${prefix}" prefix_length)
math(EXPR from "${at} + ${prefix_length}")
string(SUBSTRING "${script}" ${from} -1 rest)
string(FIND "${rest}" "\"" length)
string(SUBSTRING "${rest}" 0 ${length} wasm)
string(SUBSTRING "${script}" 0 ${from} head)
string(SUBSTRING "${rest}" ${length} -1 tail)
set(script "${head}${tail}")
# Each script sits inside a <script> element, which the first "</script" would close.
foreach(part page_script script)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "/*QUIBBLEX-PAGE-SCRIPT*/" "${page_script}" page "${page}")
string(REPLACE "/*QUIBBLEX-WASM*/" "${wasm}" page "${page}")
string(REPLACE "/*QUIBBLEX-GAME*/" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
