/*
 * Runs coroutines for behaviours, one step at a time. Start runs a routine up to its first wait;
 * after that ResumeDue tests the wait held in the innermost promise and lets Step resume it. A
 * routine that awaits another forms a chain from root to innermost through promise.child, and an
 * entry owns its whole chain. Entries sit in one shared list that running routines may add to or
 * stop, so a finished or stopped entry stays as an empty slot until ResumeDue has ended its loop.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Blocks of up to kPooledBytes, in classes of kClassBytes, each class a list threaded through its free
// blocks. Per thread, so that no lock is needed. The sanitizers see every frame allocated and freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kClassBytes = 64, kPooledBytes = 2048;

struct FreeBlock {
    FreeBlock* next;
};

// Needs a size from 1 to kPooledBytes. Sizes 1 to 64 use list 0, 65 uses list 1 and 2048 uses list
// 31, the last.
FreeBlock*& FreeList(std::size_t size) {
    thread_local FreeBlock* lists[kPooledBytes / kClassBytes] = {};
    return lists[(size - 1) / kClassBytes];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (!kPoolFrames || size == 0 || size > kPooledBytes) return ::operator new(size);
    FreeBlock*& list = FreeList(size);
    if (FreeBlock* block = list) {
        list = block->next;
        return block;
    }
    // Rounded up to the full class, so that the block can later serve any size of that class: 100
    // bytes become 99 / 64 * 64 + 64 = 128.
    return ::operator new((size - 1) / kClassBytes * kClassBytes + kClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!kPoolFrames || size == 0 || size > kPooledBytes) {
        ::operator delete(frame);
        return;
    }
    // The size is the one operator new was given, so the block returns to the list it would be
    // taken from. The link overwrites the dead frame, and the block is kept by this thread rather
    // than given back to the heap.
    FreeBlock*& list = FreeList(size);
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = list;
    list = block;
}

// Called inside the handler of what the body threw: the guard rethrows it to name it.
void Routine::promise_type::unhandled_exception() { Guarded({"body", "a routine"}, [] { throw; }); }

// Runs the child at once up to its first wait. If it finishes without waiting, false lets the
// parent go straight on in the same frame.
bool Routine::Awaiter::await_suspend(Handle parent) {
    child.resume();
    if (child.done()) {
        child.destroy();
        child = {};
        return false;
    }
    // The parent's promise takes the child over. The awaiter must be left empty, or its destructor
    // would destroy the same frame again.
    parent.promise().child = std::exchange(child, {});
    return true;
}

void RoutineWait::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.remaining = seconds;
    p.until = std::move(until);
    // ResumeDue compares this with the current frame, so that a wait is not tested in the frame it
    // began in.
    p.suspendedFrame = Time::frameCount();
}

namespace {

// An empty root marks a slot whose routine is over. While running is set the frame is executing,
// so a stop request only sets killed.
struct Entry {
    RoutineId id = 0;
    Routine::Handle root;
    Ref<Behaviour> owner;
    bool running = false;
    bool killed = false;
};

struct Runner {
    std::vector<Entry> entries;
    RoutineId nextId = 1;
    bool holes = false;
};

Runner& routineRunner() {
    static Runner r;
    return r;
}

// Handles do not own their frames, so the child is read from the promise and destroyed before the
// frame that holds it.
void DestroyChain(Routine::Handle h) {
    if (!h) return;
    DestroyChain(h.promise().child);
    h.destroy();
}

Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

Routine::Handle ParentOf(Routine::Handle root, Routine::Handle h) {
    for (Routine::Handle p = root; p; p = p.promise().child)
        if (p.promise().child == h) return p;
    return {};
}

// Resumes the innermost routine of the chain; finished children hand control back to their parents at once.
// Returns true when the whole chain has finished.
bool Step(size_t index) {
    // Entries are looked up by index after each resume, because the routine may start others and
    // make the vector move its storage.
    auto& r = routineRunner();
    Routine::Handle root = r.entries[index].root;
    Routine::Handle h = Innermost(root);
    r.entries[index].running = true;
    h.resume();
    while (h.done()) {
        if (r.entries[index].killed) break;
        Routine::Handle parent = ParentOf(root, h);
        if (!parent) break;
        h.destroy();
        parent.promise().child = {};
        h = parent;
        h.resume();
    }
    r.entries[index].running = false;
    return h.done() && h == root;
}

// A running routine cannot be destroyed from inside itself; it is marked, and the caller of Step
// destroys it once control is back. Others go at once.
void Kill(size_t index) {
    auto& r = routineRunner();
    Entry& e = r.entries[index];
    if (!e.root) return;
    if (e.running) {
        e.killed = true;
        return;
    }
    DestroyChain(e.root);
    e.root = {};
    r.holes = true;
}

}  // namespace

// Returns 0 for an empty routine. A routine that finishes in its first step still gets an id,
// which then matches nothing that runs.
RoutineId RoutineRunner::Start(Behaviour& owner, Routine routine) {
    auto& r = routineRunner();
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = r.nextId++;
    r.entries.push_back(Entry{id, h, Ref<Behaviour>(&owner)});
    size_t index = r.entries.size() - 1;
    bool finished = Step(index);
    Entry& e = r.entries[index];
    if (finished || e.killed) {
        e.killed = false;
        DestroyChain(e.root);
        e.root = {};
        r.holes = true;
    }
    return id;
}

void RoutineRunner::Stop(RoutineId id) {
    auto& r = routineRunner();
    for (size_t i = 0; i < r.entries.size(); ++i)
        if (r.entries[i].id == id) Kill(i);
}

void RoutineRunner::StopAll(const Behaviour& owner) {
    auto& r = routineRunner();
    for (size_t i = 0; i < r.entries.size(); ++i)
        if (r.entries[i].root && r.entries[i].owner.get() == &owner) Kill(i);
}

void RoutineRunner::ResumeDue() {
    auto& r = routineRunner();
    int64_t frame = Time::frameCount();
    // Fixed up front: routines started during this pass have already had their first step in
    // Start.
    size_t n = r.entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (!r.entries[i].root) continue;
        Behaviour* owner = r.entries[i].owner.get();
        // An inactive owner ends its routines for good; they do not pause and go on later.
        if (!owner || !owner->sceneObject().activeInHierarchy()) {
            Kill(i);
            continue;
        }
        auto& p = Innermost(r.entries[i].root).promise();
        if (p.suspendedFrame == frame) continue;
        bool due = false;
        switch (p.wait) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::NextFrame: due = true; break;
            case Routine::WaitKind::Scaled:
                // The frame the wait began in takes nothing off. With 0.05 seconds and frames of
                // 0.02, remaining goes 0.03, 0.01, -0.01, so the third later frame resumes it.
                p.remaining -= Time::deltaTime();
                due = p.remaining <= 0;
                break;
            case Routine::WaitKind::Real:
                p.remaining -= Time::unscaledDeltaTime();
                due = p.remaining <= 0;
                break;
            case Routine::WaitKind::Until: due = !p.until || p.until(); break;
        }
        if (!due) continue;
        bool finished = Step(i);
        Entry& e = r.entries[i];
        if (finished || e.killed) {
            e.killed = false;
            DestroyChain(e.root);
            e.root = {};
            r.holes = true;
        }
    }
    if (r.holes) {
        // Erasing inside the loop would shift the indexes that the loop and Step rely on.
        std::erase_if(r.entries, [](const Entry& e) { return !e.root; });
        r.holes = false;
    }
}

int RoutineRunner::runningCount() {
    int n = 0;
    for (auto& e : routineRunner().entries) n += e.root ? 1 : 0;
    return n;
}

// nextId runs on, so an id from before the reset does not match a new routine.
void RoutineRunner::Reset() {
    auto& r = routineRunner();
    for (auto& e : r.entries) DestroyChain(e.root);
    r.entries.clear();
    r.holes = false;
}

}  // namespace Engine
