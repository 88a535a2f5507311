#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// Boots the engine headless for one test and takes it down again: fixed frame time, seeded random, a fresh
// empty scene, and every log line captured (not printed).
class TestWorld {
public:
    explicit TestWorld(float dt = 1.0f / 60.0f, uint64_t seed = 1);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    SceneObject* Create(const std::string& name, Transform* parent = nullptr);
    // Loads an inline scene, {"objects": [...]}, through the data loader as the active scene and wakes its
    // objects; false, with the errors among lines(), when it does not load. Files that it names can be given
    // with AddFile; other paths are read from assets/.
    bool LoadScene(const std::string& json);
    // Serves text for a data path ("templates/Enemy.json", "data/Flag.asset.json") until the test ends.
    void AddFile(const std::string& path, const std::string& text);
    // The first object of that name in the active scene, depth first; nullptr when there is none.
    SceneObject* Find(const std::string& name) const;
    void Step(int frames = 1);
    // Frames of dt until at least the given game time has passed.
    void StepSeconds(double seconds);
    // Frames of dt until done() holds, for at most seconds: the game time it took, or -1 when it never held.
    template <typename F>
    double StepUntil(F&& done, double seconds) {
        double start = Time::time();
        for (int i = 0; i < static_cast<int>(seconds / dt) + 1; ++i) {
            if (done()) return Time::time() - start;
            Step();
        }
        return done() ? Time::time() - start : -1;
    }

    // Input fed now and seen from the next Step on; positions in screen fractions.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    void Key(KeyCode key, bool down);

    // Captured lines, each with its prefix ("[info] ...", "[log] ...").
    const std::vector<std::string>& lines() const { return lines_; }
    // The captured lines that start with prefix, in order.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
    // Every captured line, each ended by a newline: a failed load's explanation.
    std::string AllLines() const;
    bool HasLine(const std::string& text) const;
    int CountLines(const std::string& text) const;
    void ClearLines() { lines_.clear(); }
    // Lines logged from now on are no longer captured (capturing them allocates: for allocation counts).
    void StopCapturingLines();

    float dt;

private:
    std::vector<std::string> lines_;
    int listener_ = 0;
    int scenes_ = 0;
};

}  // namespace Engine
