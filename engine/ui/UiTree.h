#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Matrix4x4.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class ContentSizeFitter;
class Graphic;
class ILayoutElement;
class InteractionGroup;
class LayoutElement;
class SafeAreaFitter;
class ScrollRect;
class Selectable;
class UiMeshBuilder;
class UiRect;

// The UI of the root canvases as a flat list in drawing order (each root canvas's hierarchy depth first,
// parents before children, canvases by sorting order), read from the live hierarchy and read again only
// when something it was read from changed (the hierarchy, an object's activity, a behaviour's enabled flag,
// the canvases, an interaction group's or layout element's settings). Lays out, draws and ray-casts. Engine
// internals.
class UiTree {
public:
    UiTree();

    // The enabled canvases (Canvas registers itself).
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);

    // Reads the hierarchy, or keeps what was read when nothing in it changed. With syncControls, controls
    // first bring their parts up to date (layout does).
    void Build(bool syncControls);
    // Sizes and places every rectangle, writes the Transforms, moves scroll views' content; dt is the
    // unscaled frame time.
    void Layout(float dt);
    void Draw(UiMeshBuilder& builder) const;
    // Elements under a screen point, top-most first (appended to out).
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    int nodeCount() const { return static_cast<int>(nodes_.size()); }

private:
    struct Node {
        UiRect* rect;
        int parent;
        int root;
        int end;  // one past the last descendant
        Canvas* canvas;  // root canvases only
        Graphic* graphic;
        LayoutGroup* group;
        ContentSizeFitter* fitter;
        SafeAreaFitter* safeArea;
        ScrollRect* scroll;
        bool mask;
        bool ignoreLayout;
        ILayoutElement* sources[4];
        int sourceCount;
        float alpha;
        bool blocksRaycasts;
        float min[2], preferred[2], flexible[2];
        bool driven[2];
        bool external;
        Vector2 externalLocal;
        float local[2];
        Matrix4x4 matrix;
        bool hasClip;
        Rect clip;
    };

    // What a build read besides the nodes, to know whether it still holds.
    struct Seen {
        int64_t structure = -1, active = -1, enabled = -1;
        uint64_t canvases = 0;
        bool controls = false;  // built with syncControls
    };
    struct GroupSeen {
        const InteractionGroup* group;
        float alpha;
        bool blocksRaycasts, ignoreParentGroups;
    };
    struct ElementSeen {
        const LayoutElement* element;
        bool ignoreLayout;
    };
    Seen Now(bool syncControls) const;
    bool StillHolds(bool syncControls) const;
    void Read(bool syncControls);
    void Visit(SceneObject& object, int parent, bool syncControls);
    void ComputeSizes(int index, int axis);
    void Place(int index, int axis);
    void GatherChildren(int index);
    void WritePosition(int index);
    void ComputeMatrices();

    std::vector<Node> nodes_;
    std::vector<Canvas*> roots_;
    std::vector<LayoutChild> children_;
    std::vector<int> childNodes_;
    Seen seen_;
    std::vector<GroupSeen> groupsSeen_;
    std::vector<ElementSeen> elementsSeen_;
    std::vector<int> rootOrders_;
    std::vector<Selectable*> controls_;  // in the order they were synced
};

}  // namespace Engine
