// One include, named on the compiler's line (QX_PROBE_HEADER), compiled with a layer's include
// roots by check_include.cmake: the layer either sees that header or does not.
#include QX_PROBE_HEADER
