#pragma once

namespace Engine::Testing {

// Registers the engine modules a whip scene builds on, the data layer and the whip, and installs the frame
// phases such a scene needs (tweens, spring bones, particles, camera impulses, drawing, ragdolls). Data paths
// resolve in the repository's assets/.
void RegisterWhipScene();

}  // namespace Engine::Testing
