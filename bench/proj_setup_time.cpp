// The time PROJ takes to create pointshift's transformation in a fresh process, printed in
// microseconds: from before proj_create_crs_to_crs to after proj_normalize_for_visualization.
// Built a second time with PROJ_LIBRARY_FILE defined, it loads PROJ with dlopen first and
// counts that too: loading and relocating libproj and the libraries it needs is the part of
// PROJ's cost that a linked program pays before main.
#include <proj.h>

#include <charconv>
#include <chrono>
#include <cstdio>

#ifdef PROJ_LIBRARY_FILE
#include <dlfcn.h>
#endif

namespace {

struct proj_api {
    decltype(&proj_create_crs_to_crs) create_crs_to_crs = nullptr;
    decltype(&proj_normalize_for_visualization) normalize_for_visualization = nullptr;
    decltype(&proj_destroy) destroy = nullptr;
};

bool load(proj_api& api) {
#ifdef PROJ_LIBRARY_FILE
    void* library = dlopen(PROJ_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    api.create_crs_to_crs =
        reinterpret_cast<decltype(api.create_crs_to_crs)>(dlsym(library, "proj_create_crs_to_crs"));
    api.normalize_for_visualization = reinterpret_cast<decltype(api.normalize_for_visualization)>(
        dlsym(library, "proj_normalize_for_visualization"));
    api.destroy = reinterpret_cast<decltype(api.destroy)>(dlsym(library, "proj_destroy"));
#else
    api = {proj_create_crs_to_crs, proj_normalize_for_visualization, proj_destroy};
#endif
    return api.create_crs_to_crs && api.normalize_for_visualization && api.destroy;
}

} // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    proj_api api;
    if (!load(api)) {
        std::fputs("cannot load PROJ\n", stderr);
        return 1;
    }
    PJ* crs_to_crs = api.create_crs_to_crs(nullptr, "EPSG:4326", "EPSG:3089", nullptr);
    PJ* transformer = crs_to_crs ? api.normalize_for_visualization(nullptr, crs_to_crs) : nullptr;
    const auto stop = std::chrono::steady_clock::now();
    if (transformer == nullptr) {
        std::fputs("PROJ could not create the transformation EPSG:4326 to EPSG:3089\n", stderr);
        return 1;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(stop - start).count();
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, micros).ptr;
    *end = '\0';
    std::puts(text);
    api.destroy(transformer);
    api.destroy(crs_to_crs);
    return 0;
}
