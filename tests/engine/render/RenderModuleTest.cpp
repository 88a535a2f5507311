// The frame's drawing as the overlays use it, headless.
#include "engine/render/RenderModule.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(RenderModule, AThrowingOverlayDrawerLeavesNoStateStuck) {
    TestWorld w;
    UseRepositoryAssets();
    RenderModule::Install();
    const Mesh& quad = Mesh::Primitive(PrimitiveType::Quad);
    const Material& material = RenderModule::defaultMaterial();
    struct Case {
        const char* name;
        void (*fail)();
        const char* reason;
    };
    const Case cases[] = {{"a std::exception", [] { throw std::runtime_error("no font"); }, "no font"},
                          {"anything else", [] { throw 3; }, "an exception that is not a std::exception"}};
    for (const Case& c : cases) {
        w.ClearLines();
        int afterDrawing = 0;
        // Draws, then fails: what it drew is dropped.
        int failing = RenderModule::AddOverlayDrawer(10, [&] {
            RenderModule::DrawScreenMesh(quad, material);
            c.fail();
        });
        int drawing = RenderModule::AddOverlayDrawer(20, [&] {
            RenderModule::DrawScreenMesh(quad, material);
            ++afterDrawing;
        });
        w.Step();
        EXPECT_EQ(RenderModule::lastDrawnFrame(), Time::frameCount()) << c.name << ": the frame was drawn to its end";
        EXPECT_EQ(afterDrawing, 1) << c.name << ": the next drawer still drew";
        EXPECT_EQ(RenderModule::lastFrameReport().drawCalls, 1) << c.name << ": only the item of the drawer that ended";
        EXPECT_EQ(w.CountLines(std::string("[error] overlay drawer of the render module failed: ") + c.reason), 1)
            << c.name;

        // Once it is gone the next frame is a plain one.
        RenderModule::RemoveOverlayDrawer(failing);
        w.Step();
        EXPECT_EQ(afterDrawing, 2) << c.name;
        EXPECT_EQ(RenderModule::lastFrameReport().drawCalls, 1) << c.name;
        RenderModule::RemoveOverlayDrawer(drawing);
    }
}
