// Every kind of fault in a data file is reported, all at once, each naming its file, object, component and field.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <algorithm>

#include "engine/assets/DataLoader.h"
#include "engine/core/DataFile.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TempDir.h"

namespace Engine::DataTests {
namespace {

// The world member is built before the constructor body runs, so the types are registered after
// the world exists and before a test loads its first file. Each test gets a fixture of its own, so
// RegisterTypes runs once per test.
struct ValidationTest : ::testing::Test {
    ValidationTest() { RegisterTypes(); }

    // A scene Level/Step1/Enemy2 whose Enemy2 carries the given components (JSON list).
    std::string SceneWith(const std::string& components) {
        // The parent links give the path Level/Step1/Enemy2 that the expected messages start with.
        // Plain has no components, which makes it a target of the wrong type for a reference to an
        // Enemy. The list is pasted in as raw text, so a caller can pass any JSON, faulty or not.
        return R"({"objects": [
          {"id": "level", "name": "Level"},
          {"id": "step1", "name": "Step1", "parent": "level"},
          {"id": "plain", "name": "Plain", "parent": "level"},
          {"id": "e2", "name": "Enemy2", "parent": "step1", "components": )" +
               components + "}]}";
    }
    // Loads the text into a scene of its own, apart from the active one, and returns what was
    // reported. It fits only scenes that are meant to fail, because it expects the staged scene to
    // end up empty.
    std::vector<LoadError> Load(const std::string& text) {
        world.AddFile("scenes/Bad.scene.json", text);
        std::vector<LoadError> errors;
        Scene staged("scenes/Bad.scene.json", -1);
        bool ok = DataLoader::LoadScene("scenes/Bad.scene.json", staged, errors);
        // The result and the list must agree: false with no error would leave a failure
        // unexplained, and true with errors would let a faulty scene through.
        EXPECT_EQ(ok, errors.empty());
        EXPECT_EQ(staged.objectCount(), 0) << "a scene with errors keeps no objects";
        return errors;
    }
    TestWorld world;
};

// Each row holds one faulty scene and the text that one of its errors must contain. The files
// added first are shared by the rows that name them.
TEST_F(ValidationTest, EachKindOfFaultNamesItsPlace) {
    world.AddFile("data/Score.asset.json", R"({"type": "Score"})");
    // The second object includes the very file it stands in, the shortest possible cycle. Its
    // error is placed inside the template, at L/again, and not in the scene that started the
    // loading.
    world.AddFile("templates/Loop.json", R"({"objects": [{"name": "L"}, {"id": "again", "template": "templates/Loop.json"}]})");
    // A and B include each other through paths that start with ./, which are taken from the folder
    // of the including file. The expected chain therefore shows them as templates/A.json and
    // templates/B.json.
    world.AddFile("templates/A.json", R"({"objects": [{"name": "A"}, {"template": "./B.json"}]})");
    world.AddFile("templates/B.json", R"({"objects": [{"name": "B"}, {"template": "./A.json"}]})");
    // Most rows expect this prefix, made of the file and the object's path. What follows it is the
    // component and field, with an index such as steps[1] for an entry of a list.
    const std::string place = "scenes/Bad.scene.json: Level/Step1/Enemy2: ";
    // The first member only labels a failure. The scene is a whole file's text, since some rows
    // need broken JSON or objects that SceneWith does not build.
    struct Row {
        const char* what;
        std::string scene;
        // Searched for as a part of an error's text, so a row may leave out the start or the end
        // of a long message.
        std::string says;
    };
    std::vector<Row> rows = {
        {"invalid JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "scenes/Bad.scene.json:2:16: invalid JSON"},
        {"unknown type", SceneWith(R"([{"type": "Ghost"}])"), place + "components[0]: unknown type 'Ghost'"},
        {"unknown field", SceneWith(R"([{"type": "Enemy", "fields": {"speed": 3}}])"), place + "Enemy: unknown field 'speed'"},
        {"wrong kind", SceneWith(R"([{"type": "Enemy", "fields": {"health": "lots"}}])"),
         place + "Enemy.health: expected an integer, got \"lots\""},
        {"wrong kind in a list", SceneWith(R"([{"type": "Enemy", "fields": {"steps": [{"type": "WaitStep", "fields": {"seconds": true}}]}}])"),
         place + "Enemy.steps[0].seconds: expected a number, got true"},
        {"wrong kind in a later entry", SceneWith(R"([{"type": "Enemy", "fields": {"steps": [{"type": "WaitStep", "fields": {"seconds": 1}}, {"type": "SayStep", "fields": {"text": 3}}]}}])"),
         place + "Enemy.steps[1].text: expected a string, got 3"},
        {"unknown enumerator", SceneWith(R"([{"type": "Enemy", "fields": {"mood": "Sleepy"}}])"),
         place + "Enemy.mood: expected a name of Mood (Calm, Angry), got \"Sleepy\""},
        {"dangling reference", SceneWith(R"([{"type": "Enemy", "fields": {"buddy": {"ref": "nobody"}}}])"),
         place + "Enemy.buddy: dangling reference 'nobody'"},
        {"wrong-typed reference", SceneWith(R"([{"type": "Enemy", "fields": {"buddy": {"ref": "plain"}}}])"),
         place + "Enemy.buddy: wrong-typed reference: 'plain' (Level/Plain) has no Enemy"},
        {"wrong-typed asset", SceneWith(R"([{"type": "Enemy", "fields": {"flag": {"asset": "data/Score.asset.json"}}}])"),
         place + "Enemy.flag: wrong-typed reference: {\"asset\":\"data/Score.asset.json\"} is a Score, not a Flag"},
        {"missing file", SceneWith(R"([{"type": "Enemy", "fields": {"flag": {"asset": "data/Missing.asset.json"}}}])"),
         place + "Enemy.flag: missing file 'data/Missing.asset.json'"},
        {"missing template", SceneWith(R"([{"type": "Enemy", "fields": {"hitFX": {"template": "templates/None.json"}}}])"),
         place + "Enemy.hitFX: missing file 'templates/None.json'"},
        {"template includes itself", R"({"objects": [{"id": "x", "template": "templates/Loop.json"}]})",
         "templates/Loop.json: L/again: objects[1].template: template 'templates/Loop.json' includes itself"},
        {"templates include each other", R"({"objects": [{"id": "x", "template": "templates/A.json"}]})",
         "includes itself (templates/A.json -> templates/B.json -> templates/A.json)"},
        {"unknown method", SceneWith(R"([{"type": "Enemy", "fields": {"onDeath": [{"target": {"ref": "e2", "component": "Enemy"}, "method": "Explode"}]}}])"),
         place + "Enemy.onDeath[0].method: unknown method: Enemy has no method 'Explode' (it has: Die, Hear, HearInt, Ping, Measure, SetEnabled, Hit)"},
        {"unfit arguments", SceneWith(R"([{"type": "Enemy", "fields": {"onDeath": [{"target": {"ref": "e2", "component": "Enemy"}, "method": "HearInt"}]}}])"),
         place + "Enemy.onDeath[0].method: unfit arguments: method 'HearInt' takes an integer, but the list passes nothing"},
        {"unfit constant", SceneWith(R"([{"type": "Enemy", "fields": {"onScore": [{"target": {"ref": "e2", "component": "Enemy"}, "method": "HearInt", "arg": "x"}]}}])"),
         place + "Enemy.onScore[0].method: unfit argument: method 'HearInt' takes an integer, got \"x\""},
        {"missing required reference", SceneWith(R"([{"type": "Guard", "fields": {"flag": {"asset": "data/Flag.asset.json"}}}])"),
         place + "Guard.target: required reference 'target' is not set"},
        {"an int beyond 64 signed bits", SceneWith(R"([{"type": "Enemy", "fields": {"health": 18446744073709551615}}])"),
         place + "Enemy.health: expected an integer that fits 32 bits, got 18446744073709551615"},
        {"a float beyond float range", SceneWith(R"([{"type": "Enemy", "fields": {"ejectionForce": 1e39}}])"),
         place + "Enemy.ejectionForce: expected a number within the range of a float"},
        {"a number beyond double range", "{\"objects\": [\n  {\"id\": \"a\", \"position\": [0, 1e309, 0]}\n]}",
         "scenes/Bad.scene.json:2:31: invalid JSON: number overflow parsing '1e309'"},
        {"deep nesting", "{\"objects\": [\n" + std::string(300, '[') + std::string(300, ']') + "]}",
         "scenes/Bad.scene.json:2:255: nesting deeper than 256 levels"},
        {"an absolute template path", R"({"objects": [{"id": "z", "template": "/dev/zero"}]})",
         "objects[0].template: template '/dev/zero': an absolute path"},
        {"an asset path leaving assets/", SceneWith(R"([{"type": "Enemy", "fields": {"flag": {"asset": "../../../../etc/passwd"}}}])"),
         place + "Enemy.flag: asset '../../../../etc/passwd': outside the data folder"},
        {"a template path leaving assets/", SceneWith(R"([{"type": "Enemy", "fields": {"hitFX": {"template": "templates/../../x.json"}}}])"),
         place + "Enemy.hitFX: template 'templates/../../x.json': outside the data folder"},
    };
    // The rows above are only text, so this file need not exist until the first Load. The Guard
    // row needs it to be good, so that the unset target is what fails there.
    world.AddFile("data/Flag.asset.json", R"({"type": "Flag"})");
    for (const Row& row : rows) {
        // Each Load puts its text under the same scene path, which is why the rows can share one
        // expected file name.
        std::vector<LoadError> errors = Load(row.scene);
        // A row that reports nothing ends the whole test here, while a row with the wrong text
        // only fails and lets the later rows run.
        ASSERT_FALSE(errors.empty()) << row.what;
        bool found = false;
        // One matching error is enough. A fault may bring further errors with it, and those are
        // not checked here.
        for (auto& e : errors) found |= e.ToString().find(row.says) != std::string::npos;
        EXPECT_TRUE(found) << row.what << ": wanted \"" << row.says << "\", got:\n" << JoinErrors(errors);
    }
}

TEST_F(ValidationTest, EveryErrorOfAFileIsReportedAtOnce) {
    // Two components hold four faults: the text given for health, the unknown field speed, the
    // dangling buddy and the unknown type Ghost. A loader that stopped at the first fault, or at
    // the first faulty component, would report fewer.
    auto errors = Load(SceneWith(R"([{"type": "Enemy", "fields": {"health": "lots", "speed": 1, "buddy": {"ref": "x"}}},
                                     {"type": "Ghost"}])"));
    ASSERT_EQ(errors.size(), 4u) << JoinErrors(errors);
}

TEST_F(ValidationTest, AnAssetWithErrorsIsReportedOnceAndTheSceneNamingItFails) {
    // The field exists in Flag but wants a boolean, so the asset's file is found and parsed and
    // fails only on its value.
    world.AddFile("data/Broken.asset.json", R"({"type": "Flag", "fields": {"m_editorValue": 3}})");
    auto first = Load(SceneWith(R"([{"type": "Enemy", "fields": {"flag": {"asset": "data/Broken.asset.json"}}}])"));
    // The first error belongs to the asset and the second to the scene that names it. The count
    // must hold before the lines below index the list.
    ASSERT_EQ(first.size(), 2u) << JoinErrors(first);
    EXPECT_EQ(first[0].ToString(), "data/Broken.asset.json: Flag.m_editorValue: expected a boolean, got 3");
    EXPECT_NE(first[1].ToString().find("Enemy.flag: asset 'data/Broken.asset.json' did not load"), std::string::npos);
    // The same asset is named again in the same world. Its own error was already given, so only
    // the scene's remains, and the scene still fails.
    auto again = Load(SceneWith(R"([{"type": "Enemy", "fields": {"flag": {"asset": "data/Broken.asset.json"}}}])"));
    ASSERT_EQ(again.size(), 1u) << JoinErrors(again);
}

TEST_F(ValidationTest, ASceneThatFailsIsNotRunAndTheCurrentOneKeepsRunning) {
    // Nothing is stepped between this load and the refused one, so the Enemy's start can be
    // checked after the refusal.
    ASSERT_TRUE(world.LoadScene(R"({"objects": [{"name": "Good", "components": [{"type": "Enemy"}]}]})"));
    // The addresses are kept so that the checks below can tell the same scene and object from
    // equal ones that were built anew.
    Scene* before = &SceneManager::GetActiveScene();
    SceneObject* good = world.Find("Good");
    ASSERT_FALSE(world.LoadScene(SceneWith(R"([{"type": "Ghost"}])")));
    EXPECT_EQ(&SceneManager::GetActiveScene(), before);
    EXPECT_EQ(world.Find("Good"), good);
    // The refused text is the second scene this test passes to LoadScene, and the expected name is
    // Inline2. A further LoadScene call before it could change that name.
    EXPECT_TRUE(world.HasLine("[error] tests/Inline2.scene.json: Level/Step1/Enemy2: components[0]: unknown type 'Ghost'"));
    EXPECT_TRUE(world.HasLine("scene tests/Inline2.scene.json was not loaded: 1 error"));
    // Enemy2 itself has no fault, only its component does, yet no part of the refused scene may
    // show up in the world.
    EXPECT_EQ(world.Find("Enemy2"), nullptr);
    // The frames run after the refusal, so a started Enemy shows that the old scene is still being
    // updated and not merely kept in memory.
    world.Step(2);
    EXPECT_TRUE(good->GetComponent<Enemy>()->started());
}

// Nothing of a refused scene runs or writes: its assets are enabled only when a scene naming them loads.
TEST_F(ValidationTest, TheAssetsOfARefusedOrOnlyValidatedSceneAreNotEnabled) {
    // The list of enabled names is a static of Flag, so it can hold entries from other tests.
    // Counting a name that only this test uses keeps the numbers exact.
    auto times = [](const char* name) { return std::count(Flag::enabled.begin(), Flag::enabled.end(), name); };
    world.AddFile("data/Seed.asset.json", R"({"type": "Flag", "fields": {"m_editorValue": true}})");
    // One good component, used with and without a faulty neighbour, so that the scenes below
    // differ only in whether they are clean.
    const std::string names = R"({"type": "Enemy", "fields": {"flag": {"asset": "data/Seed.asset.json"}}})";
    // The asset is good and only Ghost is at fault. The single error shows that the asset itself
    // loaded without complaint, so its not being enabled is due to the refusal.
    auto errors = Load(SceneWith("[" + names + R"(, {"type": "Ghost"}])"));
    ASSERT_EQ(errors.size(), 1u) << JoinErrors(errors);
    EXPECT_EQ(times("Seed"), 0) << "a refused scene enabled its asset";

    world.AddFile("scenes/Checked.scene.json", SceneWith("[" + names + "]"));
    std::vector<LoadError> none;
    // A clean file passes validation, so here it is not an error that keeps the asset from being
    // enabled.
    EXPECT_TRUE(DataLoader::ValidateFile("scenes/Checked.scene.json", none)) << JoinErrors(none);
    EXPECT_EQ(times("Seed"), 0) << "validation enabled an asset";

    // The first clean scene enables it, once.
    ASSERT_TRUE(world.LoadScene(SceneWith("[" + names + "]"))) << world.AllLines();
    EXPECT_EQ(times("Seed"), 1);
    // The Flag is reached through the loaded Enemy, which also shows that the reference was filled
    // in. Its value is checked against the true that the asset's file gives m_editorValue.
    auto* flag = world.Find("Enemy2")->GetComponent<Enemy>()->flag;
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->valueWhenLoaded);
    // A second scene naming the same asset must use the one already enabled, so the count stays at
    // 1.
    ASSERT_TRUE(world.LoadScene(SceneWith("[" + names + "]"))) << world.AllLines();
    EXPECT_EQ(times("Seed"), 1);
}

TEST_F(ValidationTest, ValidateFileChecksEachKindOfFile) {
    // Two different faults in one list: a well-formed path to a file that does not exist, and an
    // entry that is no path at all.
    world.AddFile("build.json", R"({"scenes": ["scenes/Nowhere.scene.json", 3]})");
    // Enemy is a registered type but a component, so the message must differ from that for an
    // unknown type.
    world.AddFile("data/Odd.asset.json", R"({"type": "Enemy"})");
    world.AddFile("templates/Half.json", R"({"objects": [{"name": "H", "components": [{"type": "Enemy", "fields": {"x": 1}}]}]})");
    struct Row {
        const char* file;
        std::string says;
    };
    // build.json stands in two rows because a row looks for one message only. Together they show
    // that the check goes on past the first bad entry.
    for (Row row : {Row{"build.json", "build.json: scenes[0]: missing file 'scenes/Nowhere.scene.json'"},
                    Row{"build.json", "build.json: scenes[1]: expected a scene path, got 3"},
                    Row{"data/Odd.asset.json", "data/Odd.asset.json: DataTests::Enemy is not an asset type"},
                    Row{"templates/Half.json", "templates/Half.json: H: Enemy: unknown field 'x'"},
                    Row{"data/None.asset.json", "data/None.asset.json: missing file"}}) {
        // A fresh list for each row, so that a message left by the row before cannot satisfy this
        // one.
        std::vector<LoadError> errors;
        EXPECT_FALSE(DataLoader::ValidateFile(row.file, errors)) << row.file;
        bool found = false;
        for (auto& e : errors) found |= e.ToString().find(row.says) != std::string::npos;
        EXPECT_TRUE(found) << "wanted \"" << row.says << "\", got:\n" << JoinErrors(errors);
    }
}

}  // namespace
}  // namespace Engine::DataTests

