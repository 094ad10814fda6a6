// One include, compiled as a file of one layer's library would be (see CMakeLists.txt).
#include AVENIDA_PROBE_HEADER
