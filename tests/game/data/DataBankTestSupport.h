#pragma once
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/data/DataBankModule.h"
#include "game/data/Handler.h"
#include "tests/support/KeptAssets.h"

namespace TarvoGames::Internal::DataBank {

// An asset as the loader would make it: named, fields set, then enabled. Assets live for the process (kept
// by KeptAssets), so the registries may keep their identity. Names must be unique per test, the registries
// being process-wide.
template <typename A>
A* MakeAsset(const std::string& name, bool enable = true) {
    A* a = Engine::KeepAsset<A>();
    a->SetName(name);
    if (enable) a->OnLoaded();
    return a;
}

template <typename A, typename V>
A* MakeValueAsset(const std::string& name, const V& editorValue, bool useNameAsKey = true) {
    A* a = MakeAsset<A>(name, false);
    a->m_editorValue = editorValue;
    a->UseNameAsKey = useNameAsKey;
    a->OnLoaded();
    return a;
}

// Records what a channel delivers.
template <typename T>
struct Heard {
    std::vector<T> values;
    void Hear(const T& v) { values.push_back(v); }
    Handler<const T&> handler() { return Handler<const T&>::Of(this, &Heard::Hear); }
};

inline void RegisterDataBankTypes() { DataBankModule::RegisterTypes(Engine::TypeRegistry::Instance()); }

}  // namespace TarvoGames::Internal::DataBank

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace TarvoGames::Internal::DataBank {

// A headless world with the data layer's types registered, for scenes written inline.
struct DataBankSceneTest : ::testing::Test {
    void SetUp() override { RegisterDataBankTypes(); }
    // The captured lines that start with prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix = "[log] ") const { return world.LinesStartingWith(prefix); }
    void LoadOrFail(const std::string& json) { ASSERT_TRUE(world.LoadScene(json)) << world.AllLines(); }
    Engine::TestWorld world;
};

}  // namespace TarvoGames::Internal::DataBank
