// Drawing through the GL device into an off-screen window (SDL's offscreen driver with Mesa's software
// renderer), so these run without a display.
#include "engine/render/GlDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>

#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Channels are ints rather than bytes so that -1 can mark a position outside the frame.
struct Pixel {
    int r, g, b, a;
};

// Gives each test a fresh 96 by 96 window, or skips the test where no GL context can be made.
class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the window opens, because SDL reads it when its video part starts.
        // The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        UseRepositoryAssets();
        std::string error;
        WindowOptions o;
        o.width = 96;
        o.height = 96;
        o.vsync = false;
        o.preferGles = gles;
        // A skip in SetUp keeps the test body from running, so the tests need no check of their
        // own for an open window.
        if (!Window::Open(o, error)) GTEST_SKIP() << "no GL context without a display here: " << error;
    }
    // GoogleTest also runs this after a skipped SetUp, so Close is called even when Open failed.
    void TearDown() override { Window::Close(); }

    // Pixel (x, y) from the bottom-left of the frame drawn last.
    Pixel At(int x, int y) {
        // Reads the whole frame back on each call, so a result belongs to the latest step and must
        // be fetched before the next one.
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(RenderModule::device().ReadPixels(rgba, w, h));
        if (x >= w || y >= h) return {-1, -1, -1, -1};
        // The rows arrive top first while y counts from the bottom, hence the flip: in a frame 96
        // high, y = 94 is row 96 - 1 - 94 = 1. Each pixel takes four bytes. x and y must not be
        // negative.
        const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Pixel Centre() { return At(Screen::width() / 2, Screen::height() / 2); }

    // Read by SetUp when it opens the window, so a derived fixture has to set it before calling
    // the base SetUp.
    bool gles = false;
};

class GlesDeviceTest : public GlDeviceTest {
protected:
    void SetUp() override {
        gles = true;
        GlDeviceTest::SetUp();
    }
};

// Every shader of assets/shaders (not the lib/ pieces they include) compiles and links.
void ExpectEveryShaderCompiles(const char* dialect) {
    // The cast gives null when the current device is not the GL one, and the assertion then ends
    // this helper before the pointer is used.
    auto* device = dynamic_cast<GlDevice*>(&RenderModule::device());
    ASSERT_NE(device, nullptr);
    int count = 0;
    // The iterator does not descend into subfolders, which keeps the pieces in lib/ out.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(WHIP_SOURCE_DIR) + "/assets/shaders")) {
        if (entry.path().extension() != ".glsl") continue;
        // Shaders are found by file name without extension, so Unlit.glsl is looked up as "Unlit".
        Shader* s = Shader::Find(entry.path().stem().string());
        ASSERT_TRUE(s->loaded()) << entry.path();
        std::string log;
        EXPECT_TRUE(device->Compile(*s, log)) << dialect << " " << entry.path().filename() << ":\n" << log;
        ++count;
    }
    // Without a lower bound, a folder with no shaders in it would pass.
    EXPECT_GE(count, 8);
}

}  // namespace

TEST_F(GlDeviceTest, EveryShaderCompilesAsGlsl330) {
    EXPECT_FALSE(Window::isGles());
    ExpectEveryShaderCompiles("GLSL 3.30");
}

TEST_F(GlesDeviceTest, EveryShaderCompilesAsGlslEs300) {
    // The window can open with a context other than ES, and this test would then only repeat the
    // desktop one.
    if (!Window::isGles()) GTEST_SKIP() << "no OpenGL ES context here";
    ExpectEveryShaderCompiles("GLSL ES 3.00");
}

