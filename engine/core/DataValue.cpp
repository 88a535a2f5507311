#include "engine/core/DataValue.h"

namespace Engine {

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return "a boolean";
        case ValueKind::Int: return "an integer";
        case ValueKind::Float: return "a number";
        case ValueKind::Double: return "a number";
        case ValueKind::String: return "a string";
        case ValueKind::Vector2: return "a vector [x, y]";
        case ValueKind::Vector3: return "a vector [x, y, z]";
        case ValueKind::Quaternion: return "a rotation";
        case ValueKind::Color: return "a colour [r, g, b, a]";
        case ValueKind::Enum: return "an enumeration name";
        case ValueKind::Object: return "a reference {\"ref\": ...}";
        case ValueKind::Asset: return "an asset {\"asset\": ...}";
        case ValueKind::Template: return "a template {\"template\": ...}";
        case ValueKind::Record: return "an object of fields";
        case ValueKind::List: return "a list";
        case ValueKind::Polymorphic: return "an entry {\"type\": ..., \"fields\": {...}}";
        case ValueKind::Callback: return "a callback list";
    }
    return "?";
}

const void* DataValue::Canonical(Object*& scratch) const {
    switch (kind_) {
        case ValueKind::None: return nullptr;
        case ValueKind::Bool: return &b_;
        case ValueKind::Int: return &i_;
        case ValueKind::Float: return &f_;
        case ValueKind::Double: return &d_;
        case ValueKind::String: return &s_;
        case ValueKind::Vector2: return &v2_;
        case ValueKind::Vector3: return &v3_;
        case ValueKind::Quaternion: return &q_;
        case ValueKind::Color: return &c_;
        case ValueKind::Enum: return &e_;
        case ValueKind::Asset: return &asset_;
        case ValueKind::Object: scratch = Object::Resolve(object_); return &scratch;
        case ValueKind::Template: return &t_;
        default: return nullptr;
    }
}

}  // namespace Engine
