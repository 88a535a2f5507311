/*
 * Asks getProc for each function in the list, carrying on past a miss, so missing names the first
 * one not found.
 */
#include "engine/render/GlInternal.h"

namespace Engine::Gl {

bool Load(void* (*getProc)(const char*), const char*& missing) {
    missing = nullptr;
#define WHIP_GL_LOAD(type, name)                                          \
    name = reinterpret_cast<type>(getProc("gl" #name));                   \
    if (!name && !missing) missing = "gl" #name;
    WHIP_GL_FUNCTIONS(WHIP_GL_LOAD)
#undef WHIP_GL_LOAD
    return missing == nullptr;
}

}  // namespace Engine::Gl