TEST_F(GlesDeviceTest, DrawsALitShadowedSceneAsTheDesktopContextDoes) {
    if (!Window::isGles()) GTEST_SKIP() << "no OpenGL ES context here";
    TestWorld world;
    Screen::SetSize(96, 96);
    MakeCamera("cam", {0, 1, -3}, {15, 0, 0}, "MainCamera");
    RenderSettings::Get().skyTopColor = {0, 0, 1, 1};
    SceneObject* sun = SceneObject::Create("sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    MakeShape("ground", PrimitiveType::Plane, {0, -0.5f, 0})->SetColor({0.3f, 0.8f, 0.3f, 1});
    MakeShape("ball", PrimitiveType::Sphere, {0, 0, 0})->SetColor({0.9f, 0.2f, 0.1f, 1});
    world.Step();
    // The middle pixel falls on the ball and y = 94 is the second row from the top, above the
    // ground.
    Pixel ball = Centre(), sky = At(48, 94);
    EXPECT_GT(ball.r, 2 * ball.g);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(RenderModule::lastFrameReport().shadowCasters, 0);
}

TEST_F(GlDeviceTest, ALitShapeShowsItsColourAndSaturationMinusOneDrawsItGrey) {
    TestWorld world;
    Screen::SetSize(96, 96);
    Camera* cam = MakeCamera("cam", {0, 0, -3}, {}, "MainCamera");
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    SceneObject* sun = SceneObject::Create("sun");
    sun->transform().SetEulerAngles({20, -60, 0});  // shining from the right, towards -x
    sun->AddComponent<Light>()->shadows = LightShadows::None;
    auto* box = MakeShape("enemy", PrimitiveType::Sphere, {0, 0, 0});
    box->material().SetColor({0.9f, 0.2f, 0.1f, 1});
    world.Step();
    Pixel lit = Centre();
    EXPECT_GT(lit.r, 120);
    EXPECT_LT(lit.g, lit.r / 2);
    EXPECT_LT(lit.b, lit.r / 2);
    // Lighting: the side facing away from the sun is darker than the side facing it.
    Pixel left = At(40, 48), right = At(56, 48);
    EXPECT_GT(right.r, left.r + 30);
    EXPECT_GT(left.r, 20) << "the sky light reaches the shaded side";

    // Saturation -1 takes the colour out, while value 0 leaves the brightness alone.
    box->material().SetFloat("_HSV_S", -1);
    box->material().SetFloat("_HSV_V", 0);
    // White light all round, so that only the material could tint the grey.
    RenderSettings::Get().ambientLight = RenderSettings::Get().ambientGroundColor = {0.4f, 0.4f, 0.4f, 1};
    world.Step();
    Pixel grey = Centre();
    EXPECT_NEAR(grey.r, grey.g, 3);
    EXPECT_NEAR(grey.g, grey.b, 3);
    // Equal channels alone would also hold for black, so the sphere must still be visibly lit.
    EXPECT_GT(grey.r, 60);
    EXPECT_EQ(At(2, 2).r, 0) << "the background is the camera's colour";
}

namespace {

// A small scene drawn merged and instanced, then the plain way, one item per renderer: the same picture.
void ExpectBatchedDrawingLooksPlain() {
    TestWorld world;
    Screen::SetSize(96, 96);
    // The scene text names its components by type, so the types must be registered before it is
    // loaded.
    RenderModule::RegisterTypes(TypeRegistry::Instance());
    // Still scenery of one look in several colours and meshes (merged at load), shadows on.
    std::string objects = R"(
      {"id": "cam", "name": "cam", "tag": "MainCamera", "position": [0, 3, -7], "rotation": [20, 0, 0],
       "components": [{"type": "Camera"}]},
      {"id": "sun", "name": "sun", "rotation": [50, -30, 0],
       "components": [{"type": "Light", "fields": {"shadows": "Soft", "shadowStrength": 0.8}}]},
      {"id": "ground", "name": "ground", "position": [0, -0.5, 0],
       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Plane", "color": [0.4, 0.7, 0.3, 1], "castShadows": false}}]})";
    const char* meshes[] = {"Cube", "Sphere", "Cylinder"};
    // Each mesh is used twice. The props run from x = -3 to 3 in steps of 1.2, turn by 20 degrees
    // more each time and gain 0.15 of red, from 0 to 0.75.
    for (int i = 0; i < 6; ++i)
        objects += R"(, {"name": "prop", "position": [)" + std::to_string(i * 1.2f - 3) + R"(, 0, 2], "rotation": [0, )" +
                   std::to_string(i * 20) + R"(, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" +
                   meshes[i % 3] + R"(", "color": [)" + std::to_string(0.15f * i) + R"(, 0.4, 0.8, 1]}}]})";
    ASSERT_TRUE(world.LoadScene(R"({"objects": [)" + objects + "]}"));
    // Draws the loaded scene once before the crates exist, so they join as objects made in play.
    world.Step();
    // Objects made in play, of one mesh: instanced.
    for (int i = 0; i < 5; ++i)
        MakeShape("crate", PrimitiveType::Cube, {i * 1.1f - 2.2f, 0, -1})->SetColor({0.9f, 0.2f * i, 0.1f, 1});

    // Draws a new frame and returns its bytes. Nothing in the scene moves, so two pictures can
    // differ only by the way they were drawn.
    auto picture = [&] {
        world.Step();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(RenderModule::device().ReadPixels(rgba, w, h));
        return rgba;
    };
    const std::vector<uint8_t> merged = picture();
    // A reference, not a copy: after the plain frame the same name is read for that frame's
    // counts.
    const RenderFrameReport& report = RenderModule::lastFrameReport();
    // The six props and the ground, all from the loaded scene. The five crates made afterwards are
    // counted as instanced.
    EXPECT_EQ(report.batched, 7);
    EXPECT_GE(report.instanced, 5);
    // Copied out now, because the next frame replaces the number behind the reference.
    const int mergedCalls = report.drawCalls;
    RenderModule::SetBatching(false);
    const std::vector<uint8_t> plain = picture();
    // The switch is static and outlives this test, so it is put back before any assertion that
    // could return early.
    RenderModule::SetBatching(true);
    EXPECT_EQ(report.batched + report.instanced, 0);
    // The plain way must take more than three times the calls: 10 merged calls would need at least
    // 31 plain ones.
    EXPECT_LT(mergedCalls * 3, report.drawCalls);

    // The loop below indexes both pictures by the size of the first, so a mismatch has to stop
    // here.
    ASSERT_EQ(merged.size(), plain.size());
    // World-space vertices may round differently from the shader's placement: at most an edge pixel or two.
    int differing = 0, most = 0;
    for (size_t p = 0; p < merged.size(); p += 4) {
        int d = 0;
        // The bytes widen to int before the subtraction, so a negative difference survives until
        // abs. Alpha is not compared.
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(merged[p + c] - plain[p + c]));
        // A pixel counts once, by its worst channel, and a difference of up to 2 levels is taken
        // as rounding.
        differing += d > 2;
        most = std::max(most, d);
    }
    EXPECT_LE(differing, 3) << "of " << merged.size() / 4 << " pixels; the largest difference " << most;
}

}  // namespace

