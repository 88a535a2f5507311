/*
 * Checks how a scan of the type registry fills the debug console. The test types are registered
 * with debug marks on their members, LoadDebuggableData turns those marks into console entries,
 * and the tests then look at the groups, the key order and the owning types, or use the entries on
 * a real object. Registry and console are both shared static state, so the fixture empties the
 * console and registers the types before each scan. The last test skips the scan and adds a single
 * entry by hand.
 */
#include "game/console/core/ReflectionCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CoreModule.h"
#include "game/console/core/DebugConsole.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::TarvoConsole {
namespace {

using Engine::TypeRegistry;

// The inherited half of the scan: an instance field, a static field and an action, which a derived
// type's scan treats differently.
class ScanBase : public Engine::Behaviour {
public:
    float baseSpeed = 2.0f;
    static inline int baseCount = 4;
    int baseActions = 0;
    void BaseAction() { ++baseActions; }
};

// Has a virtual destructor and data of its own, so it takes up real space at the front of
// ScanDerived and pushes the ScanBase part to a different address.
class IOther {
public:
    virtual ~IOther() = default;
    int padding[3] = {1, 2, 3};
};

// Another base first, so that reaching ScanBase's members moves the pointer.
class ScanDerived : public IOther, public ScanBase {
public:
    int own = 1;
    int hidden = 0;
    int twice = 0;
    int grouped = 0;
    bool flag_ = false;
    std::string secret;
    int fired = 0;
    int poked = 0;
    static inline float writeOnlyStatic = 0.0f;

    bool Flag() const { return flag_; }
    void SetFlag(bool on) { flag_ = on; }
    std::string Name() const { return "derived"; }
    void SetSecret(const std::string& s) { secret = s; }
    void Fire() { ++fired; }
    // Takes a parameter, which a console action has no way to supply.
    void Poke(int n) { poked += n; }
};

// Platform types never carry entries, marked or not.
struct PlatformProbe : Engine::Behaviour {
    float value = 0;
};

// Each debug mark applies to the member named just before it. ScanDerived lists its methods first
// and its fields last, the reverse of the order expected from the scan, so the resulting order
// cannot come from registration alone. The remaining members cover one special case each:
// non-public, two groups, setter only, the same group twice, and no group with a custom name.
void RegisterScanTypes(TypeRegistry& r) {
    Engine::CoreModule::RegisterTypes(r);
    r.Add<PlatformProbe, Engine::Behaviour>("Engine::ConsoleScanProbe")
        .Field("value", &PlatformProbe::value)
        .DebugField({"Scan"});
    r.Add<IOther>("Tests::Console::IOther").Abstract();
    r.Add<ScanBase, Engine::Behaviour>("Tests::Console::ScanBase")
        .Field("baseSpeed", &ScanBase::baseSpeed)
        .DebugField({"Scan"})
        .StaticField("baseCount", &ScanBase::baseCount)
        .DebugField({"Scan"})
        .Method("BaseAction", &ScanBase::BaseAction)
        .DebugAction({"Scan"});
    r.Add<ScanDerived, IOther, ScanBase>("Tests::Console::ScanDerived")
        .Method("Fire", &ScanDerived::Fire)
        .DebugAction({"Scan"})
        .Method("Poke", &ScanDerived::Poke)
        .DebugAction({"Scan"})
        .Property("Flag", &ScanDerived::Flag, &ScanDerived::SetFlag)
        .DebugField({"Scan"})
        .Field("own", &ScanDerived::own)
        .DebugField({"Scan"})
        .RuntimeField("hidden", &ScanDerived::hidden)
        .DebugField({"Scan"})
        .NonPublic()
        .Property("Name", &ScanDerived::Name)
        .DebugField({"Scan", "Other"})
        .Property("Secret", nullptr, &ScanDerived::SetSecret)
        .DebugField({"Scan"})
        .StaticProperty("WriteOnlyStatic", nullptr, +[](float v) { ScanDerived::writeOnlyStatic = v; })
        .DebugField({"Scan"})
        .RuntimeField("twice", &ScanDerived::twice)
        .DebugField({"Twice"})
        .DebugField({"Twice"})
        .RuntimeField("grouped", &ScanDerived::grouped)
        .DebugField()
        .CustomName("Grouped!");
}

std::vector<std::string> Keys(const std::string& group) {
    std::vector<std::string> keys;
    if (const DebugGroup* g = DebugConsole::Groups().Find(group))
        for (const auto& [key, meta] : *g) keys.push_back(key);
    return keys;
}

class ReflectionCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugConsole::Clear();
        RegisterScanTypes(TypeRegistry::Instance());
    }
    void TearDown() override { DebugConsole::Clear(); }
    // Also keeps the log that the action test searches for its error line. Being a member, it
    // exists before SetUp runs and outlasts TearDown.
    Engine::TestWorld world;
};

