# Puts the game's script (the WebAssembly inside it) into the page template: one file.
#   cmake -DTEMPLATE=page.html -DSCRIPT=quibblex.js -DPAGE=quibblex.html -P make_page.cmake
file(READ ${TEMPLATE} page)
file(READ ${SCRIPT} script)
# The script sits inside a <script> element, which the first "</script" would close.
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "/*QUIBBLEX-GAME*/" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
