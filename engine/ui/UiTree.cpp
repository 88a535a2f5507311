/*
 * Flattens the registered canvases and the objects under them into a list of nodes in depth-first
 * order, and lays out, draws and hit-tests the UI from that list. Build comes first and reads the
 * scene again only when something it recorded has changed. Layout then sizes and places the nodes,
 * writes their Transforms and ends with the screen matrices and clips that Draw and Raycast use. A
 * parent's index is lower than its descendants', so a forward walk meets parents first and a
 * backward walk meets children first.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiRect.h"

namespace Engine {

namespace {

// One list for the whole process, made on first use. It holds plain pointers, so a canvas has to
// be unregistered before it is destroyed.
std::vector<Canvas*>& Registered() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Grows when a canvas comes or goes.
uint64_t& RegisteredVersion() {
    static uint64_t version = 0;
    return version;
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float RectMin(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float RectSize(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
void SetRectAxis(Rect& r, int axis, float min, float size) {
    if (axis == 0) {
        r.x = min;
        r.width = size;
    } else {
        r.y = min;
        r.height = size;
    }
}

// The highest priority wins, the larger value wins among equals, and a negative value means the
// source has no say. With 80 at priority 0, then 50 and 60 at priority 1, the result is 60; a -1
// at priority 2 would not change that. The fallback stands when no source answers.
template <typename Getter>
float LayoutProperty(ILayoutElement* const* sources, int count, Getter get, float fallback) {
    int best = INT_MIN;
    float value = fallback;
    for (int i = 0; i < count; ++i) {
        float v = get(*sources[i]);
        if (v < 0.0f) continue;
        int p = sources[i]->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best && v > value) {
            value = v;
        }
    }
    return value;
}

// The box around the four transformed corners, so for a turned rectangle it is larger than the
// rectangle itself.
Rect ScreenBox(const Matrix4x4& m, const Rect& r) {
    Vector3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
                    m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
    Vector2 lo{c[0].x, c[0].y}, hi = lo;
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect Intersect(const Rect& a, const Rect& b) {
    Vector2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
    Vector2 hi{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
    // Rectangles that don't meet give a size of zero, not a negative one.
    return Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

}  // namespace

UiTree::UiTree() {
    nodes_.reserve(256);
    roots_.reserve(16);
    children_.reserve(64);
    childNodes_.reserve(64);
    groupsSeen_.reserve(16);
    elementsSeen_.reserve(16);
    rootOrders_.reserve(16);
    controls_.reserve(32);
}

void UiTree::Register(Canvas& canvas) {
    auto& list = Registered();
    if (std::find(list.begin(), list.end(), &canvas) == list.end()) list.push_back(&canvas);
    // Raised even when the canvas was already listed; the cost is one more read of the scene.
    ++RegisteredVersion();
}

void UiTree::Unregister(Canvas& canvas) {
    std::erase(Registered(), &canvas);
    ++RegisteredVersion();
}

UiTree::Seen UiTree::Now(bool syncControls) const {
    return {SceneObject::structureChanges(), SceneObject::activeChanges(), Behaviour::enabledChanges(),
            RegisteredVersion(), syncControls};
}

// Compares the counts first, because a changed count may mean that an object behind a kept pointer
// is gone. The fields below are then compared by value, as the counts say nothing of them. A read
// made without syncing collected no controls, so it cannot serve a build that has to sync them.
bool UiTree::StillHolds(bool syncControls) const {
    const Seen now = Now(syncControls);
    if (now.structure != seen_.structure || now.active != seen_.active || now.enabled != seen_.enabled ||
        now.canvases != seen_.canvases || (syncControls && !seen_.controls))
        return false;
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->sortingOrder != rootOrders_[i]) return false;
    for (const GroupSeen& g : groupsSeen_)
        if (g.group->alpha != g.alpha || g.group->blocksRaycasts != g.blocksRaycasts ||
            g.group->ignoreParentGroups != g.ignoreParentGroups)
            return false;
    for (const ElementSeen& e : elementsSeen_)
        if (e.element->ignoreLayout != e.ignoreLayout) return false;
    return true;
}

void UiTree::Build(bool syncControls) {
    if (StillHolds(syncControls)) {
        // Controls bring their parts up to date as a fresh read would; should that change what was read,
        // it is read again.
        if (syncControls)
            for (Selectable* s : controls_) s->SyncVisuals();
        if (StillHolds(syncControls)) {
            // What layout works out afresh each frame starts clear, as in freshly read nodes.
            for (Node& n : nodes_) {
                n.external = false;
                n.driven[0] = n.driven[1] = false;
            }
            // A build that syncs controls is followed by Layout, which computes the matrices at
            // its end. Without that they are needed here, since objects may have moved since the
            // last time.
            if (!syncControls) ComputeMatrices();
            return;
        }
    }
    Read(syncControls);
}

void UiTree::Read(bool syncControls) {
    // Taken first: should a control syncing its parts change what the counts cover, the next build reads again.
    seen_ = Now(syncControls);
    nodes_.clear();
    roots_.clear();
    groupsSeen_.clear();
    elementsSeen_.clear();
    rootOrders_.clear();
    controls_.clear();
    for (Canvas* c : Registered())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    // An insertion sort: a handful of canvases, and std::stable_sort would allocate.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Among equal sorting orders the canvas enabled later comes later in the list and is drawn
        // on top.
        return a->enableSequence() < b->enableSequence();
    };
    for (size_t i = 1; i < roots_.size(); ++i)
        for (size_t j = i; j > 0 && before(roots_[j], roots_[j - 1]); --j) std::swap(roots_[j], roots_[j - 1]);
    for (Canvas* c : roots_) rootOrders_.push_back(c->sortingOrder);
    for (Canvas* c : roots_) Visit(c->sceneObject(), -1, syncControls);
    if (!syncControls) ComputeMatrices();
}

// Adds the object's node, then its children's. An inactive object, or one without a UiRect, is
// left out together with everything below it.
void UiTree::Visit(SceneObject& object, int parent, bool syncControls) {
    if (!object.activeInHierarchy()) return;
    UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) return;
    // Runs before this object's components and its children are read, so a graphic that a control
    // switches on or off here is picked up in its new state.
    if (syncControls)
        for (auto& c : object.components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) {
                s->SyncVisuals();
                controls_.push_back(s);
            }

    Node n{};
    n.rect = rect;
    n.parent = parent;
    n.root = parent < 0 ? static_cast<int>(nodes_.size()) : nodes_[static_cast<size_t>(parent)].root;
    n.alpha = parent < 0 ? 1.0f : nodes_[static_cast<size_t>(parent)].alpha;
    n.blocksRaycasts = parent < 0 || nodes_[static_cast<size_t>(parent)].blocksRaycasts;
    float groupAlpha = 1.0f;
    bool groupBlocks = true, resetGroups = false, hasGroup = false;
    for (auto& c : object.components()) {
        Component* comp = c.get();
        if (auto* canvas = dynamic_cast<Canvas*>(comp)) {
            // Only a root node keeps its canvas. A nested canvas is passed over when enabled, and
            // when disabled it removes its object and the whole subtree, as no node has been added
            // yet.
            if (parent < 0) n.canvas = canvas;
            else if (!canvas->enabled()) return;
            continue;
        }
        auto* b = dynamic_cast<Behaviour*>(comp);
        if (!b || !b->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (!n.graphic) n.graphic = g;
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(comp)) {
            if (!n.group) n.group = lg;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) {
            n.fitter = f;
        } else if (auto* e = dynamic_cast<LayoutElement*>(comp)) {
            n.ignoreLayout = n.ignoreLayout || e->ignoreLayout;
            elementsSeen_.push_back({e, e->ignoreLayout});
        } else if (auto* ig = dynamic_cast<InteractionGroup*>(comp)) {
            groupsSeen_.push_back({ig, ig->alpha, ig->blocksRaycasts, ig->ignoreParentGroups});
            hasGroup = true;
            groupAlpha *= ig->alpha;
            groupBlocks = groupBlocks && ig->blocksRaycasts;
            resetGroups = resetGroups || ig->ignoreParentGroups;
        } else if (dynamic_cast<RectMask*>(comp)) {
            n.mask = true;
        } else if (auto* s = dynamic_cast<ScrollRect*>(comp)) {
            n.scroll = s;
        } else if (auto* sa = dynamic_cast<SafeAreaFitter*>(comp)) {
            n.safeArea = sa;
        }
        // Kept apart from the chain above because one component can be both a graphic or group and
        // a source of sizes. Sources beyond the fourth are ignored.
        if (auto* le = dynamic_cast<ILayoutElement*>(comp); le && n.sourceCount < 4) n.sources[n.sourceCount++] = le;
    }
    if (hasGroup) {
        // Under a parent alpha of 0.5, a group of 0.8 gives 0.4, but 0.8 if it ignores its
        // parents. Several groups on one object multiply first, and one that ignores parents
        // decides for all of them.
        if (resetGroups) {
            n.alpha = groupAlpha;
            n.blocksRaycasts = groupBlocks;
        } else {
            n.alpha *= groupAlpha;
            n.blocksRaycasts = n.blocksRaycasts && groupBlocks;
        }
    }
    int index = static_cast<int>(nodes_.size());
    nodes_.push_back(n);
    for (Transform* child : object.transform().children()) Visit(child->sceneObject(), index, syncControls);
    // Descendants fill the indices from index + 1 up to end. The node is looked up again because
    // the visits may have grown nodes_ and moved it.
    nodes_[static_cast<size_t>(index)].end = static_cast<int>(nodes_.size());
}

void UiTree::GatherChildren(int index) {
    children_.clear();
    childNodes_.clear();
    const Node& n = nodes_[static_cast<size_t>(index)];
    // Jumping to end skips each child's own subtree: with children at 1 (end 4) and 4 (end 6),
    // only 1 and 4 are visited. children_ and childNodes_ stay parallel and are overwritten by the
    // next call.
    for (int c = index + 1; c < n.end; c = nodes_[static_cast<size_t>(c)].end) {
        const Node& k = nodes_[static_cast<size_t>(c)];
        if (k.ignoreLayout) continue;
        children_.push_back({k.rect, {k.min[0], k.min[1]}, {k.preferred[0], k.preferred[1]}, {k.flexible[0], k.flexible[1]}});
        childNodes_.push_back(c);
    }
}

// The children's sizes on this axis must be ready, since a group works its own out from them.
void UiTree::ComputeSizes(int index, int axis) {
    Node& n = nodes_[static_cast<size_t>(index)];
    if (n.group) {
        GatherChildren(index);
        // Before the queries below, because the group may itself be among the sources and then
        // answers from this calculation.
        n.group->CalculateLayout(axis, n.rect->rect_, children_);
    }
    float min = LayoutProperty(n.sources, n.sourceCount, [&](ILayoutElement& e) { return e.MinSize(axis); }, 0.0f);
    float preferred =
        LayoutProperty(n.sources, n.sourceCount, [&](ILayoutElement& e) { return e.PreferredSize(axis); }, 0.0f);
    float flexible =
        LayoutProperty(n.sources, n.sourceCount, [&](ILayoutElement& e) { return e.FlexibleSize(axis); }, 0.0f);
    n.min[axis] = min;
    // A preferred size below the minimum is raised to it.
    n.preferred[axis] = std::max(min, preferred);
    n.flexible[axis] = flexible;
}

// Needs the parent's rectangle on this axis, so parents are placed first.
void UiTree::Place(int index, int axis) {
    Node& n = nodes_[static_cast<size_t>(index)];
    UiRect& r = *n.rect;
    float pivot = At(r.pivot, axis);
    if (n.parent < 0) {
        float screen = static_cast<float>(axis == 0 ? Screen::width() : Screen::height());
        float scale = n.canvas->ScaleFor(Screen::width(), Screen::height());
        n.canvas->currentScale_ = scale;
        // A screen 1920 wide at scale 2 is 960 units. With pivot 0.5 the rectangle runs from -480
        // to 480, while the local position stays in pixels, at 960.
        float size = screen / scale;
        SetRectAxis(r.rect_, axis, -pivot * size, size);
        n.local[axis] = pivot * screen;
    } else {
        const Rect& p = nodes_[static_cast<size_t>(n.parent)].rect->rect_;
        float pMin = RectMin(p, axis), pSize = RectSize(p, axis);
        float aMin = At(r.anchorMin, axis), aMax = At(r.anchorMax, axis);
        if (n.fitter && n.fitter->FitOn(axis) != FitMode::Unconstrained) {
            float want = n.fitter->FitOn(axis) == FitMode::MinSize ? n.min[axis] : n.preferred[axis];
            // Chosen so that the size computed below comes out as want: in a parent of 400 with
            // anchors 0 to 0.5, a want of 120 stores -80, and 200 - 80 is 120.
            At(r.sizeDelta, axis) = want - pSize * (aMax - aMin);
        }
        float regionMin = pMin + aMin * pSize, regionSize = (aMax - aMin) * pSize;
        // The pivot picks the point within the anchored region: a region from -100 to 100 with
        // pivot 0.5 is measured from 0, with pivot 0 from -100.
        float anchorRef = regionMin + regionSize * pivot;
        // Solves the position backwards from where the Transform was moved to, so that local below
        // lands on that spot. An axis driven by a layout group keeps the group's placement.
        if (n.external && !n.driven[axis]) At(r.anchoredPosition, axis) = At(n.externalLocal, axis) - anchorRef;
        float size = regionSize + At(r.sizeDelta, axis);
        SetRectAxis(r.rect_, axis, -pivot * size, size);
        At(r.anchorRef_, axis) = anchorRef;
        n.local[axis] = anchorRef + At(r.anchoredPosition, axis);
    }
    if (n.group) {
        GatherChildren(index);
        // The children have higher indices and are placed after this, so they take up what the
        // group sets now. Marking them driven has to happen before their turn for the same reason.
        n.group->SetChildren(axis, r.rect_, children_);
        for (int c : childNodes_) nodes_[static_cast<size_t>(c)].driven[axis] = true;
    }
}

void UiTree::WritePosition(int index) {
    Node& n = nodes_[static_cast<size_t>(index)];
    UiRect& r = *n.rect;
    Transform& t = r.transform();
    if (n.parent < 0) {
        // A root canvas lies on the screen whatever the objects above it do.
        float s = n.canvas->currentScale_;
        Vector3 p = t.position();
        // Written only on a difference, so a steady layout leaves the Transform alone.
        if (p.x != n.local[0] || p.y != n.local[1]) t.SetPosition({n.local[0], n.local[1], p.z});
        if (t.parent() && t.rotation() != Quaternion::identity()) t.SetRotation(Quaternion::identity());
        Vector3 above = t.parent() ? t.parent()->lossyScale() : Vector3::one();
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // Cancels the scale of the objects above: a canvas scale of 2 under a parent scaled 0.5
        // needs a local scale of 4. A zero above cannot be cancelled, so the value is used
        // undivided.
        Vector3 want{divide(s, above.x), divide(s, above.y), divide(1.0f, above.z)};
        if (t.localScale() != want) t.SetLocalScale(want);
    } else {
        Vector3 lp = t.localPosition();
        if (lp.x != n.local[0] || lp.y != n.local[1]) t.SetLocalPosition({n.local[0], n.local[1], lp.z});
    }
    // Read back instead of copied from n.local, because a root's local position differs from its
    // screen position under a moved parent, and the next Layout compares with exact equality.
    Vector3 lp = t.localPosition();
    r.writtenLocal_ = {lp.x, lp.y};
    r.laidOut_ = true;
}

void UiTree::Layout(float dt) {
    const Rect safe = SafeAreaFitter::safeArea();
    const float sw = static_cast<float>(std::max(Screen::width(), 1)), sh = static_cast<float>(std::max(Screen::height(), 1));
    for (Node& n : nodes_) {
        UiRect& r = *n.rect;
        // The safe area becomes fractions of the screen: an edge at 100 of 2000 pixels gives 0.05.
        // This comes before the comparison below, so a changed safe area counts as fields having
        // been set.
        if (n.safeArea) {
            if (n.safeArea->conformX) {
                r.anchorMin.x = safe.xMin() / sw;
                r.anchorMax.x = safe.xMax() / sw;
            }
            if (n.safeArea->conformY) {
                r.anchorMin.y = safe.yMin() / sh;
                r.anchorMax.y = safe.yMax() / sh;
            }
        }
        // The first layout has nothing to compare with, and a root's position is set from the
        // screen regardless. A moved Transform is accepted only if the fields are as the last
        // layout left them.
        if (n.parent >= 0 && r.laidOut_) {
            Vector3 lp = r.transform().localPosition();
            bool moved = lp.x != r.writtenLocal_.x || lp.y != r.writtenLocal_.y;
            bool fieldsSet = r.anchorMin != r.laidAnchorMin_ || r.anchorMax != r.laidAnchorMax_ ||
                             r.pivot != r.laidPivot_ || r.anchoredPosition != r.laidPosition_ ||
                             r.sizeDelta != r.laidSize_;
            if (moved && !fieldsSet) {
                n.external = true;
                n.externalLocal = {lp.x, lp.y};
            }
        }
    }
    const int count = static_cast<int>(nodes_.size());
    // Width is finished for the whole tree before height begins, so a height that depends on
    // width, such as wrapped text, sees this frame's width. Within an axis, sizes go from the
    // children up and placement from the parents down.
    for (int axis = 0; axis < 2; ++axis) {
        for (int i = count - 1; i >= 0; --i) ComputeSizes(i, axis);
        for (int i = 0; i < count; ++i) Place(i, axis);
    }
    for (int i = 0; i < count; ++i) WritePosition(i);
    for (int i = 0; i < count; ++i) {
        Node& n = nodes_[static_cast<size_t>(i)];
        // When LateLayout returns true, the content's anchoredPosition is applied once more. Only
        // the content's own Transform is rewritten, as whatever lies beneath it is placed relative
        // to it. Content outside the scroll's subtree is not found by this search.
        if (!n.scroll || !n.scroll->isActiveAndEnabled() || !n.scroll->LateLayout(dt)) continue;
        UiRect* content = n.scroll->content.get();
        for (int c = i + 1; c < n.end; ++c) {
            Node& k = nodes_[static_cast<size_t>(c)];
            if (k.rect != content || k.parent < 0) continue;
            k.local[0] = content->anchorRef_.x + content->anchoredPosition.x;
            k.local[1] = content->anchorRef_.y + content->anchoredPosition.y;
            WritePosition(c);
        }
    }
    // Recorded after groups, fitters and scrolling have written to the fields, so that the next
    // layout does not take those writes for changes made by other code.
    for (Node& n : nodes_) {
        UiRect& r = *n.rect;
        r.laidAnchorMin_ = r.anchorMin;
        r.laidAnchorMax_ = r.anchorMax;
        r.laidPivot_ = r.pivot;
        r.laidPosition_ = r.anchoredPosition;
        r.laidSize_ = r.sizeDelta;
    }
    ComputeMatrices();
}

// Runs forward, since each node builds on its parent's finished matrix and clip. It must follow
// the last change to a Transform.
void UiTree::ComputeMatrices() {
    for (Node& n : nodes_) {
        const Transform& t = n.rect->transform();
        if (n.parent < 0) {
            n.matrix = Matrix4x4::LocalToWorld(t);
            n.hasClip = false;
        } else {
            const Node& p = nodes_[static_cast<size_t>(n.parent)];
            n.matrix = p.matrix * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
            n.hasClip = p.hasClip;
            n.clip = p.clip;
        }
        if (n.mask) {
            Rect own = ScreenBox(n.matrix, n.rect->rect_);
            // Set on the masking node itself, so its own graphic is cut as well as its
            // descendants'. Nested masks can only narrow the clip.
            n.clip = n.hasClip ? Intersect(n.clip, own) : own;
            n.hasClip = true;
        }
    }
}

// List order is drawing order: a parent lies beneath its children, and later siblings and canvases
// cover earlier ones.
void UiTree::Draw(UiMeshBuilder& b) const {
    for (const Node& n : nodes_) {
        Graphic* g = n.graphic;
        if (!g || !g->isActiveAndEnabled()) continue;
        Color c = g->color * g->tint();
        c.a *= n.alpha;
        const Node& root = nodes_[static_cast<size_t>(n.root)];
        b.SetElement(n.matrix, n.hasClip ? &n.clip : nullptr, g->material, root.canvas->currentScale());
        const Rect& rect = n.rect->rect_;
        g->Populate(b, rect, c);
        if (auto* text = dynamic_cast<const Text*>(g)) {
            // Selected again without a material, so the caret uses the UI material even when the
            // text has its own.
            b.SetElement(n.matrix, n.hasClip ? &n.clip : nullptr, nullptr, root.canvas->currentScale());
            InputField::DrawCaret(*text, rect, b, n.alpha);
        }
    }
}

// Walks the list backwards, so hits are added with the topmost first.
void UiTree::Raycast(Vector2 p, std::vector<RaycastResult>& out) const {
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[static_cast<size_t>(i)];
        Graphic* g = n.graphic;
        if (!g || !g->raycastTarget || !n.blocksRaycasts || !g->isActiveAndEnabled()) continue;
        // The clip is in screen pixels, so it is tested before the point is converted and spares
        // the inverse for clipped nodes.
        if (n.hasClip && !n.clip.Contains(p)) continue;
        Vector3 local = n.matrix.inverse().MultiplyPoint3x4({p.x, p.y, 0});
        Vector2 l{local.x, local.y};
        if (!n.rect->rect_.Contains(l) || !g->HitTest(l)) continue;
        RaycastResult r;
        r.object = &g->sceneObject();
        r.graphic = g;
        r.sortingOrder = nodes_[static_cast<size_t>(n.root)].canvas->sortingOrder;
        // The index in the list, so among the hits of one call a larger depth was drawn later.
        r.depth = i;
        r.screenPosition = p;
        out.push_back(r);
    }
}

}  // namespace Engine
