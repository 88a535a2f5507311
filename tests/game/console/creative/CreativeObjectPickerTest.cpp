/*
 * Checks which object a tap picks and what the edits then do to it, using boxes placed on the
 * camera's line of sight and taps in the middle of the screen. The picked object and its list of
 * renderers are static, so the fixture clears them before each case. Picking depends on three
 * things the tests vary: the object was drawn visible, the live-tuning module is showing and the
 * picker is on. The edits work on the pick's renderers, including those of its children.
 */
#include "game/console/creative/CreativeObjectPicker.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/console/creative/CreativeTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::TarvoCreative {
namespace {

using Engine::SceneObject;
using Engine::Vector3;

// Kept at file level so that a plain function without captures can report it to the picker.
bool moduleVisible = true;
bool ModuleVisible() { return moduleVisible; }

// A unit cube with a collider straight ahead of the camera (which sits at z = -10 looking along +z).
SceneObject* MakeBox(const char* name, float z, bool renderer = true) {
    // The front face lies half a unit before z: a box at 0 is met after 9.5 units, one at 995 only
    // after 1004.5.
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition({0, 0, z});
    if (renderer) o->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Cube);
    o->AddComponent<Engine::BoxCollider>();
    return o;
}

// The world is a member, so it exists before the constructor body makes objects in it. The
// destructor body runs before the world goes, which unhooks the visibility source first.
struct PickerWorld {
    Engine::TestWorld world;
    CreativeObjectPicker* picker = nullptr;
    PickerWorld() {
        UseCreativeTools();
        MakeMainCamera({0, 0, -10});
        picker = SceneObject::Create("Tarvo Creative Object Picker")->AddComponent<CreativeObjectPicker>();
        picker->SetObjectPicker(true);
        moduleVisible = true;
        CreativeObjectPicker::SetLiveTuningVisibleSource(&ModuleVisible);
        // Static state outlives the world, so without this a pick from the case before would still
        // be there, pointing into a world that is gone.
        CreativeObjectPicker::currentlyPicked = nullptr;
        CreativeObjectPicker::currentlyPickedRenderersCache.clear();
    }
    ~PickerWorld() { CreativeObjectPicker::SetLiveTuningVisibleSource(nullptr); }
    // A tap in the middle of the screen; visibility is that of the frame drawn before it.
    void Tap() {
        world.Step();
        // Positions are fractions of the screen. Press and release each get a frame of their own,
        // so the next tap starts from a released pointer.
        world.PointerDown(0.5f, 0.5f);
        world.Step();
        world.PointerUp(0.5f, 0.5f);
        world.Step();
    }
};

TEST(CreativeObjectPickerTest, ATapPicksTheNearestVisibleObjectUnderIt) {
    struct Case {
        const char* name;
        float nearZ, farZ;
        bool hideNear, nearHasRenderer, moduleVisible, pickerOn;
        const char* picked;
    };
    // The last flags are, in order: near box hidden, near box has a renderer, module visible,
    // picker on. In the last row both boxes lie past the limit, the nearer by 4.5 units.
    const Case cases[] = {
        {"the nearer of two", 0, 5, false, true, true, true, "near"},
        {"a hidden object is passed over for the one behind it", 0, 5, true, true, true, true, "far"},
        {"an object without a renderer cannot be picked", 0, 5, false, false, true, true, "far"},
        {"the live-tuning module hidden: nothing", 0, 5, false, true, false, true, ""},
        {"the picker off: nothing", 0, 5, false, true, true, false, ""},
        {"beyond 1000 units: nothing", 995, 1200, false, true, true, true, ""},
    };
    for (const Case& c : cases) {
        PickerWorld w;
        SceneObject* nearBox = MakeBox("near", c.nearZ, c.nearHasRenderer);
        MakeBox("far", c.farZ);
        // Only the renderer is switched off. The collider stays in the ray's way, so the picker
        // has to look past it to the far box.
        if (c.hideNear) nearBox->GetComponent<Engine::Renderer>()->SetEnabled(false);
        // Set after the fixture is made, because its constructor turns both the module flag and
        // the picker on.
        moduleVisible = c.moduleVisible;
        w.picker->SetObjectPicker(c.pickerOn);
        w.Tap();
        EXPECT_EQ(w.picker->PickedObjectName(), c.picked) << c.name;
    }
}

TEST(CreativeObjectPickerTest, ThePickIsRecolouredRescaledAndHiddenOnItsOwn) {
    PickerWorld w;
    SceneObject* box = MakeBox("box", 0);
    // The child has no collider of its own and can only be reached through its parent, the box.
    SceneObject* child = SceneObject::Create("child", &box->transform());
    auto* childRenderer = child->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Sphere);
    SceneObject* other = SceneObject::Create("other");
    auto* otherRenderer = other->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Cube);
    // Shares the box's material without belonging to it, so a colour written into the shared
    // material would show up here.
    otherRenderer->SetSharedMaterial(box->GetComponent<Engine::Renderer>()->sharedMaterial());
    EXPECT_EQ(w.picker->PickedObjectColor(), Engine::Color::clear()) << "nothing picked yet";
    EXPECT_FALSE(w.picker->PickedObjectVisible());
    w.Tap();
    ASSERT_EQ(w.picker->PickedObjectName(), "box");
    ASSERT_EQ(CreativeObjectPicker::currentlyPickedRenderersCache.size(), 2u) << "its own renderer, then its child's";

    const Engine::Color red{1, 0, 0, 1};
    w.picker->SetPickedObjectColor(red);
    EXPECT_EQ(w.picker->PickedObjectColor(), red);
    EXPECT_EQ(childRenderer->color(), red);
    EXPECT_NE(otherRenderer->color(), red) << "a renderer sharing the material keeps its colour";
    w.picker->SetPickedObjectScale({2, 2, 2});
    EXPECT_EQ(box->transform().localScale(), Vector3(2, 2, 2));
    w.picker->SetPickedObjectVisible(false);
    EXPECT_FALSE(w.picker->PickedObjectVisible());
    EXPECT_FALSE(childRenderer->enabled());

    // Off: the pick goes, the renderers stay in reach.
    w.picker->SetObjectPicker(false);
    EXPECT_EQ(w.picker->PickedObjectName(), "");
    EXPECT_EQ(w.picker->PickedObjectScale(), Vector3());
    // Also needed for the second tap below, as a hidden box would be passed over.
    w.picker->SetPickedObjectVisible(true);
    EXPECT_TRUE(childRenderer->enabled());

    // A destroyed pick reads as none; its destroyed renderers are skipped.
    w.picker->SetObjectPicker(true);
    // Switching the picker off dropped the pick and switching it on does not bring it back, so the
    // box is tapped again.
    w.Tap();
    ASSERT_EQ(w.picker->PickedObjectName(), "box");
    SceneObject::Destroy(box);
    w.world.Step();
    EXPECT_EQ(w.picker->PickedObjectName(), "");
    EXPECT_EQ(w.picker->PickedObjectColor(), Engine::Color::clear());
    // Nothing is expected of these two calls except that they return, with the object and both its
    // renderers destroyed.
    w.picker->SetPickedObjectColor(red);
    w.picker->SetPickedObjectScale({3, 3, 3});
}

}  // namespace
}  // namespace TarvoGames::TarvoCreative