TEST_F(ReflectionCoreTest, FieldsThenPropertiesThenActionsOwnMembersBeforeInheritedOnes) {
    ReflectionCore::LoadDebuggableData();
    // ScanBase is scanned first; ScanDerived's scan takes over its inherited instance members in place.
    EXPECT_EQ(Keys("Scan"), (std::vector<std::string>{"baseSpeed", "baseCount", "BaseAction", "own", "Flag", "Name",
                                                      "Secret", "WriteOnlyStatic", "Fire", "Poke"}));
    const TypeRegistry& r = TypeRegistry::Instance();
    // The key kept the place ScanBase gave it, but its entry now belongs to ScanDerived and
    // expects a pointer to that type.
    EXPECT_EQ(DebugConsole::GetTargetType("Scan", "baseSpeed"), r.Find<ScanDerived>());
    EXPECT_EQ(DebugConsole::GetTargetType("Scan", "BaseAction"), r.Find<ScanDerived>());
    // An inherited static member is not taken over.
    EXPECT_EQ(DebugConsole::GetTargetType("Scan", "baseCount"), r.Find<ScanBase>());
    // Marked for the console but registered as non-public, so the scan leaves it out.
    EXPECT_EQ(DebugConsole::Find("Scan", "hidden"), nullptr);
    EXPECT_EQ(DebugConsole::Find("Scan", "value"), nullptr);
    EXPECT_EQ(Keys("Other"), (std::vector<std::string>{"Name"}));
    EXPECT_EQ(Keys("Twice"), (std::vector<std::string>{"twice"}));
    // A mark that names no group puts the entry in the group with the empty name, here under its
    // custom name instead of grouped.
    EXPECT_EQ(Keys(""), (std::vector<std::string>{"Grouped!"}));
}

TEST_F(ReflectionCoreTest, EntriesReachTheirMembersThroughTheScannedType) {
    ReflectionCore::LoadDebuggableData();
    ScanDerived d;
    // The pointer loses its type here, so it must be the address of the whole ScanDerived. A
    // ScanBase pointer to the same object would hold another address, and the entries would apply
    // their offset to the wrong place.
    void* target = &d;  // an object of the scanned type, as that type
    // Lands in baseSpeed only if the entry moves from ScanDerived to its ScanBase part; without
    // that step the write would hit the memory of IOther.
    DebugConsole::Set<float>("Scan", "baseSpeed", 5.0f, target);
    EXPECT_FLOAT_EQ(d.baseSpeed, 5.0f);
    DebugConsole::Invoke("Scan", "BaseAction", target);
    EXPECT_EQ(d.baseActions, 1);
    DebugConsole::Set<bool>("Scan", "Flag", true, target);
    EXPECT_TRUE(DebugConsole::Get<bool>("Scan", "Flag", target));
    EXPECT_EQ(DebugConsole::Get<std::string>("Scan", "Name", target), "derived");
    EXPECT_TRUE(DebugConsole::Find("Scan", "Name")->IsReadOnly());
    DebugConsole::Set<std::string>("Scan", "Secret", "s", target);
    EXPECT_EQ(d.secret, "s");
    EXPECT_FALSE(DebugConsole::Find("Scan", "Secret")->IsReadOnly());
    // A static member is reached without a target.
    EXPECT_TRUE(DebugConsole::Find("Scan", "baseCount")->isStatic);
    DebugConsole::Set<int>("Scan", "baseCount", 9, nullptr);
    EXPECT_EQ(ScanBase::baseCount, 9);
    // A property without a getter counts as an instance member even when static: no target, no write.
    EXPECT_FALSE(DebugConsole::Find("Scan", "WriteOnlyStatic")->isStatic);
    // Registered as static, yet treated as needing a target, so the null target drops the write
    // and the variable stays at 0.
    DebugConsole::Set<float>("Scan", "WriteOnlyStatic", 2.0f, nullptr);
    EXPECT_EQ(ScanDerived::writeOnlyStatic, 0.0f);
    DebugConsole::Invoke("Scan", "Fire", target);
    EXPECT_EQ(d.fired, 1);
    // An action with a parameter is listed but cannot be called; it says so and nothing happens.
    DebugConsole::Invoke("Scan", "Poke", target);
    EXPECT_EQ(d.poked, 0);
    EXPECT_TRUE(world.HasLine(
        "[error] debug action \"Poke\" of Tests::Console::ScanDerived takes a parameter and cannot be invoked"));
}

TEST_F(ReflectionCoreTest, ScanningAgainReplacesEveryEntryInPlace) {
    ReflectionCore::LoadDebuggableData();
    // Taken after the first scan, so the comparison below covers order as well as content:
    // replaced entries must neither move nor appear twice.
    const std::vector<std::string> before = Keys("Scan");
    int changes = 0;
    const int id = DebugConsole::OnDebugItemChanged().Subscribe([&] { ++changes; });
    ReflectionCore::LoadDebuggableData();
    DebugConsole::OnDebugItemChanged().Unsubscribe(id);
    EXPECT_EQ(Keys("Scan"), before);
    // Every registration is announced: ScanBase's 3 and ScanDerived's 13 (Name twice, twice twice).
    EXPECT_GE(changes, 16);
}

TEST_F(ReflectionCoreTest, AddDebuggableItemRegistersOncePerGroupInListOrder) {
    PropertyMeta meta = PropertyMeta::ForField("own", &ScanDerived::own);
    // Z is named twice but becomes one group, placed before Y by its first mention, and the
    // repeated registration replaces the same key, so the group holds one entry.
    ReflectionCore::AddDebuggableItem(DebuggableAttribute({"Z", "Y", "Z"}), meta);
    // An attribute without groups still registers the entry, under the empty name.
    ReflectionCore::AddDebuggableItem(DebuggableAttribute(), meta);
    std::vector<std::string> groups;
    for (const auto& [name, entries] : DebugConsole::Groups()) groups.push_back(name);
    EXPECT_EQ(groups, (std::vector<std::string>{"Z", "Y", ""}));
    EXPECT_EQ(Keys("Z").size(), 1u);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
