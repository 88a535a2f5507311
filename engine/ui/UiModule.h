#pragma once

namespace Engine {

class TypeRegistry;

// The retained-mode UI: canvases, rectangles, images, texts, controls, layout, events and drawing.
class UiModule {
public:
    // The UI's components, records and enumerations for data.
    static void RegisterTypes(TypeRegistry& registry);
    // Adds the frame hooks once per process: pointer and keyboard routing in the Input phase (after the
    // input module's own hook, which it installs first), layout in LateFrame, and drawing over the 3D scene
    // in the Draw phase. Later calls do nothing.
    static void Install();
    static bool installed();
    // Lays out every canvas now: for code that builds UI and needs its rectangles within the same frame.
    static void LayoutNow();
    // The quads drawn in the last drawn frame (0 when nothing draws pixels).
    static int lastDrawnQuads();
};

}  // namespace Engine
