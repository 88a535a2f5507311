#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "game/sdk/Events.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

// Counts the back-ends that reported their initialisation and says when the SDK is ready: when every back-end
// type of the build has reported, or when the grace period is over. Made and destroyed on the main thread.
class InitializationStatus {
public:
    static constexpr int INITIALIZATION_GRACE_PERIOD_MS = 5000;

    // The total is the number of back-end types in the registry at this moment.
    InitializationStatus();
    ~InitializationStatus();
    InitializationStatus(const InitializationStatus&) = delete;
    InitializationStatus& operator=(const InitializationStatus&) = delete;

    bool IsInitialized() const { return initialized_.load(); }

    // One back-end is ready. Any thread: the count is taken under the lock, but completion (setting the flag and
    // raising onInitialized) always runs on the main thread, at once when called there, else at the scheduler's
    // next pass.
    void OnInnerComponentInitialized();
    // OnInnerComponentInitialized for as long as this status lives, to hand to a back-end (which may keep it
    // and call it later, from any thread).
    std::function<void()> CompletionCallback();

    // Completes the initialisation INITIALIZATION_GRACE_PERIOD_MS from now unless the reports did first.
    void StartGracePeriod();

    int totalComponentsToInitialize() const;
    int initializedComponents() const;

    // onInitialized is heard once, on the main thread.
    Events events;

private:
    struct Counts {
        std::mutex initializationLock;
        int totalComponentsToInitialize = 0;
        int initializedComponents = 0;
        InitializationStatus* owner = nullptr;  // cleared when the status goes; read on the main thread only
    };
    static void Report(const std::shared_ptr<Counts>& counts);
    void Complete();

    std::shared_ptr<Counts> counts_;
    std::atomic<bool> initialized_{false};
    TaskHandle gracePeriod_;
};

}  // namespace TarvoGames
