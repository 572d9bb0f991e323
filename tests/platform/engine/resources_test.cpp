/*
 * Exercises resource loading against real files: the fixture's tests write into a temporary
 * content folder, ask Resources for assets by name and check both what comes back and what was
 * logged. The content root and the cache of loaded assets are shared by the whole process, so the
 * fixture saves the old root and puts it back. Setting a root also empties the cache, even for the
 * same folder, and that is how a test gets a rewritten file read again. Two tests hold the JSON
 * and mesh readers to the result of the general way of reading.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

struct Sound {
  std::string clip;
  // A default other than zero lets a test tell a field that kept its default from one that was
  // cleared.
  float volume = 1.0f;
  int channel = 0;
};
// The names listed here are the keys a JSON file may use. A key outside the list, such as "pitch",
// is reported as an unknown field.
BOOST_DESCRIBE_STRUCT(Sound, (), (clip, volume, channel))

struct Playlist {
  std::string title;
  Asset<Sound> intro;
  Asset<Template> stage;
  // A playlist can name another playlist or itself, which is what the tests of circular references
  // need.
  Asset<Playlist> next;
};
BOOST_DESCRIBE_STRUCT(Playlist, (), (title, intro, stage, next))

class ResourcesTest : public ::testing::Test {
 protected:
  // The old root is read in the initialiser, before the body replaces it. The temporary folder is
  // a member declared earlier, so it already exists when the body calls Content().
  ResourcesTest() : _previousRoot(Resources::ContentRoot()) {
    Log::SetStderrThreshold(LogSeverity::Exception);
    std::filesystem::create_directories(Content());
    Resources::SetContentRoot(Content());
  }
  // This body runs before the members are destroyed, so the shared root no longer points into the
  // temporary folder when that goes away.
  ~ResourcesTest() override { Resources::SetContentRoot(_previousRoot); }

  std::filesystem::path Content() const { return temp.Path() / "content"; }

  static void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. An existing file is replaced.
    std::ofstream(file) << text;
  }
  void Write(const std::string& name, const std::string& text) { WriteFile(Content() / name, text); }

  // Warnings count as problems as well as errors, since just the Info lines are left out. The list
  // is a fresh copy, in log order.
  std::vector<std::string> Problems() const {
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) {
      if (l.severity != LogSeverity::Info) lines.push_back(l.message);
    }
    return lines;
  }

  testing::TempDir temp;
  LogCapture log;

 private:
  std::filesystem::path _previousRoot;
};

TEST_F(ResourcesTest, NamesResolveUnderTheContentRootOnly) {
  Write("Levels/One.json", "{}");
  Write("Notes.txt", "hello");
  Write("Both.json", "{}");
  Write("Both.txt", "text");
  // The file really exists, so a failure to resolve it shows that the name was refused and not
  // that nothing was found.
  WriteFile(temp.Path() / "Outside.json", "{}");
  const std::string outsideAbsolute = (temp.Path() / "Outside.json").string();
  const std::string insideAbsolute = (Content() / "Notes.txt").string();

  struct Case {
    std::string name;
    std::optional<std::string> expected;  // relative to the content root
  };
  // A name without an extension finds either kind of file, and .json wins over .txt when both
  // exist. A name with ".." in it is refused even if it would end up inside the root, as
  // "Levels/../Notes" would, and so is an absolute path into the root.
  const Case cases[] = {
      {"Levels/One", "Levels/One.json"},
      {"Notes", "Notes.txt"},
      {"Both", "Both.json"},
      {"Notes.txt", "Notes.txt"},
      {"Levels/One.json", "Levels/One.json"},
      {"./Notes", "Notes.txt"},
      {"Levels", std::nullopt},  // a folder is not a resource
      {"Missing", std::nullopt},
      {"", std::nullopt},
      {"../Outside", std::nullopt},
      {"Levels/../../Outside", std::nullopt},
      {"Levels/../Notes", std::nullopt},
      {outsideAbsolute, std::nullopt},
      {insideAbsolute, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto resolved = Resources::Resolve(c.name);
    if (!c.expected) {
      // The message may dereference the result because gtest evaluates it just when the check
      // fails, and failing here means that there is a value.
      EXPECT_EQ(resolved, std::nullopt) << c.name << " -> " << resolved->string();
      continue;
    }
    ASSERT_TRUE(resolved.has_value()) << c.name;
    // Normalising makes "./Notes" compare equal to "Notes.txt", and the generic form uses forward
    // slashes on every platform.
    EXPECT_EQ(resolved->lexically_relative(Content()).lexically_normal().generic_string(), *c.expected)
        << c.name;
  }

  EXPECT_EQ(Resources::LoadText("../Outside"), nullptr);
  EXPECT_EQ(Resources::LoadJson(outsideAbsolute), nullptr);
  // One line for each of the two refused loads. The calls to Resolve above add none, whatever they
  // returned.
  EXPECT_EQ(Problems().size(), 2u);
}

TEST_F(ResourcesTest, LoadsAreCachedAndShared) {
  Write("Notes.txt", "hello\nworld");
  Write("Data/Config.json", R"({"speed": 3})");
  const auto text = Resources::LoadText("Notes");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "hello\nworld");
  EXPECT_EQ(text->name, "Notes");
  // The same pointer, not just equal text, shows that the second load came from the cache.
  EXPECT_EQ(Resources::LoadText("Notes").get(), text.get());

  const auto json = Resources::LoadJson("Data/Config");
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(json->at("speed"), 3);
  EXPECT_EQ(Resources::LoadJson("Data/Config").get(), json.get());
  EXPECT_TRUE(Problems().empty());

  EXPECT_EQ(Resources::LoadText("Nope"), nullptr);
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_NE(Problems()[0].find("Nope"), std::string::npos);

  // A new root is a new set of resources.
  testing::TempDir other;
  WriteFile(other.Path() / "Notes.txt", "elsewhere");
  Resources::SetContentRoot(other.Path());
  // The count drops to zero although this test still holds the text and the JSON: the cache
  // forgets them, but they stay alive for their holders.
  EXPECT_EQ(Resources::LoadedAssetCount(), 0u);
  EXPECT_EQ(Resources::LoadText("Notes")->text, "elsewhere");
  EXPECT_EQ(text->text, "hello\nworld");  // holders keep what they had
  // The other folder is destroyed before the fixture is, so the shared root is moved off it first.
  Resources::SetContentRoot(Content());
}

TEST_F(ResourcesTest, InvalidJsonNamesTheFileAndPosition) {
  struct Case {
    const char* text;
    int line;
    int column;
    const char* reason;
  };
  // Lines and columns count from 1, and a tab is one column. In the first case the brace is the
  // seventh character. Input that ends early is placed one past its last character, so the five
  // characters of "[1, 2" give column 6 and an empty file gives column 1.
  const Case cases[] = {
      {R"({"a": })", 1, 7, "unexpected '}'"},
      // A token is placed where the parser finished reading it: "b" ends in column 5.
      {"{\n  \"a\": 1\n  \"b\": 2\n}", 3, 5, "unexpected string literal"},
      {"[1, 2", 1, 6, "unexpected end of input"},
      {"", 1, 1, "unexpected end of input"},
      // The parser's reason here quotes what it last read, after a colon of its own.
      {"{\"a\": \"x\ny\"}", 1, 9, "control character U+000A"},
      {"[1, 2] x", 1, 8, "expected end of input"},
      {"{\r\n\t\"a\": [1,,2]\r\n}", 2, 10, "unexpected ','"},
  };
  for (const Case& c : cases) {
    log.Clear();
    Write("Bad/Doc.json", c.text);
    Resources::SetContentRoot(Content());  // drop the cache so every case parses afresh
    EXPECT_EQ(Resources::LoadJson("Bad/Doc"), nullptr) << c.text;
    ASSERT_EQ(Problems().size(), 1u) << c.text;
    const std::string expected = "Bad/Doc.json: not valid JSON at line " + std::to_string(c.line) +
                                 ", column " + std::to_string(c.column) + ": ";
    // Searching backwards from position 0 can match just at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(Problems()[0].rfind(expected, 0), 0u) << c.text << "\n" << Problems()[0];
    // The reason is the parser's, without its own copy of the position.
    const std::string reason = Problems()[0].substr(std::min(expected.size(), Problems()[0].size()));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find("column"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("json.exception"), std::string::npos) << reason;
  }
}

// The same tree, node for node, down to the kind of each number.
::testing::AssertionResult SameTree(const Json& a, const Json& b) {
  // Json equality compares numbers across kinds, so 1 and 1.0 would pass as equal. Comparing the
  // kinds first tells them apart, and it also lets the code below treat b as the same kind as a.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << a.dump() << " is not the kind of " << b.dump();
  if (a.is_object()) {
    // With equal sizes and unique keys, finding each key of a in b is enough to prove that the key
    // sets are the same. The order of the keys plays no part.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key()))
        return ::testing::AssertionFailure() << "no " << it.key() << " in " << b.dump();
      // The first mismatch is returned as it is, so the message shows the innermost values that
      // differ.
      if (auto same = SameTree(it.value(), b.at(it.key())); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (auto same = SameTree(a[i], b[i]); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  // Negative zero equals zero, so the final comparison would not notice a lost sign.
  if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
    return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
  return a == b ? ::testing::AssertionSuccess()
                : ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
}

TEST(ParseJsonTest, GivesTheTreeOfTheGeneralParser) {
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  // The numbers sit on the borders between kinds: 18446744073709551615 is the largest unsigned
  // 64-bit value, and the one after it no longer fits and becomes a float. The repeated key
  // "twice" has to be settled as the general parser settles it, with the later value.
  const char* const texts[] = {
      R"({"u": 1, "i": -2, "zero": 0, "minusZero": -0, "f": 0.5, "e": 1E3, "small": -2.5e-3, "nf": -0.0})",
      R"([18446744073709551615, -9223372036854775808, 18446744073709551616, 0.1, 123456789.123456789])",
      R"( {"a": [true, false, null, [], {}, [[1], {"b": ""}]]} )",
      "{\"esc\": \"q\\\"b\\\\s\\/n\\nr\\rt\\tb\\bf\\f\"}\r\n",
      R"({"twice": 1, "twice": [2], "other": "x"})",
      R"({"uni": "\u00e9\ud83d\ude00"})",
      "{\"raw\": \"caf\xc3\xa9\"}",
      "3",
      "\"text\"",
      deep.c_str(),
  };
  for (const char* text : texts) {
    const auto read = ParseJson(text, "Doc.json");
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_TRUE(SameTree(*read, Json::parse(text))) << text;
  }
}

TEST_F(ResourcesTest, MeshFilesReadAsTheirGeneralForm) {
  // Many of these numbers need rounding to fit a float. For example, 16777217 is 2^24 + 1, the
  // first whole number a float cannot hold, so a reader that converts in a different way would
  // show up here.
  const char* const texts[] = {
      R"({"positions": [[0, 0.5, -1], [1e-3, 2, 3], [16777217, -0, 0.1]], "indices": [0, 1, 2]})",
      R"({"uvs": [[0.333333333333333, -0.0], [12345678.9012345, 0.1234567890123456789],
          [-7.000000000000001, 3.4028235e38]]})",
      R"({"subMeshes": [{"indexCount": 3, "indexStart": 0}, {}], "indices": [2, 1, 0],
          "uvs": [[0, 1], [0.25, 0.75], [1, 0]], "normals": [[0, 1, 0], [0, 1, 0], [0, 0, 1]],
          "colors": ["#FF8000", [0, 0.5, 1], [1, 1, 1, 0.25]],
          "positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]]})",
      R"({})",
      R"({"positions": [], "indices": []})",
      // Not the plain form: read the general way, problems and all.
      R"({"positions": [[0, 0]], "indices": [0]})",
      R"({"indices": [-1, 1.5], "tangents": []})",
      R"({"positions": [[0, 0, 0]], "positions": [[1, 1, 1]]})",
      R"({"positions": [[0, 0, "x"]], "colors": ["red"]})",
  };
  int file = 0;
  for (const char* text : texts) {
    // A new name for each text means that the cache cannot hand back the mesh of an earlier case.
    const std::string name = "Meshes/M" + std::to_string(file++);
    Write(name + ".json", text);
    log.Clear();
    const auto read = Resources::Load<Mesh>(name);
    // The lines are copied now because the log is cleared before the second reading.
    const auto readProblems = Problems();
    // The general way, as a data asset with no reader of its own is read.
    Mesh general;
    // This hides the counter of the same name for the rest of the loop body. The counter has
    // already moved on by then.
    const std::string file = name + ".json";
    FieldContext ctx;
    ctx.file = file;
    std::string problem;
    log.Clear();
    // Json::parse throws on malformed text, so the texts above must be valid JSON even where their
    // content is wrong for a mesh.
    const bool ok = FieldCodec<Mesh>::Read(Json::parse(text), general, ctx, problem);
    if (!ok) ReportFieldProblem(ctx, problem);
    ASSERT_EQ(read != nullptr, ok) << text;
    EXPECT_EQ(readProblems, Problems()) << text;
    // When both ways refuse the file there are no fields to compare, and the matching log lines
    // are the whole result.
    if (!read) continue;
    // The comparison has no tolerance, so both ways must round each number to the same float.
    EXPECT_EQ(read->positions, general.positions) << text;
    EXPECT_EQ(read->normals, general.normals) << text;
    EXPECT_EQ(read->uvs, general.uvs) << text;
    EXPECT_EQ(read->colors, general.colors) << text;
    EXPECT_EQ(read->indices, general.indices) << text;
    EXPECT_EQ(read->subMeshes, general.subMeshes) << text;
  }
}

TEST_F(ResourcesTest, UnloadDropsOnlyAssetsNobodyHolds) {
  Write("Notes.txt", "a");
  Write("Other.txt", "b");
  auto held = Resources::LoadText("Notes");
  // The result is dropped at once, which leaves the cache as its sole holder.
  Resources::LoadText("Other");
  EXPECT_EQ(Resources::LoadedAssetCount(), 2u);
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
  EXPECT_EQ(Resources::LoadedAssetCount(), 1u);
  // The same pointer shows that the held text stayed in the cache and was not read again.
  EXPECT_EQ(Resources::LoadText("Notes").get(), held.get());
  held.reset();
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
  EXPECT_EQ(Resources::LoadedAssetCount(), 0u);
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u);
}

TEST_F(ResourcesTest, UnloadFollowsAssetsHeldByOtherAssets) {
  Write("Sounds/Intro.json", R"({"clip": "intro"})");
  Write("Stages/First.json", R"({"name": "First"})");
  Write("Lists/Main.json", R"({"title": "Main", "intro": "@Sounds/Intro", "stage": "@Stages/First"})");
  auto list = Resources::Load<Playlist>("Lists/Main");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->intro);
  ASSERT_TRUE(list->stage);
  EXPECT_EQ(list->intro->clip, "intro");
  EXPECT_EQ(list->stage->Root().at("name"), "First");
  // A reference in a field and a load by name share one object, so there are not two copies of the
  // sound.
  EXPECT_EQ(list->intro.get(), Resources::Load<Sound>("Sounds/Intro").get());
  EXPECT_EQ(list->stage.get(), Resources::LoadTemplate("Stages/First").get());

  // Whatever goes first, what the list holds stays.
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::Load<Playlist>("Lists/Main").get(), list.get());
  EXPECT_EQ(Resources::Load<Sound>("Sounds/Intro").get(), list->intro.get());
  EXPECT_EQ(Resources::LoadTemplate("Stages/First").get(), list->stage.get());
  const std::size_t loaded = Resources::LoadedAssetCount();
  // The three are the list, the sound and the stage template, the last two loaded through the
  // list's fields.
  EXPECT_EQ(loaded, 3u);

  // Someone else keeping the sound keeps just the sound.
  Asset<Sound> keep = list->intro;
  list.reset();
  // The list goes, and so does the stage that just the list was holding, within the same call. The
  // sound survives because of keep.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
  EXPECT_EQ(Resources::LoadedAssetCount(), 1u);
  EXPECT_EQ(Resources::Load<Sound>("Sounds/Intro").get(), keep.get());
  keep = {};
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
  EXPECT_EQ(Resources::LoadedAssetCount(), 0u);
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

// One bad field is one line naming the file and the field; the asset still loads with the rest.
TEST_F(ResourcesTest, DataAssetWithABadFieldLoadsTheOthers) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"clip": "ding", "volume": "loud", "channel": 2})",
       "Sounds/Case.json: field 'volume': expected a finite number"},
      {R"({"clip": "ding", "pitch": 2, "channel": 2})", "Sounds/Case.json: field 'pitch': unknown field"},
      {R"({"clip": "ding", "channel": 2.5e10, "volume": 1})",
       "Sounds/Case.json: field 'channel': expected an integer"},
  };
  for (const Case& c : cases) {
    log.Clear();
    Write("Sounds/Case.json", c.text);
    // The cases reuse one file name, so the cached sound must be dropped before the new text can
    // be read.
    Resources::SetContentRoot(Content());
    const auto sound = Resources::Load<Sound>("Sounds/Case");
    ASSERT_NE(sound, nullptr) << c.text;
    EXPECT_EQ(sound->clip, "ding");
    // The value is 1 in all three cases for different reasons: "loud" is refused and the default
    // stays, the second file does not name the field, and the third sets it to 1 after its bad
    // channel.
    EXPECT_EQ(sound->volume, 1.0f);
    ASSERT_EQ(Problems().size(), 1u) << c.text;
    EXPECT_EQ(Problems()[0].rfind(c.expected, 0), 0u) << Problems()[0];
  }

  log.Clear();
  // A missing asset costs the list one field. The single line comes from the file that holds the
  // reference and names both the field and the asset.
  Write("Lists/Dangling.json", R"({"title": "T", "intro": "@Sounds/Nope"})");
  const auto list = Resources::Load<Playlist>("Lists/Dangling");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->title, "T");
  EXPECT_FALSE(list->intro);
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_EQ(Problems()[0].rfind("Lists/Dangling.json: field 'intro': asset @Sounds/Nope not found", 0), 0u)
      << Problems()[0];

  log.Clear();
  Write("Sounds/List.json", "[1, 2]");
  // A file whose top level is not an object has no fields to save, so the whole load fails.
  EXPECT_EQ(Resources::Load<Sound>("Sounds/List"), nullptr);
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_EQ(Problems()[0], "Sounds/List.json: expected an object, found a list");
}

TEST_F(ResourcesTest, DataAssetsReferringBackToThemselvesStop) {
  Write("Lists/Self.json", R"({"title": "Self", "next": "@Lists/Self"})");
  Write("Lists/A.json", R"({"title": "A", "next": "@Lists/B"})");
  Write("Lists/B.json", R"({"title": "B", "next": "@Lists/A"})");

  auto self = Resources::Load<Playlist>("Lists/Self");
  ASSERT_NE(self, nullptr);
  // The link that would close the circle is left empty, and the rest of the asset loads.
  EXPECT_FALSE(self->next);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Lists/Self.json: refers back to itself"));

  auto a = Resources::Load<Playlist>("Lists/A");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->next);
  EXPECT_EQ(a->next->title, "B");
  // Loading A loads B, and B asks for A while A is still being loaded. The chain stops there, so B
  // has a title but no next.
  EXPECT_FALSE(a->next->next);
  EXPECT_EQ(Resources::Load<Playlist>("Lists/B").get(), a->next.get());

  // A load that failed leaves nothing marked as loading: fixed, the file loads cleanly.
  Write("Lists/Later.json", "[1]");
  EXPECT_EQ(Resources::Load<Playlist>("Lists/Later"), nullptr);
  Write("Lists/Later.json", R"({"title": "Later"})");
  // Emptying the cache makes the next load start from the rewritten file.
  Resources::SetContentRoot(Content());
  log.Clear();
  const auto later = Resources::Load<Playlist>("Lists/Later");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->title, "Later");
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

}  // namespace
}  // namespace vowline::engine