TEST_F(GlDeviceTest, BatchedAndInstancedDrawingShowsThePictureOfThePlainPath) { ExpectBatchedDrawingLooksPlain(); }

TEST_F(GlesDeviceTest, BatchedAndInstancedDrawingShowsThePictureOfThePlainPath) {
    if (!Window::isGles()) GTEST_SKIP() << "no OpenGL ES context here";
    ExpectBatchedDrawingLooksPlain();
}

TEST_F(GlDeviceTest, MaterialsDoNotLeakValuesIntoEachOther) {
    TestWorld world;
    Screen::SetSize(96, 96);
    Camera* cam = MakeCamera("cam", {0, 0, -3}, {}, "MainCamera");
    cam->clearFlags = CameraClearFlags::SolidColor;
    // Both materials use this one shader, so a value set for the first could still be in place
    // when the second is drawn.
    Shader* unlit = Shader::Find("Unlit");
    auto* grey = MakeShape("grey", PrimitiveType::Cube, {-0.6f, 0, 0});
    auto* plain = MakeShape("plain", PrimitiveType::Cube, {0.6f, 0, 0});
    grey->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    plain->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    grey->SetSharedMaterial(Material::Create(unlit));
    plain->SetSharedMaterial(Material::Create(unlit));
    grey->material().SetColor({0.2f, 0.8f, 0.4f, 1});
    // Only the first material sets the saturation. The second never mentions it and must still get
    // the shader's normal value.
    grey->material().SetFloat("_HSV_S", -1);
    plain->material().SetColor({0.2f, 0.8f, 0.4f, 1});
    world.Step();
    Pixel g = At(30, 48), p = At(66, 48);
    EXPECT_NEAR(g.r, g.g, 2) << "the first drawn is grey";
    // The colour channels times 255: 0.2 gives 51, 0.8 gives 204 and 0.4 gives 102. Unlit drawing
    // is what allows such exact numbers.
    EXPECT_NEAR(p.r, 51, 2) << "the second keeps its own colour";
    EXPECT_NEAR(p.g, 204, 2);
    EXPECT_NEAR(p.b, 102, 2);
}

