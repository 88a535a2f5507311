#pragma once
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
class SafeAreaFitter;
class ScrollRect;
class UiMeshBuilder;
class UiRect;

// The UI of the root canvases as a flat list in drawing order (each root canvas's hierarchy depth first,
// parents before children, canvases by sorting order), rebuilt from the live hierarchy each time it is used:
// it only keeps pointers within one phase of a frame. Lays out, draws and ray-casts. Engine internals.
class UiTree {
public:
    UiTree();

    // The enabled canvases (Canvas registers itself).
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);

    // Reads the hierarchy. With syncControls, controls first bring their parts up to date (layout does).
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
};

}  // namespace Engine
