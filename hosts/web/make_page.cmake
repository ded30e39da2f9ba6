# Puts the page's script modules and the game's script (the WebAssembly inside it) into the page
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
# Each script sits inside a <script> element, which the first "</script" would close.
foreach(part page_script script)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "/*QUIBBLEX-PAGE-SCRIPT*/" "${page_script}" page "${page}")
string(REPLACE "/*QUIBBLEX-GAME*/" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
