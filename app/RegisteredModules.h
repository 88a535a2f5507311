#pragma once

namespace Engine {
class TypeRegistry;
}

namespace App {

// The build's list of the modules that declare REGISTERS in their CMakeLists.txt (console, then game), in
// ascending ORDER; generated into the build folder by cmake/WhipModules.cmake.

// Registers each module's types, in order.
void RegisterModuleTypes(Engine::TypeRegistry& registry);

// Runs each module's Install (where it has one), in order: once per run, at start-up, before the first scene
// loads.
void InstallModules();

}  // namespace App
