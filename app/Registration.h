#pragma once

namespace App {

// Registers the types of every module, in a fixed order (engine, then console, then game), so that the type
// registry's order is the same on every run. Repeated calls change nothing.
void RegisterAllTypes();

}  // namespace App
