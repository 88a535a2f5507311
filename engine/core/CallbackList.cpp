/*
 * Binds calls named in data to registered methods and runs them when the list is invoked. Bind
 * looks up the methods of that name on the target's type, and Fit decides whether each can be
 * called and where its argument comes from. The choice is stored in a PersistentCall, so
 * InvokePersistent does no name lookup or type matching and only has to find the target and adjust
 * its address.
 */
#include "engine/core/CallbackList.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {

std::string Describe(const ValueType* t) {
    if (!t) return "nothing";
    // Kinds that refer to a type are named by that type when it is registered; otherwise the
    // kind's own name is used.
    if (KindTargetOf(t->kind) != KindTarget::None)
        if (const TypeInfo* info = TypeRegistry::Instance().Find(t->target)) return info->name();
    return ValueKindName(t->kind);
}

// A parameter takes the event's argument when both are of one kind and, for typed kinds, of related types.
bool ParameterTakes(const ValueType& parameter, const ValueType& argument) {
    if (parameter.kind != argument.kind) return false;
    switch (KindTargetOf(parameter.kind)) {
        case KindTarget::None: return true;
        case KindTarget::Same: return parameter.target == argument.target;
        case KindTarget::Related: {
            auto& r = TypeRegistry::Instance();
            const TypeInfo* p = r.Find(parameter.target);
            const TypeInfo* a = r.Find(argument.target);
            // Unregistered interfaces are checked by the cast at each call.
            return !p || !a || a->IsA(*p) || p->IsA(*a);
        }
    }
    return true;
}

}  // namespace

bool CallbackListBase::Fit(const MemberInfo& method, const ValueType* eventArgument, int count, ValueKind constantKind,
                           CallArgument& how, std::string& why) {
    if (method.kind != MemberKind::Method) {
        why = "'" + method.name + "' is not a method";
        return false;
    }
    // A constant takes precedence over the event's argument, and a method without a parameter is
    // refused rather than dropping the constant.
    if (constantKind != ValueKind::None) {
        if (!method.type) {
            why = "method '" + method.name + "' takes no argument, but the entry gives one";
            return false;
        }
        if (method.type->kind != constantKind) {
            why = "method '" + method.name + "' takes " + Describe(method.type) + ", but the argument is " +
                  ValueKindName(constantKind);
            return false;
        }
        how = CallArgument::Constant;
        return true;
    }
    if (!method.type) {
        how = CallArgument::None;
        return true;
    }
    // Only a list of exactly one argument can hand it on. With two or more, a method must take
    // nothing or get a constant.
    if (count == 1 && eventArgument && ParameterTakes(*method.type, *eventArgument)) {
        how = CallArgument::Event;
        return true;
    }
    why = "method '" + method.name + "' takes " + Describe(method.type) + ", but the list passes " +
          (count > 1 ? std::to_string(count) + " arguments" : Describe(count == 1 ? eventArgument : nullptr)) +
          " and the entry gives no \"arg\"";
    return false;
}

bool CallbackListBase::Bind(Object* object, Asset* asset, std::string_view name, const DataValue* constant,
                            std::string* error) {
    auto& r = TypeRegistry::Instance();
    // Exactly one of object and asset is set; the AddPersistentCall overloads see to that.
    const TypeInfo* type = object ? r.Of(*object) : r.Of(*asset);
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!type) return fail("the target's type is not registered");
    std::vector<const MemberInfo*> methods;
    type->FindMethods(name, methods);
    if (methods.empty()) return fail(type->name() + " has no method '" + std::string(name) + "'");
    std::string why;
    ValueKind kind = constant ? constant->kind() : ValueKind::None;
    // The second pass admits what the first one put off. For overloads Log() and Log(string), a
    // string list skips Log() and binds Log(string) in the first pass; a list without arguments
    // finds no fit there and binds Log() in the second.
    for (int pass = 0; pass < 2; ++pass) {
        for (const MemberInfo* m : methods) {
            CallArgument how;
            if (!Fit(*m, eventArgument_, eventArgumentCount_, kind, how, why)) continue;
            // Without a constant, a method taking the event's argument is preferred to one taking nothing.
            if (pass == 0 && !constant && how == CallArgument::None && methods.size() > 1) continue;
            PersistentCall call;
            // An object is held by id, so a destroyed target is noticed at the call; an asset is
            // held by pointer, as it lives for the whole process.
            if (object) call.object = object->id();
            call.asset = asset;
            call.targetType = type;
            call.method = m;
            call.argument = how;
            if (constant) call.constant = *constant;
            persistent_.push_back(std::move(call));
            return true;
        }
    }
    // With several overloads, the reason given is that of the last one tried.
    return fail(why);
}

bool CallbackListBase::AddPersistentCall(Object& target, std::string_view method, std::string* error) {
    return Bind(&target, nullptr, method, nullptr, error);
}
bool CallbackListBase::AddPersistentCall(Object& target, std::string_view method, const DataValue& constant,
                                         std::string* error) {
    return Bind(&target, nullptr, method, &constant, error);
}
bool CallbackListBase::AddPersistentCall(Asset& target, std::string_view method, std::string* error) {
    return Bind(nullptr, &target, method, nullptr, error);
}
bool CallbackListBase::AddPersistentCall(Asset& target, std::string_view method, const DataValue& constant,
                                         std::string* error) {
    return Bind(nullptr, &target, method, &constant, error);
}

void CallbackListBase::InvokePersistent(const void* argument) const {
    size_t count = persistent_.size();
    for (size_t i = 0; i < count; ++i) {
        const PersistentCall& c = persistent_[i];
        void* self = nullptr;
        if (c.asset) {
            self = MostDerived(c.asset);
        } else {
            Object* o = Object::Resolve(c.object);
            if (!o) continue;  // the target is gone
            self = MostDerived(o);
        }
        // Upcast starts from the address of the whole object, hence MostDerived above. Under
        // multiple inheritance the base that owns the method can lie at another address, and a
        // void pointer carries no type to correct it. A static method needs no adjustment.
        if (!c.method->isStatic) self = c.targetType->Upcast(self, *c.method->owner);
        switch (c.argument) {
            case CallArgument::None: c.method->Call(self, nullptr); break;
            // Fit chooses Event only for one-argument lists, the case in which Invoke passes a
            // pointer to the canonical value instead of null.
            case CallArgument::Event: c.method->Call(self, argument); break;
            case CallArgument::Constant: {
                Object* scratch = nullptr;
                c.method->Call(self, c.constant.Canonical(scratch));
                break;
            }
        }
    }
}

}  // namespace Engine
