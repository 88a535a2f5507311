/*
 * Sets up process-wide engine state in the constructor and puts it back in the destructor, so two
 * worlds alive at once would disturb each other. Between the two, a test feeds scenes, files and
 * input, and Step runs the frames that act on them. Log lines arrive through a listener into
 * lines_, which the line queries search.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

#include "engine/assets/AssetsModule.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/CoreModule.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"

namespace Engine {

static const char* PrefixOf(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        case LogLevel::Plain: return "";
    }
    return "";
}

TestWorld::TestWorld(float dt_, uint64_t seed) : dt(dt_) {
    FrameLoop::Reset();
    Application::SetHeadless(true);
    Random::InitState(seed);
    Log::SetEcho(false);
    CoreModule::RegisterTypes(TypeRegistry::Instance());
    AssetsModule::RegisterTypes(TypeRegistry::Instance());
    PhysicsModule::RegisterTypes(TypeRegistry::Instance());
    InputModule::Install();
    PhysicsModule::Install();
    // Added last, so lines logged by the setup above are not captured. The lambda holds this,
    // which is why the destructor must remove the listener.
    listener_ = Log::AddListener([this](LogLevel l, std::string_view m) { lines_.push_back(PrefixOf(l) + std::string(m)); });
}

void TestWorld::StopCapturingLines() {
    Log::RemoveListener(listener_);
    listener_ = 0;
}

TestWorld::~TestWorld() {
    FrameLoop::Reset();
    // Only LoadScene installs the data loader, so a world that never called it leaves the scene
    // loader alone.
    if (scenes_ > 0) SceneManager::SetLoader(nullptr);
    DataLoader::ResetForTests();
    Log::RemoveListener(listener_);
    Log::SetEcho(true);
}

SceneObject* TestWorld::Create(const std::string& name, Transform* parent) { return SceneObject::Create(name, parent); }

bool TestWorld::LoadScene(const std::string& json) {
    // A new path for each call (tests/Inline1.scene.json, then Inline2) keeps a later scene from
    // replacing the text of an earlier one.
    std::string path = "tests/Inline" + std::to_string(++scenes_) + ".scene.json";
    DataLoader::AddInlineFile(path, json);
    DataLoader::Install();
    return SceneManager::LoadSceneNow(path);
}

void TestWorld::AddFile(const std::string& path, const std::string& text) { DataLoader::AddInlineFile(path, text); }

SceneObject* TestWorld::Find(const std::string& name) const {
    SceneObject* found = nullptr;
    SceneManager::GetActiveScene().Walk([&](SceneObject& o) {
        // The walk goes on after a match; testing found keeps the first.
        if (!found && o.name == name) found = &o;
    });
    return found;
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) FrameLoop::RunFrame(dt);
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds up to whole frames: 0.04 s at 1/60 is about 2.4 frames and runs 3. The small
    // subtraction keeps a quotient a hair above a whole number from costing an extra frame.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    Step(frames);
}

// Uses the screen size at the moment of feeding: x 0.5 on a width of 800 gives 400.
static Vector2 Pixels(float x, float y) {
    return {x * static_cast<float>(Screen::width()), y * static_cast<float>(Screen::height())};
}
void TestWorld::PointerDown(float x, float y) { Input::FeedPointerDown(Pixels(x, y)); }
void TestWorld::PointerMove(float x, float y) { Input::FeedPointerMove(Pixels(x, y)); }
void TestWorld::PointerUp(float x, float y) { Input::FeedPointerUp(Pixels(x, y)); }
void TestWorld::Key(KeyCode key, bool down) { Input::FeedKey(key, down); }

std::vector<std::string> TestWorld::LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines_)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

std::string TestWorld::AllLines() const {
    std::string all;
    for (const std::string& l : lines_) all += l + "\n";
    return all;
}

bool TestWorld::HasLine(const std::string& text) const { return CountLines(text) > 0; }

int TestWorld::CountLines(const std::string& text) const {
    int n = 0;
    // Adds one per line that contains text, however often it occurs there; the level prefix is
    // searched too.
    for (auto& l : lines_) n += l.find(text) != std::string::npos;
    return n;
}

}  // namespace Engine
