/*
 * Checks that C++ types described to a process-wide registry can be found by name, inspected,
 * read, written and called through untyped pointers. RegisterSampleTypes describes a small family
 * of types: an enum, a record, an interface and a component that derives from Behaviour and the
 * interface. Most tests fetch the component's description through SampleInfo, which registers the
 * family again; this works because a repeated registration is ignored. What a test adds to the
 * registry stays there for the tests after it.
 */
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/CoreModule.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace Engine {
namespace {

// The gap between the values shows that names are looked up by value and not by position.
enum class Mood { Calm = 0, Angry = 7 };

struct Range {
    float min = 0, max = 1;
};

class IPokeable {
public:
    virtual ~IPokeable() = default;
    virtual void Poke(int times) = 0;
};

// Has one member for each kind of value the tests look up, and a second base whose part of the
// object lies at another address than the first base's.
class Sample : public Behaviour, public IPokeable {
public:
    int count = 3;
    float speed = 1.5f;
    std::string label;
    Mood mood = Mood::Calm;
    Range range;
    std::vector<Vector3> points;
    Ref<Transform> target;
    CallbackList<> onDone;
    CallbackList<float> onValue;
    int _pokes = 0;

    void Poke(int times) override { _pokes += times; }
    bool IsHot() const { return hot_; }
    void SetHot(bool on) { hot_ = on; ++hotWrites; }
    void SetSecret(const std::string& s) { secret = s; }
    // Counts calls of the setter: a write that went straight to the private flag would leave it at
    // 0.
    int hotWrites = 0;
    std::string secret;
    static inline float gravity = 9.8f;

private:
    bool hot_ = false;
};

// Bases are registered before the types that derive from them, and the indices checked later
// follow this order. In the chain, DebugField, Required and DebugAction apply to the member named
// just before them, and CustomName to the latest marker of that member, so moving a line changes
// what it describes.
void RegisterSampleTypes(TypeRegistry& r) {
    CoreModule::RegisterTypes(r);
    r.AddEnum<Mood>("Tests::Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.AddRecord<Range>("Tests::Range").Field("min", &Range::min).Field("max", &Range::max);
    r.Add<IPokeable>("Tests::IPokeable").Abstract().Method("Poke", &IPokeable::Poke);
    r.Add<Sample, Behaviour, IPokeable>("Tests::Deep::Sample")
        .Field("count", &Sample::count)
        .DebugField({"Tuning", "Other"})
        .DebugField({"Tuning"})
        .CustomName("Count!")
        .Field("speed", &Sample::speed)
        .Field("label", &Sample::label)
        .Field("mood", &Sample::mood)
        .Field("range", &Sample::range)
        .Field("points", &Sample::points)
        .Field("target", &Sample::target)
        .Required()
        .Field("onDone", &Sample::onDone)
        .Field("onValue", &Sample::onValue)
        .Field("hot", &Sample::IsHot, &Sample::SetHot)
        .RuntimeField("_pokes", &Sample::_pokes)
        .Property("Hot", &Sample::IsHot)
        .DebugField()
        .Property("Secret", nullptr, &Sample::SetSecret)
        .StaticField("gravity", &Sample::gravity)
        .StaticProperty("Gravity", [] { return Sample::gravity; }, [](float g) { Sample::gravity = g; })
        .Method("SetHot", &Sample::SetHot)
        .DebugAction({"Tools"});
}

// Registers on every call, so that each test can run alone or in any order.
const TypeInfo& SampleInfo() {
    RegisterSampleTypes(TypeRegistry::Instance());
    const TypeInfo* t = TypeRegistry::Instance().Find<Sample>();
    EXPECT_NE(t, nullptr);
    return *t;
}

TEST(TypeRegistry, FindsTypesByClassNameFullNameAndDottedName) {
    const TypeInfo& s = SampleInfo();
    auto& r = TypeRegistry::Instance();
    EXPECT_EQ(s.fullName(), "Tests::Deep::Sample");
    EXPECT_EQ(s.name(), "Sample");
    EXPECT_EQ(r.FindByName("Sample"), &s);
    EXPECT_EQ(r.FindByName("Tests::Deep::Sample"), &s);
    // Dots are accepted in place of the double colons, next to the short name and the full name.
    EXPECT_EQ(r.FindByName("Tests.Deep.Sample"), &s);
    std::string why;
    EXPECT_EQ(r.FindByName("Nope", &why), nullptr);
    EXPECT_NE(why.find("unknown type 'Nope'"), std::string::npos);
    EXPECT_TRUE(s.isComponent());
    EXPECT_TRUE(s.IsA(*r.Find<Behaviour>()));
    EXPECT_TRUE(s.IsA(*r.Find<IPokeable>()));
    // The relation goes one way only: a base is not one of its derived types.
    EXPECT_FALSE(r.Find<IPokeable>()->IsA(s));
}

TEST(TypeRegistry, KeepsRegistrationOrderAndIgnoresARepeatedRegistration) {
    const TypeInfo& s = SampleInfo();
    auto& r = TypeRegistry::Instance();
    size_t before = r.types().size();
    // The description is held by reference, so the count is copied now; a repeat that added fields
    // to the same description would show up against it.
    int fields = static_cast<int>(s.fields().size());
    RegisterSampleTypes(r);
    EXPECT_EQ(r.types().size(), before);
    EXPECT_EQ(static_cast<int>(s.fields().size()), fields);
    EXPECT_LT(r.Find<Behaviour>()->index(), r.Find<IPokeable>()->index());
    EXPECT_LT(r.Find<IPokeable>()->index(), s.index());
    // A type's index is its place in the list, so entries can't be reordered without changing the
    // indices too.
    for (size_t i = 0; i < r.types().size(); ++i) EXPECT_EQ(r.types()[i]->index(), static_cast<int>(i));
}

TEST(TypeRegistry, DeducesTheKindOfEveryField) {
    const TypeInfo& s = SampleInfo();
    struct Row {
        const char* field;
        ValueKind kind;
    };
    for (Row row : {Row{"count", ValueKind::Int}, Row{"speed", ValueKind::Float}, Row{"label", ValueKind::String},
                    Row{"mood", ValueKind::Enum}, Row{"range", ValueKind::Record}, Row{"points", ValueKind::List},
                    Row{"target", ValueKind::Object}, Row{"onDone", ValueKind::Callback},
                    Row{"onValue", ValueKind::Callback}, Row{"hot", ValueKind::Bool}}) {
        // The lookup returns null for an unknown name, hence the assertion before the kind is
        // read.
        const MemberInfo* m = s.FindSerializedField(row.field);
        ASSERT_NE(m, nullptr) << row.field;
        EXPECT_EQ(m->type->kind, row.kind) << row.field;
    }
    // Lists and callbacks carry a second type: that of their elements, or that of the argument
    // they are called with.
    EXPECT_EQ(s.FindSerializedField("points")->type->element->kind, ValueKind::Vector3);
    EXPECT_EQ(s.FindSerializedField("onValue")->type->eventArgument->kind, ValueKind::Float);
    EXPECT_TRUE(s.FindSerializedField("target")->required);
    EXPECT_EQ(s.FindSerializedField("_pokes"), nullptr) << "run-time fields are not serialised";
    EXPECT_TRUE(TypeRegistry::Instance().CheckComplete().empty());
}

TEST(TypeRegistry, ReadsAndWritesMembersAndAccessors) {
    const TypeInfo& s = SampleInfo();
    Sample obj;
    // Member access takes an untyped pointer, which must be the address of the whole object.
    // MostDerived gets that address from a pointer to a base.
    void* self = MostDerived(static_cast<Behaviour*>(&obj));
    const MemberInfo* count = s.FindSerializedField("count");
    int v = 0;
    EXPECT_TRUE(count->Get(self, v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(count->Set(self, 12));
    EXPECT_EQ(obj.count, 12);
    float wrong = 0;
    EXPECT_FALSE(count->Get(self, wrong)) << "a read of another type fails";

    const MemberInfo* hot = s.FindSerializedField("hot");
    EXPECT_TRUE(hot->Set(self, true));
    EXPECT_TRUE(obj.IsHot());
    EXPECT_EQ(obj.hotWrites, 1);

    // Taken by position, so a property registered ahead of these shifts the indices here and in
    // the marker test; this is the only one whose name is checked.
    const MemberInfo* hotProperty = s.properties()[1];
    ASSERT_EQ(hotProperty->name, "Hot");
    EXPECT_TRUE(hotProperty->canRead);
    EXPECT_FALSE(hotProperty->canWrite);
    // Registered with a getter alone, so the write is refused; the read below still gives the true
    // set earlier.
    EXPECT_FALSE(hotProperty->Set(self, false));
    bool b = false;
    EXPECT_TRUE(hotProperty->Get(self, b));
    EXPECT_TRUE(b);

    const MemberInfo* secret = s.properties()[2];
    EXPECT_FALSE(secret->canRead);
    EXPECT_TRUE(secret->Set(self, std::string("shh")));
    EXPECT_EQ(obj.secret, "shh");

    const MemberInfo* gravity = s.properties()[3];
    EXPECT_TRUE(gravity->isStatic);
    // A static member needs no object, so null is passed for it.
    EXPECT_TRUE(gravity->Set(nullptr, 1.5f));
    EXPECT_EQ(Sample::gravity, 1.5f);
    // The variable is shared by the whole process, so the value is put back for other tests.
    Sample::gravity = 9.8f;
}

TEST(TypeRegistry, CallsMethodsOfBasesThroughTheUpcastOfEachBase) {
    const TypeInfo& s = SampleInfo();
    Sample obj;
    std::vector<const MemberInfo*> pokes;
    // The method is registered on the interface alone; searching the derived type finds it through
    // the list of bases.
    s.FindMethods("Poke", pokes);
    ASSERT_EQ(pokes.size(), 1u);
    EXPECT_EQ(pokes[0]->owner, TypeRegistry::Instance().Find<IPokeable>());
    // The interface is the second base: its pointer differs from the object's own.
    void* self = s.Upcast(MostDerived(static_cast<Behaviour*>(&obj)), *pokes[0]->owner);
    EXPECT_EQ(self, static_cast<void*>(static_cast<IPokeable*>(&obj)));
    int times = 4;
    // Arguments are passed by address. The object pointer must already be that of the method's
    // owner, as Upcast gave it: the address of the whole object would be the wrong one for this
    // base.
    pokes[0]->Call(self, &times);
    EXPECT_EQ(obj._pokes, 4);
    // Asking for a type that is not among the bases gives null instead of an address.
    EXPECT_EQ(s.Upcast(&obj, *TypeRegistry::Instance().Find<Asset>()), nullptr);
}

TEST(TypeRegistry, KeepsTheDebuggableMarkersOfEachMember) {
    const TypeInfo& s = SampleInfo();
    const MemberInfo* count = s.fields()[0];
    ASSERT_EQ(count->debugMarkers.size(), 2u);
    EXPECT_EQ(count->debugMarkers[0].groups, (std::vector<std::string>{"Tuning", "Other"}));
    // The custom name was set after the second marker, so the first one keeps an empty name.
    EXPECT_EQ(count->debugMarkers[0].customName, "");
    EXPECT_EQ(count->debugMarkers[1].customName, "Count!");
    const MemberInfo* hot = s.properties()[1];
    ASSERT_EQ(hot->debugMarkers.size(), 1u);
    // A marker without groups is still kept, so being marked and having groups are separate facts.
    EXPECT_TRUE(hot->debugMarkers[0].groups.empty());
    ASSERT_EQ(s.methods().size(), 1u);
    EXPECT_EQ(s.methods()[0]->debugMarkers[0].groups, (std::vector<std::string>{"Tools"}));
}

TEST(TypeRegistry, NamesEnumeratorsBothWays) {
    SampleInfo();
    const TypeInfo* mood = TypeRegistry::Instance().Find<Mood>();
    ASSERT_NE(mood, nullptr);
    int64_t v = 0;
    EXPECT_TRUE(mood->EnumValue("Angry", v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(mood->EnumValue("Sleepy", v));
    EXPECT_EQ(*mood->EnumName(0), "Calm");
    // The value 3 lies between the two enumerators and has no name. The result is a pointer, so it
    // must be checked before it is read.
    EXPECT_EQ(mood->EnumName(3), nullptr);
}

struct Unregistered {
    int x = 0;
};
struct HasUnregistered {
    Unregistered u;
};

// A record may be registered before the types of its members: the gap is only reported by
// CheckComplete, and it closes once the missing type is added.
TEST(TypeRegistry, CheckCompleteNamesMembersWhoseTypesNobodyRegistered) {
    TypeRegistry& r = TypeRegistry::Instance();
    SampleInfo();
    r.AddRecord<HasUnregistered>("Tests::HasUnregistered").Field("u", &HasUnregistered::u);
    auto problems = r.CheckComplete();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Tests::HasUnregistered.u"), std::string::npos) << problems[0];
    // Added before the test ends because the registry is shared: the gap would otherwise show up
    // in every later CheckComplete of the process.
    r.AddRecord<Unregistered>("Tests::Unregistered").Field("x", &Unregistered::x);
    EXPECT_TRUE(r.CheckComplete().empty());
}

}  // namespace
}  // namespace Engine
