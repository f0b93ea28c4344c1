// The time pointshift's transformation takes to be created in a fresh process, printed in
// microseconds: the program's own coordinate_transformation, from before its constructor to
// after it. Built a second time with TRANSFORMATION_MODULE defined, it loads the transformation's
// code, and with it PROJ, with dlopen first and counts that too: loading and relocating libproj
// and the libraries it needs is the part of PROJ's cost that a linked program pays before main.
#include <charconv>
#include <chrono>
#include <cstdio>

#ifdef TRANSFORMATION_MODULE
#include <dlfcn.h>
#else
#include "bench/transformation_module.hpp"
#endif

namespace {

struct transformation_api {
    void* (*create)() = nullptr;
    void (*destroy)(void*) = nullptr;
};

bool load(transformation_api& api) {
#ifdef TRANSFORMATION_MODULE
    void* module = dlopen(TRANSFORMATION_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return false;
    }
    api.create = reinterpret_cast<void* (*)()>(dlsym(module, "create_transformation"));
    api.destroy = reinterpret_cast<void (*)(void*)>(dlsym(module, "destroy_transformation"));
#else
    api = {create_transformation, destroy_transformation};
#endif
    return api.create && api.destroy;
}

} // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    transformation_api api;
    if (!load(api)) {
        std::fputs("cannot load the transformation\n", stderr);
        return 1;
    }
    void* transformation = api.create();
    const auto stop = std::chrono::steady_clock::now();
    if (transformation == nullptr) {
        std::fputs("PROJ could not create pointshift's transformation\n", stderr);
        return 1;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(stop - start).count();
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, micros).ptr;
    *end = '\0';
    std::puts(text);
    api.destroy(transformation);
    return 0;
}