TEST_F(GlDeviceTest, ClearFlagsTable) {
    TestWorld world;
    Screen::SetSize(96, 96);
    Camera* cam = MakeCamera("cam", {0, 0, -3}, {}, "MainCamera");
    Camera* top = MakeCamera("top", {0, 0, -3}, {});
    top->depth = 1;
    // This camera draws after the other one and must leave its picture alone, so the corner below
    // stays pure green.
    top->clearFlags = CameraClearFlags::Nothing;

    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 1, 0, 1};
    world.Step();
    EXPECT_EQ(At(5, 5).g, 255);
    EXPECT_EQ(At(5, 5).r, 0);

    // The sky: the zenith colour up high, lighter towards the horizon.
    cam->clearFlags = CameraClearFlags::Skybox;
    // A negative x angle tilts the view upwards, so the top of the frame is nearer the zenith than
    // the bottom.
    cam->transform().SetEulerAngles({-60, 0, 0});
    RenderSettings::Get().skyTopColor = {0, 0, 1, 1};
    RenderSettings::Get().skyHorizonColor = {1, 1, 1, 1};
    world.Step();
    Pixel high = At(48, 90), low = At(48, 5);
    EXPECT_GT(high.b, 200);
    // Red tells the two apart, since the zenith colour has none and the horizon colour has it in
    // full.
    EXPECT_LT(high.r, low.r);

    // An upper camera that clears its depth draws over what is there.
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->transform().SetEulerAngles({0, 0, 0});
    cam->backgroundColor = {1, 0, 0, 1};
    top->clearFlags = CameraClearFlags::Depth;
    MakeShape("box", PrimitiveType::Cube, {0, 0, 0})->SetSharedMaterial(Material::Create(Shader::Find("Unlit")));
    world.Step();
    // The corner keeps the lower camera's red, which shows that clearing depth leaves the colour
    // in place.
    EXPECT_EQ(At(5, 5).r, 255);
    EXPECT_EQ(Centre().r, 255);
    // The background is red too, so only green proves that the white box was drawn here.
    EXPECT_EQ(Centre().g, 255);
    EXPECT_EQ(RenderModule::lastFrameReport().views.size(), 2u);
}

