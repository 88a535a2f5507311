/*
 * Checks the memory counters against a real allocation, then the RAM module's texts, curves and
 * states inside a loaded overlay. The texts refresh on a time span of their own, while the curves
 * take a sample as frames pass and are all divided by the largest reserved value in the window.
 */
#include "game/console/performance/ram/Performance_RamMonitor.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/console/performance/ram/Performance_RamGraph.h"
#include "game/console/performance/ram/Performance_RamText.h"
#include "tests/game/console/performance/OverlayTestSupport.h"

using namespace TarvoGames::Performance;
using S = PerformanceManager::ModuleState;

TEST(Performance_RamMonitorTest, TheCountersReadThisProcessInMebibytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for malloc, whose counters then see none of it";
#endif
    EXPECT_GT(Performance_RamMonitor::ReservedBytes(), 1 << 20) << "a running program is resident in at least a MiB";
    int64_t before = Performance_RamMonitor::AllocatedBytes();
    // Far too long for the string's internal buffer, so it must come from the heap. The counters
    // are read right before and after, with no other allocation in between.
    std::string* block = new std::string(8 << 20, 'x');
    int64_t during = Performance_RamMonitor::AllocatedBytes();
    // At least and not exactly 8 MiB, since the allocator may add some bytes of its own.
    EXPECT_GE(during - before, 8 << 20) << "an 8 MiB block is counted as in use";
    EXPECT_GE(Performance_RamMonitor::HeapBytes(), during) << "the allocator holds at least what it handed out";
    delete block;
    EXPECT_LT(Performance_RamMonitor::AllocatedBytes(), during);
}

TEST_F(OverlayTest, RamReadOutsShowWholeMebibytesInTheirColoursAfterAThirdOfASecond) {
    LoadOverlay();
    auto* monitor = ram->GetComponent<Performance_RamMonitor>();
    auto* text = ram->GetComponent<Performance_RamText>();
    Engine::Text* reserved = text->m_reservedSystemMemorySizeText.get();
    ASSERT_TRUE(monitor && reserved);
    EXPECT_EQ(reserved->color, manager->ReservedRamColor());
    // More than a third of a second, so this refreshes the text and starts the next span at zero.
    // The marker set after it then shows whether 0.2 + 0.1 s caused another refresh.
    text->Advance(1.0f);
    reserved->SetText("-");
    text->Advance(0.2f);
    text->Advance(0.1f);
    EXPECT_EQ(reserved->text, "-") << "0.3 s is not more than a third";
    text->Advance(0.05f);
    // The fraction is cut off, not rounded: 123.9 would read 123.
    EXPECT_EQ(reserved->text, std::to_string(static_cast<int>(monitor->ReservedRam())));
}

TEST_F(OverlayTest, RamCurvesShareTheScaleOfTheLargestReservedValueInTheWindow) {
    LoadOverlay();
    world->Step(10);
    auto* graph = ram->GetComponent<Performance_RamGraph>();
    auto* monitor = ram->GetComponent<Performance_RamMonitor>();
    ASSERT_NE(graph->shaderGraphReserved(), nullptr);
    EXPECT_GE(graph->highestMemory(), monitor->ReservedRam() * 0.5f);
    const auto& reserved = graph->shaderGraphReserved()->ShaderArrayValues;
    ASSERT_EQ(reserved.size(), 150u);
    float top = 0;
    for (float v : reserved) top = std::max(top, v);
    // The largest reserved value is divided by itself, so the curve touches exactly 1.
    EXPECT_FLOAT_EQ(top, 1.0f);
    // Ten steps fill only the newest end of the 150 entries.
    EXPECT_FLOAT_EQ(reserved.front(), 0.0f) << "the window's start has no samples yet";
    // The allocated curve is divided by the reserved maximum, not by its own, so the curves can be
    // compared by height.
    EXPECT_NEAR(graph->shaderGraphAllocated()->ShaderArrayValues.back(), monitor->AllocatedRam() / graph->highestMemory(), 1e-5f);
}

TEST_F(OverlayTest, RamBasicShowsWhatTextShows) {
    LoadOverlay();
    // Both states use background 1 and keep even the heap text, unlike the FPS module, where BASIC
    // has a background of its own and hides texts.
    for (S state : {S::TEXT, S::BASIC}) {
        ram->SetState(state, false);
        EXPECT_FALSE(ram->m_ramGraphObject->activeSelf());
        EXPECT_FALSE(ram->m_backgroundImages[0]->sceneObject().activeSelf());
        EXPECT_TRUE(ram->m_backgroundImages[1]->sceneObject().activeSelf());
        EXPECT_TRUE(ram->GetComponent<Performance_RamText>()->m_heapSystemMemorySizeText->sceneObject().activeSelf());
    }
}
