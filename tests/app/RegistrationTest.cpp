#include "app/Registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace App {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A module class with RegisterTypes that its folder's CMakeLists.txt does not declare would never reach the
// app: the build list is generated from the declarations alone.
TEST(RegistrationTest, EveryGameModuleClassIsDeclaredToTheBuild) {
    const fs::path game = fs::path(WHIP_SOURCE_DIR) / "game";
    const std::regex registersTypes(R"(static\s+void\s+RegisterTypes\s*\()");
    int modules = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        const std::string stem = entry.path().stem().string();
        if (stem.size() < 6 || stem.compare(stem.size() - 6, 6, "Module") != 0) continue;
        if (!std::regex_search(ReadFile(entry.path()), registersTypes)) continue;
        ++modules;
        const fs::path lists = entry.path().parent_path() / "CMakeLists.txt";
        ASSERT_TRUE(fs::exists(lists)) << entry.path() << " has no CMakeLists.txt beside it";
        const std::regex declared("REGISTERS\\s+([A-Za-z_:]*::)?" + stem + "\\s+ORDER\\s+[0-9]+");
        EXPECT_TRUE(std::regex_search(ReadFile(lists), declared))
            << lists << " does not declare REGISTERS " << stem << " ORDER n";
    }
    EXPECT_GE(modules, 5);
}

// The generated list reaches every declared module: a type of each is in the registry, game types after the
// engine's.
TEST(RegistrationTest, RegistersTheTypesOfEveryDeclaredModuleInOrder) {
    RegisterAllTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    const Engine::TypeInfo* ui = registry.FindByName("Canvas");
    ASSERT_NE(ui, nullptr);
    int previous = ui->index();
    // One type of each game module, in the modules' declared order.
    for (const char* name : {"BoolScriptableData", "Madrigo", "WhipController", "LevelManager", "WeaLevel"}) {
        const Engine::TypeInfo* type = registry.FindByName(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_GT(type->index(), previous) << name;
        previous = type->index();
    }
    RegisterAllTypes();  // a second call changes nothing
    EXPECT_NE(registry.FindByName("WeaLevel"), nullptr);
}

}  // namespace
}  // namespace App
