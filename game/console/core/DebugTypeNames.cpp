/*
 * Turns an engine value type into text, in a short form and a namespaced one that share a single
 * lookup. The lookup goes from the most specific answer to the most general: a null type, the
 * action type, the built-in kinds, a type found in the registry, and last the demangled C++ name.
 */
#include "game/console/core/DebugTypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "game/console/core/PropertyMeta.h"

namespace TarvoGames::TarvoConsole {

using Engine::ValueKind;

namespace {

const char* BasicName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Double: return "double";
        case ValueKind::String: return "string";
        case ValueKind::Vector2: return "Vector2";
        case ValueKind::Vector3: return "Vector3";
        case ValueKind::Quaternion: return "Quaternion";
        case ValueKind::Color: return "Color";
        default: return nullptr;
    }
}

std::string Demangled(const std::type_index& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. On failure the
    // mangled name is returned, so the result is still usable text.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Name(const Engine::ValueType* type, bool full) {
    if (!type) return "?";
    // Compared by address, and ahead of the kinds: the action type has kind None, so it would
    // otherwise fall through to a class name.
    if (type == &ActionType()) return "action";
    if (const char* basic = BasicName(type->kind)) {
        // The engine's math types by their namespace; the language's own types as they are spelt.
        const bool engineType = type->kind >= ValueKind::Vector2 && type->kind <= ValueKind::Color;
        // Kind Color gives "Engine::Color" in full and "Color" in short; Int gives "int" both
        // ways.
        if (full && engineType) return std::string("Engine::") + basic;
        if (full && type->kind == ValueKind::String) return "std::string";
        return basic;
    }
    if (const Engine::TypeInfo* info = Engine::TypeRegistry::Instance().Find(type->target))
        return full ? info->fullName() : info->name();
    return Demangled(type->cpp);
}

}  // namespace

std::string DebugTypeNames::KindName(const Engine::ValueType* type) { return Name(type, false); }

std::string DebugTypeNames::FullName(const Engine::ValueType* type) { return Name(type, true); }

}  // namespace TarvoGames::TarvoConsole
