#pragma once
#include <functional>

namespace Engine {

// Code that runs once per process around the first scene load (the console bootstrap, the creative tools).
class StartupHooks {
public:
    static void AddBeforeFirstSceneLoad(std::function<void()> hook);
    static void AddAfterFirstSceneLoad(std::function<void()> hook);
    static void RunBeforeFirstSceneLoad();
    static void RunAfterFirstSceneLoad();
    static void Clear();
};

}  // namespace Engine
