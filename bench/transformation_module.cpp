/*
 * Creates and destroys the transformation through an untyped pointer, turning its own error and a
 * failed allocation into null.
 */
#include "bench/transformation_module.hpp"

#include "pointshift/coordinate_transformation.hpp"

#include <new>

void* create_transformation() {
    try {
        return new pointshift::coordinate_transformation();
    } catch (const pointshift::transformation_error&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The cast is unchecked, so the pointer must come from create_transformation; null is accepted, as
// delete ignores it.
void destroy_transformation(void* transformation) {
    delete static_cast<pointshift::coordinate_transformation*>(transformation);
}
