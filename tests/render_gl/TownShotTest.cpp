// Filled in by the scene work that owns it.
#include "render_gl/GlTestSupport.hpp"
