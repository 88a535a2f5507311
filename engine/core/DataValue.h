#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include <type_traits>

#include "engine/core/TemplateRef.h"
#include "engine/core/ValueKind.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Asset;

// The kind of a C++ type that is a simple value (ValueKind::None for any other).
template <typename T>
constexpr ValueKind KindOfType() {
#define ENGINE_VALUE_KIND_OF_TYPE(Name, Type, Target, Expected) \
    if constexpr (std::is_same_v<T, Type>) return ValueKind::Name; else
    ENGINE_VALUE_KINDS(ENGINE_VALUE_KIND_OF_TYPE)
#undef ENGINE_VALUE_KIND_OF_TYPE
    return ValueKind::None;
}

// One value of a simple kind: a constant argument of a callback entry, or an argument handed to a method
// from data. Object values are weak (an id), so a destroyed target reads as none. Records, lists,
// polymorphic entries and callback lists are not simple values.
class DataValue {
public:
    DataValue() = default;
    explicit DataValue(bool v) : kind_(ValueKind::Bool), b_(v) {}
    explicit DataValue(int v) : kind_(ValueKind::Int), i_(v) {}
    explicit DataValue(float v) : kind_(ValueKind::Float), f_(v) {}
    explicit DataValue(double v) : kind_(ValueKind::Double), d_(v) {}
    explicit DataValue(std::string v) : kind_(ValueKind::String), s_(std::move(v)) {}
    explicit DataValue(const char* v) : DataValue(std::string(v)) {}
    explicit DataValue(Vector2 v) : kind_(ValueKind::Vector2), v2_(v) {}
    explicit DataValue(Vector3 v) : kind_(ValueKind::Vector3), v3_(v) {}
    explicit DataValue(Quaternion v) : kind_(ValueKind::Quaternion), q_(v) {}
    explicit DataValue(Color v) : kind_(ValueKind::Color), c_(v) {}
    explicit DataValue(TemplateRef v) : kind_(ValueKind::Template), t_(std::move(v)) {}
    static DataValue OfEnum(int64_t v) {
        DataValue d;
        d.kind_ = ValueKind::Enum;
        d.e_ = v;
        return d;
    }
    static DataValue OfAsset(Asset* a) {
        DataValue d;
        d.kind_ = ValueKind::Asset;
        d.asset_ = a;
        return d;
    }
    static DataValue OfObject(Object* o) {
        DataValue d;
        d.kind_ = ValueKind::Object;
        d.object_ = o ? o->id() : ObjectId{};
        return d;
    }
    // A value of a simple kind's C++ type (KindOf::Type), of that kind.
    template <typename T>
    static DataValue Of(T value) {
        static_assert(KindOfType<T>() != ValueKind::None, "not the type of a simple kind");
        DataValue d;
        d.kind_ = KindOfType<T>();
        if constexpr (std::is_same_v<T, Object*>) d.object_ = value ? value->id() : ObjectId{};
        else d.Slot<T>() = std::move(value);
        return d;
    }

    ValueKind kind() const { return kind_; }
    bool AsBool() const { return b_; }
    int AsInt() const { return i_; }
    float AsFloat() const { return f_; }
    double AsDouble() const { return d_; }
    const std::string& AsString() const { return s_; }
    Vector2 AsVector2() const { return v2_; }
    Vector3 AsVector3() const { return v3_; }
    Quaternion AsQuaternion() const { return q_; }
    Color AsColor() const { return c_; }
    int64_t AsEnum() const { return e_; }
    Asset* AsAsset() const { return asset_; }
    // The object, or nullptr once it has been destroyed.
    Object* AsObject() const { return Object::Resolve(object_); }
    const TemplateRef& AsTemplate() const { return t_; }
    // The value as the simple kind's C++ type T (KindOf::Type): a reference to it, or the resolved object.
    template <typename T>
    decltype(auto) As() const {
        if constexpr (std::is_same_v<T, Object*>) return AsObject();
        else return static_cast<const T&>(const_cast<DataValue*>(this)->Slot<T>());
    }

    // The value in the storage a method's parameter reads (see ValueTraits::Canonical): bool, int, float,
    // double, std::string, the math types, int64_t for enums, Asset*, Object* and TemplateRef. An object
    // is resolved into scratch first. nullptr for None.
    const void* Canonical(Object*& scratch) const;

private:
    // Where a value of the simple kind whose C++ type is T is kept (objects are kept as an id).
    template <typename T>
    T& Slot() {
        if constexpr (std::is_same_v<T, bool>) return b_;
        else if constexpr (std::is_same_v<T, int>) return i_;
        else if constexpr (std::is_same_v<T, float>) return f_;
        else if constexpr (std::is_same_v<T, double>) return d_;
        else if constexpr (std::is_same_v<T, std::string>) return s_;
        else if constexpr (std::is_same_v<T, Vector2>) return v2_;
        else if constexpr (std::is_same_v<T, Vector3>) return v3_;
        else if constexpr (std::is_same_v<T, Quaternion>) return q_;
        else if constexpr (std::is_same_v<T, Color>) return c_;
        else if constexpr (std::is_same_v<T, int64_t>) return e_;
        else if constexpr (std::is_same_v<T, Asset*>) return asset_;
        else return static_cast<TemplateRef&>(t_);
    }

    ValueKind kind_ = ValueKind::None;
    bool b_ = false;
    int i_ = 0;
    float f_ = 0;
    double d_ = 0;
    std::string s_;
    Vector2 v2_;
    Vector3 v3_;
    Quaternion q_ = Quaternion::identity();
    Color c_;
    int64_t e_ = 0;
    Asset* asset_ = nullptr;
    ObjectId object_;
    TemplateRef t_;
};

}  // namespace Engine