namespace Engine::DataTests {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, outside assets/, removed at the end.
struct TempTree {
    // Must stay above root: members are initialised in the order they are declared, and root takes
    // its text from dir.
    Testing::TempDir dir{"whip-validation"};
    std::string root = dir.Text();
    // Writes a file at a path relative to root, makes the folders it needs and returns the full
    // path. An existing file is replaced.
    std::string Write(const std::string& name, const std::string& text) const {
        std::string path = root + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
};

// Drops the result of ValidateFile and keeps only the text, in which no errors come out as an
// empty string.
std::string ErrorsOf(const std::string& path) {
    std::vector<LoadError> errors;
    DataLoader::ValidateFile(path, errors);
    return JoinErrors(errors);
}

// A file named on the command line may name files of its own folder tree, and nothing that is not a regular
// file of a bounded size, wherever it lies.
TEST(ValidationPaths, ReferencesStayInTheirTreeAndReadOnlyRegularFilesOfBoundedSize) {
    TestWorld world;
    TempTree tree;
    tree.Write("levels/T.json", R"({"objects": [{"name": "T"}]})");
    // Opening a pipe for reading waits until something opens it for writing, so a loader that did
    // not look at the kind of file first would hang here.
    ASSERT_EQ(::mkfifo((tree.root + "/levels/Pipe.json").c_str(), 0600), 0);
    // The device never ends, so reading it to the end would not return. The expected message is
    // about its place and not its kind, so where the link leads is what gets it refused.
    fs::create_symlink("/dev/zero", tree.root + "/levels/Zero.json");
    {
        // The block closes the stream, so the text is written out before the file is resized
        // below.
        std::ofstream big(tree.root + "/levels/Big.json");
        big << "{\"objects\": []}";
    }
    // The file grows to one byte over the limit, the smallest size that must be refused. The added
    // bytes are zeros, so the test need not write 64 MB itself.
    fs::resize_file(tree.root + "/levels/Big.json", DataFile::kMaxBytes + 1);
    tree.Write("levels/sub/U.json", R"({"objects": [{"name": "U"}]})");
    TempTree elsewhere;
    // A good template, so that reaching it through the link Away can fail only because of where it
    // lies.
    elsewhere.Write("X.json", R"({"objects": [{"name": "X"}]})");
    fs::create_directory_symlink(elsewhere.root, tree.root + "/levels/Away");

    struct Row {
        const char* reference;
        const char* says;  // "" when it loads
    };
    // Zero.json is a link inside the tree that leads out of it, and so is the folder Away.
    for (Row row : {Row{"./T.json", ""}, Row{"./sub/U.json", ""}, Row{"./Away/X.json", "outside the data folder"},
                    Row{"../outside.json", "outside the data folder"},
                    Row{"./Pipe.json", "not a regular file"}, Row{"./Zero.json", "outside the data folder"},
                    Row{"./Big.json", "cannot read: larger than 64 MB"}}) {
        // The scene lies in levels, so ./ starts there and levels is the tree it may use. That is
        // why ../outside.json is refused although it would still be within root. That file is
        // never written, and yet the error is about its place and not about a missing file.
        std::string scene = tree.Write("levels/S.scene.json", std::string(R"({"objects": [{"id": "x", "template": ")") +
                                                                  row.reference + "\"}]}");
        std::string errors = ErrorsOf(scene);
        // Searching for an empty string succeeds in any text, so a row that must load needs this
        // comparison of its own.
        if (*row.says == '\0') EXPECT_EQ(errors, "") << row.reference;
        else EXPECT_NE(errors.find(row.says), std::string::npos) << row.reference << ": " << errors;
    }
    // Named directly, the same limits hold.
    EXPECT_NE(ErrorsOf(tree.root + "/levels/Big.json").find("larger than 64 MB"), std::string::npos);
}

}  // namespace
}  // namespace Engine::DataTests