TEST_F(GlDeviceTest, TheSunCastsShadows) {
    TestWorld world;
    Screen::SetSize(96, 96);
    Camera* cam = MakeCamera("cam", {0, 6, -6}, {45, 0, 0}, "MainCamera");
    cam->clearFlags = CameraClearFlags::SolidColor;
    SceneObject* sun = SceneObject::Create("sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // straight down
    Light* light = sun->AddComponent<Light>();
    light->shadows = LightShadows::Hard;
    light->shadowStrength = 1;
    MakeShape("ground", PrimitiveType::Plane, {0, 0, 0});
    auto* blocker = MakeShape("blocker", PrimitiveType::Cube, {0, 2, 0});
    blocker->transform().SetLocalScale({2, 0.2f, 2});
    // Under the blocker's edge, seen past it: the point (0, 0, -1.5) lies in the open, (1.2, 0, 0) under it.
    Vector3 open = cam->WorldToScreenPoint({0, 0, -2.5f});
    world.Step();
    Pixel sunny = At(static_cast<int>(open.x), static_cast<int>(open.y));
    // Under a sun straight overhead a unit cube scaled to 2 shades z from -1 to 1, and scaled to 6
    // from -3 to 3, which takes in the sample at z = -2.5. The line of sight to that point passes
    // height 2 at about z = -3.7, clear of the blocker's edge, so the pixel still shows ground and
    // not the blocker.
    blocker->transform().SetLocalScale({6, 0.2f, 6});
    world.Step();
    Pixel shaded = At(static_cast<int>(open.x), static_cast<int>(open.y));
    EXPECT_GT(sunny.r, shaded.r + 40) << "sunny " << sunny.r << " shaded " << shaded.r;
    EXPECT_GT(RenderModule::lastFrameReport().shadowCasters, 0);
}

TEST_F(GlDeviceTest, TheGraphShaderDrawsPackedValuesUpToTheirLength) {
    TestWorld world;
    Screen::SetSize(96, 96);
    Camera* cam = MakeCamera("cam", {0, 0, -3}, {}, "MainCamera");
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Material* graph = Material::Create(Shader::Find("GraphFull"), "Graph");
    // Gives the array 512 entries first, so the 150 set below replace a longer one.
    std::vector<float> values(512, 0.0f);
    graph->SetFloatArray("GraphValues", values);
    // 150 values: the first 75 high (good), the rest low (critical); only 150 are valid.
    std::vector<float> curve(150, 0.9f);
    for (size_t i = 75; i < 150; ++i) curve[i] = 0.1f;
    graph->SetFloatArray("GraphValues", curve);
    graph->SetInt("GraphValues_Length", 150);
    // The sample values sit clearly outside the two thresholds: 0.9 is above 0.5 and 0.1 is below
    // 0.3, so yellow should appear in neither half.
    graph->SetFloat("_GoodThreshold", 0.5f);
    graph->SetFloat("_CautionThreshold", 0.3f);
    graph->SetColor("_GoodColor", Color::green());
    graph->SetColor("_CautionColor", Color::yellow());
    graph->SetColor("_CriticalColor", Color::red());
    Mesh quad("graph quad");
    // Corners are in screen pixels and cover the 96 by 96 frame. The texture coordinates run from
    // 0 to 1 across it, and the six indices make two triangles.
    quad.Set({{0, 0, 0}, {96, 0, 0}, {96, 96, 0}, {0, 96, 0}}, {}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2});
    // The drawer holds references to the quad and the material, both local to this test, so it
    // must be removed before they go out of scope.
    int id = RenderModule::AddOverlayDrawer(0, [&] { RenderModule::DrawScreenMesh(quad, *graph); });
    world.Step();
    RenderModule::RemoveOverlayDrawer(id);
    // Column 20 of 96 falls near value 32 of 150, in the high half, and column 70 near value 110,
    // in the low half. Row 40 is about 0.42 of the height, under a bar of 0.9 but over one of 0.1,
    // and row 5 is about 0.06, inside both.
    Pixel goodBar = At(20, 40), criticalBar = At(70, 5), aboveCritical = At(70, 40);
    EXPECT_EQ(goodBar.g, 255);
    EXPECT_EQ(goodBar.r, 0);
    EXPECT_EQ(criticalBar.r, 255);
    EXPECT_EQ(criticalBar.g, 0);
    EXPECT_EQ(aboveCritical.r, 0) << "above a bar the background shows";
}

TEST_F(GlDeviceTest, AScreenshotIsAPngOfTheFrame) {
    TestWorld world;
    Screen::SetSize(96, 96);
    MakeCamera("cam", {0, 0, -3}, {}, "MainCamera")->clearFlags = CameraClearFlags::SolidColor;
    world.Step();
    std::string path = std::string(WHIP_BINARY_DIR) + "/render-test-shot.png", error;
    ASSERT_TRUE(Screenshot::CaptureFrame(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach to the end of the height field: the width starts at byte 16 and the height at
    // byte 20.
    char header[24] = {};
    in.read(header, sizeof(header));
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    auto be32 = [&](int at) {
        // PNG stores numbers with the high byte first, so 0, 0, 0, 96 reads as 96. The unsigned
        // view keeps bytes above 127 from turning negative.
        const auto* u = reinterpret_cast<const unsigned char*>(header + at);
        return (u[0] << 24) | (u[1] << 16) | (u[2] << 8) | u[3];
    };
    EXPECT_EQ(be32(16), Screen::width());
    EXPECT_EQ(be32(20), Screen::height());
    std::filesystem::remove(path);
}

// Uses no window fixture, so there is no GL frame to read.
TEST(Screenshot, HeadlessRunsHaveNothingToCapture) {
    TestWorld world;
    std::string error;
    EXPECT_FALSE(Screenshot::CaptureFrame("/nonexistent/shot.png", error));
    // The path could not be written either, so the message has to show that the refusal came from
    // the headless run and not from the file.
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
}
