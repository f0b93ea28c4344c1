// pointshift's coordinate_transformation behind two C functions, so that proj_setup_time can
// call it linked or load it with dlopen.
#pragma once

extern "C" {

// A new transformation as pointshift creates it at start, or nullptr when PROJ can't create it.
void* create_transformation();
void destroy_transformation(void* transformation);
}
