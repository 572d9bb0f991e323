/*
 * Builds object trees from JSON templates and checks the result. Text becomes a Template through
 * Parse or LoadTemplate, World().Instantiate makes a copy from it, and the tests look at the
 * copy's fields, references and hooks and at the logged lines. The rule tested most is that a bad
 * value costs one line and as little as possible of the tree. The component registry, the content
 * root and the Awake counter are shared by the process, so the fixture registers its types for
 * each test, restores the root, and tests compare the counter with a value taken beforehand.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/reflection.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

enum class Lane { Left, Middle, Right };
// The described names are the strings a template may use for the enum, such as "Right".
BOOST_DESCRIBE_ENUM(Lane, Left, Middle, Right)

struct Stats {
  // The defaults differ from zero, so a member that the JSON leaves out can be told from one that
  // was cleared.
  int hp = 1;
  float speed = 2.0f;
  std::string tag;
};
BOOST_DESCRIBE_STRUCT(Stats, (), (hp, speed, tag))

struct Palette {
  std::string title;
  Color tint;
  std::vector<int> weights;
};
// This is a data asset with a file of its own, which a component reaches through an "@path" field.
BOOST_DESCRIBE_STRUCT(Palette, (), (title, tint, weights))

class Marker : public Component {
 public:
  int id = 0;
  // Just the members listed here can be filled from a template, under these names.
  BOOST_DESCRIBE_CLASS(Marker, (Component), (id), (), ())
};

// Every field kind a template can fill, plus a record of what the hooks saw.
class Probe : public Component {
 public:
  int count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string label;
  Lane lane = Lane::Left;
  glm::vec3 offset{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Color tint;
  Color fade;
  std::vector<int> weights;
  std::vector<std::string> names;
  Stats stats;
  std::vector<Stats> waves;
  // The Ref fields take a "#path" to an object in the same copy, while the Asset fields further
  // down take an "@path" to a resource.
  Ref<Object> target;
  Ref<Object> rootTarget;
  Ref<Marker> marker;
  std::vector<Ref<Object>> spots;
  Asset<Template> prefab;
  Asset<Palette> palette;
  BOOST_DESCRIBE_CLASS(Probe, (Component),
                       (count, speed, flag, label, lane, offset, turn, tint, fade, weights, names, stats,
                        waves, target, rootTarget, marker, spots, prefab, palette),
                       (), ())

  int awakeCalls = 0;
  int enableCalls = 0;
  // The counter is never set back, and tests that run earlier move it on. A test has to read it
  // first and compare differences.
  static inline int awakeSequence = 0;
  int awakeIndex = -1;  // across all probes, to compare the order hooks ran in
  // A value of -1 means that Awake has not run, which no template in these tests sets as a count.
  int countSeenInAwake = -1;
  bool targetSeenInAwake = false;

 protected:
  // The values are copied at the moment of the call. If a field were filled later, the copy would
  // still show the default although the field itself looks right by the end of the test.
  void Awake() override {
    ++awakeCalls;
    awakeIndex = awakeSequence++;
    countSeenInAwake = count;
    targetSeenInAwake = static_cast<bool>(target);
  }
  void OnEnable() override { ++enableCalls; }
};

class TemplateTest : public testing::WorldTest {
 protected:
  // The types are registered again for each test because one test clears the registry, which
  // outlives the fixture.
  TemplateTest() : _previousRoot(Resources::ContentRoot()) {
    ReflectionRegistry::RegisterComponent<Probe>("Probe");
    ReflectionRegistry::RegisterComponent<Marker>("Marker");
    Resources::SetContentRoot(content.Path());
  }
  ~TemplateTest() override { Resources::SetContentRoot(_previousRoot); }

  void Write(const std::string& name, const std::string& text) {
    const auto file = content.Path() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // Instantiates template text named "Test" (so its lines read "Test.json: ...").
  Object* Make(const std::string& text, Object* parent = nullptr) {
    // Parse gives null for text that is not valid JSON. The template is let go when this function
    // returns, so the objects it built must manage without it.
    auto parsed = Template::Parse(text, "Test");
    if (!parsed) return nullptr;
    return World().Instantiate(*parsed, parent);
  }

  // Anything above Info counts, so a test that expects an empty list also rules out warnings.
  std::vector<std::string> Problems() const {
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) {
      if (l.severity != LogSeverity::Info) lines.push_back(l.message);
    }
    return lines;
  }

  // An empty path means the root itself. With a path the root must not be null, while a path that
  // leads nowhere gives null. On an object with two probes this finds the first.
  static Probe* ProbeAt(Object* root, std::string_view path = {}) {
    Object* o = path.empty() ? root : root->Find(path);
    return o ? o->GetComponent<Probe>() : nullptr;
  }

  testing::TempDir content;

 private:
  std::filesystem::path _previousRoot;
};

TEST_F(TemplateTest, FillsEveryFieldKindByName) {
  Object* root = Make(R"({
    "name": "Root", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "Probe", "fields": {
      "count": 7, "speed": 2.5, "flag": true, "label": "hello", "lane": "Right",
      "offset": [0.5, -1, 4], "turn": [90, 0, 0], "tint": "#FF8000", "fade": [0.25, 0.5, 1],
      "weights": [3, 1, 2], "names": ["a", "b"],
      "stats": {"hp": 9, "tag": "boss"},
      "waves": [{"hp": 2}, {"speed": 4}]
    }}]
  })");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(Problems().empty()) << Problems().front();
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
  // A yaw of 90 degrees turns forward (+z) to +x.
  const glm::vec3 forward = root->GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
  // The angle goes through trigonometry, so the result is compared with a small tolerance.
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

  Probe* p = ProbeAt(root);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 7);
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->lane, Lane::Right);
  EXPECT_EQ(p->offset, glm::vec3(0.5f, -1, 4));
  const glm::vec3 up = p->turn * glm::vec3(0, 1, 0);  // a pitch of 90 degrees tips up (+y) to +z
  EXPECT_NEAR(up.z, 1.0f, 1e-5f);
  EXPECT_NEAR(up.y, 0.0f, 1e-5f);
  // The hex pair 80 is 128, hence 128/255 for green. Six digits give no alpha, which then becomes
  // 1, as it does for a list of three numbers.
  EXPECT_EQ(p->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(p->fade, (Color{0.25f, 0.5f, 1.0f, 1.0f}));
  EXPECT_EQ(p->weights, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->stats.hp, 9);
  EXPECT_EQ(p->stats.speed, 2.0f);  // not named, keeps its default
  EXPECT_EQ(p->stats.tag, "boss");
  // List elements start from the defaults of Stats and not from the element before, so the second
  // wave has hp 1 and not 2.
  ASSERT_EQ(p->waves.size(), 2u);
  EXPECT_EQ(p->waves[0].hp, 2);
  EXPECT_EQ(p->waves[1].hp, 1);
  EXPECT_EQ(p->waves[1].speed, 4.0f);
}

TEST_F(TemplateTest, ColourForms) {
  struct Case {
    const char* json;
    Color expected;
  };
  // Hex digits may be in either case. A fourth pair is the alpha, so "80" at the end gives
  // 128/255.
  const Case cases[] = {
      {R"("#000000")", {0, 0, 0, 1}},
      {R"("#ffFFff80")", {1, 1, 1, 128 / 255.0f}},
      {"[0.1, 0.2, 0.3]", {0.1f, 0.2f, 0.3f, 1}},
      {"[0.1, 0.2, 0.3, 0.4]", {0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    Object* root =
        Make(std::string(R"({"components": [{"type": "Probe", "fields": {"tint": )") + c.json + "}}]}");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ProbeAt(root)->tint, c.expected) << c.json;
  }
  EXPECT_TRUE(Problems().empty());
}

// A path starts at the object that owns the component: "#" is that object, ".." is its parent, and
// "#/" starts at the root of the template. The root's probe names objects that come later in the
// text, so references can be resolved just after the whole tree exists.
constexpr const char* kReferences = R"({
  "name": "Root",
  "components": [{"type": "Probe", "fields": {
    "target": "#Arm/Hand", "marker": "#Arm/Hand", "spots": ["#Arm", "#", null, "#Arm/Elbow"]}}],
  "children": [
    {"name": "Arm", "children": [
      {"name": "Hand", "components": [{"type": "Marker", "fields": {"id": 4}}]},
      {"name": "Elbow", "components": [{"type": "Probe", "fields": {
        "target": "#../Hand", "rootTarget": "#/Arm", "marker": "#/Arm/Hand"}}]}
    ]}
  ]
})";

TEST_F(TemplateTest, ReferencesPointIntoTheirOwnCopy) {
  // Two copies of the same text have the same names throughout, so a lookup that went beyond its
  // own copy could find the wrong object.
  Object* first = Make(kReferences);
  Object* second = Make(kReferences);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(Problems().empty()) << Problems().front();

  for (Object* root : {first, second}) {
    Object* hand = root->Find("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    Probe* top = ProbeAt(root);
    Probe* elbow = ProbeAt(root, "Arm/Elbow");
    EXPECT_EQ(top->target.Get(), hand);
    // The path leads to an object, and the type of the field picks the component on it.
    EXPECT_EQ(top->marker.Get(), hand->GetComponent<Marker>());
    EXPECT_EQ(top->marker->id, 4);
    EXPECT_EQ(elbow->target.Get(), hand);
    EXPECT_EQ(elbow->rootTarget.Get(), root->Find("Arm"));
    EXPECT_EQ(elbow->marker.Get(), hand->GetComponent<Marker>());
    // The null in the list keeps its place as an empty reference, so the entries after it do not
    // move.
    ASSERT_EQ(top->spots.size(), 4u);
    EXPECT_EQ(top->spots[0].Get(), root->Find("Arm"));
    EXPECT_EQ(top->spots[1].Get(), root);
    EXPECT_FALSE(top->spots[2]);
    EXPECT_EQ(top->spots[3].Get(), &elbow->GetObject());
  }
  EXPECT_NE(ProbeAt(first)->target.Get(), ProbeAt(second)->target.Get());

  // Root-relative means the copy's root, also when the copy sits under another object.
  Object& holder = World().CreateObject("Holder");
  // If "#/" started at the top of the world, "#/Arm" would be looked for under Holder, where there
  // is just the copy's root.
  Object* nested = Make(kReferences, &holder);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(ProbeAt(nested, "Arm/Elbow")->rootTarget.Get(), nested->Find("Arm"));

  World().DestroyImmediate(*first->Find("Arm/Hand"));
  // A reference to a destroyed object reads as empty. The second copy has a hand of its own and is
  // not affected.
  EXPECT_FALSE(ProbeAt(first)->target);
  EXPECT_TRUE(ProbeAt(second)->target);
}

// Each bad value is one line naming the file, the object path and the field, and nothing else is lost.
TEST_F(TemplateTest, FieldProblemsAreOneLineEachAndTheRestLoads) {
  struct Case {
    const char* field;
    const char* value;
    const char* expected;  // the field path and a part of the reason
  };
  // The cases pair a wrong kind of value with one of the right kind that does not fit: 99999999999
  // is too large for a 32-bit int, and 1e39 is a valid double but above the largest float, about
  // 3.4e38. Positions in lists count from 0, so the bad entry in [1, "x", 3] is weights[1].
  const Case cases[] = {
      {"nope", "1", "Probe.nope: unknown field"},
      {"count", R"("many")", "Probe.count: expected an integer"},
      {"count", "2.5", "Probe.count: expected an integer"},
      {"count", "99999999999", "Probe.count: integer out of range"},
      {"speed", "1e39", "Probe.speed: number out of range"},
      {"flag", R"("yes")", "Probe.flag: expected true or false"},
      {"lane", R"("Diagonal")", "Probe.lane: unknown name \"Diagonal\""},
      {"offset", "[1, 2]", "Probe.offset: expected a list of 3 numbers"},
      {"offset", "[1, 2, 1e39]", "Probe.offset: item 2 is not a finite number"},
      {"turn", "[0, 0, 0, 0]", "Probe.turn: a rotation of length zero"},
      {"tint", R"("#GG0000")", "Probe.tint: bad colour"},
      {"tint", R"("red")", "Probe.tint: bad colour"},
      {"weights", "5", "Probe.weights: expected a list"},
      {"weights", R"([1, "x", 3])", "Probe.weights[1]: expected an integer"},
      {"stats", R"({"hp": "x", "speed": 3})", "Probe.stats.hp: expected an integer"},
      {"stats", R"({"armour": 3, "speed": 3})", "Probe.stats.armour: unknown field"},
      {"waves", R"([{"hp": 1}, {"hp": true}])", "Probe.waves[1].hp: expected an integer"},
      {"target", R"("#Missing")", "Probe.target: reference #Missing points at no object"},
      {"target", R"("Sibling")", "Probe.target: expected a \"#path\" reference"},
      {"target", "3", "Probe.target: expected a \"#path\" reference"},
      {"marker", R"("#/Sibling")", "Probe.marker: reference #/Sibling has no component"},
      {"spots", R"(["#../Sibling", "#Nope"])", "Probe.spots[1]: reference #Nope points at no object"},
      {"prefab", R"("@Missing")", "Probe.prefab: asset @Missing"},
      {"prefab", R"("@../Outside")", "Probe.prefab: asset @../Outside"},
      {"prefab", R"("Props/Tree")", "Probe.prefab: expected an \"@path\" asset reference"},
  };
  for (const Case& c : cases) {
    log.Clear();
    // The bad field stands between two good ones, and a second component and a sibling follow.
    // Finding them intact shows that loading went on after the problem at each level. The sibling
    // is also the target for the reference cases, which start from Holder.
    const std::string text = std::string(R"({"name": "Root", "children": [
      {"name": "Holder", "components": [
        {"type": "Probe", "fields": {"label": "before", )") +
                             "\"" + c.field + "\": " + c.value +
                             R"(, "names": ["after"]}},
        {"type": "Marker", "fields": {"id": 2}}]},
      {"name": "Sibling"}]})";
    Object* root = Make(text);
    ASSERT_NE(root, nullptr) << c.field;
    const auto problems = Problems();
    // The message shows the first and last lines when the count is wrong, and the test for an
    // empty list keeps it from reading either when there are none.
    ASSERT_EQ(problems.size(), 1u) << c.field << " = " << c.value << "\n"
                                   << (problems.empty() ? "" : problems[0] + "\n" + problems.back());
    // The prefix must match at the very start of the line. The field and the reason are then
    // looked for anywhere in it.
    EXPECT_EQ(problems[0].rfind("Test.json: Root/Holder: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];

    Object* holder = root->Find("Holder");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(holder->GetComponent<Marker>()->id, 2);
    Probe* p = holder->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "before") << c.field;
    EXPECT_EQ(p->names, std::vector<std::string>{"after"}) << c.field;
    // A bad field does not keep the component from waking, and it still wakes once.
    EXPECT_EQ(p->awakeCalls, 1);
  }
}

TEST_F(TemplateTest, BadValuesKeepTheFieldsOldValueAndGoodMembersStillApply) {
  // The first probe mixes good and bad members within one value, while the second has nothing but
  // bad values. A problem inside a record or a list costs that member alone, and a problem with a
  // whole value leaves the field as it was.
  Object* root = Make(R"({"components": [{"type": "Probe", "fields": {
    "lane": "Right", "offset": [1, 2, 3],
    "stats": {"hp": "x", "speed": 6}, "weights": [1, "x", 3]
  }}, {"type": "Probe", "fields": {"lane": "Up", "offset": "up", "tint": [2]}}]})");
  ASSERT_NE(root, nullptr);
  // Two come from the first probe, for stats.hp and weights[1], and three from the second, for
  // lane, offset and tint.
  EXPECT_EQ(Problems().size(), 5u);
  const Probe* good = ProbeAt(root);
  EXPECT_EQ(good->stats.hp, 1);
  EXPECT_EQ(good->stats.speed, 6.0f);
  EXPECT_EQ(good->weights, (std::vector<int>{1, 0, 3}));  // the bad slot keeps its place
  // GetComponent would give the first probe again, so the second one is taken by its position in
  // the list.
  const auto* bad = dynamic_cast<const Probe*>(root->Components()[1].get());
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->lane, Lane::Left);
  EXPECT_EQ(bad->offset, glm::vec3(0.0f));
  // White is the default of Color, so the list with one number changed nothing.
  EXPECT_EQ(bad->tint, Color::White());
}

TEST_F(TemplateTest, NodeProblemsAreOneLineEachAndTheRestLoads) {
  struct Case {
    const char* node;  // extra keys of the child node
    const char* expected;
  };
  // The node in each case also has a valid Marker, which shows whether the problem took more with
  // it than it should. A bad component costs that component, and a bad key costs that key.
  const Case cases[] = {
      {R"("components": [{"type": "Nope"}, {"type": "Marker"}])",
       "Test.json: Root/Child: unknown component type 'Nope'"},
      {R"("components": [{"fields": {}}, {"type": "Marker"}])",
       "Test.json: Root/Child: a component needs a \"type\""},
      {R"("components": [{"type": "Marker", "enabled": "no"}])", "Test.json: Root/Child: Marker: enabled"},
      {R"("components": [{"type": "Marker", "fields": [1]}])", "Test.json: Root/Child: Marker: fields"},
      {R"("components": [{"type": "Marker", "colour": 1}])",
       "Test.json: Root/Child: Marker: unexpected key 'colour'"},
      {R"("components": [{"type": "Marker"}], "layer": 40)",
       "Test.json: Root/Child: layer: layer must be 0 to 31"},
      {R"("components": [{"type": "Marker"}], "position": "here")", "Test.json: Root/Child: position:"},
      {R"("components": [{"type": "Marker"}], "colour": 1)", "Test.json: Root/Child: colour: unknown key"},
      {R"("components": [{"type": "Marker"}], "children": [5])",
       "Test.json: Root/Child: an object node must be"},
      {R"("components": [{"type": "Marker"}], "template": "@Missing")",
       "Test.json: Root/Child: template @Missing"},
  };
  for (const Case& c : cases) {
    log.Clear();
    const std::string text =
        std::string(R"({"name": "Root", "children": [{"name": "Child", )") + c.node +
        R"(}, {"name": "After", "components": [{"type": "Marker", "fields": {"id": 8}}]}]})";
    Object* root = Make(text);
    ASSERT_NE(root, nullptr) << c.node;
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u) << c.node << "\n"
                                   << (problems.empty() ? "" : problems[0] + "\n" + problems.back());
    EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
    // The sibling comes after the bad node in the text, so finding it shows that the loader
    // carried on.
    ASSERT_NE(root->Find("After"), nullptr) << c.node;
    EXPECT_EQ(root->Find("After")->GetComponent<Marker>()->id, 8);
    // A node whose include cannot be loaded may be missing altogether, so the check is made just
    // when there is a child.
    if (Object* child = root->Find("Child")) {
      EXPECT_NE(child->GetComponent<Marker>(), nullptr) << c.node;
    }
  }
}

TEST_F(TemplateTest, InvalidJsonIsOneLineWithPositionAndNoTemplate) {
  // The third line has two spaces, the seven characters of the quoted key, a colon and a space
  // before the comma, which puts the comma in column 12.
  Write("Broken.json", "{\n  \"name\": \"A\",\n  \"layer\": ,\n}\n");
  EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_EQ(Problems()[0].rfind("Broken.json: not valid JSON at line 3, column 12", 0), 0u) << Problems()[0];

  log.Clear();
  // The name given to Parse appears in the log as a file name, with .json added, although no such
  // file exists. The text has five characters, and the end of input is column 6.
  EXPECT_EQ(Template::Parse("[1, 2", "Inline"), nullptr);
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_EQ(Problems()[0].rfind("Inline.json: not valid JSON at line 1, column 6", 0), 0u) << Problems()[0];

  // An include of a broken template loses that node only.
  log.Clear();
  Object* root = Make(R"({"name": "Root", "children": [{"template": "@Broken"}, {"name": "After"}]})");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->Find("After"), nullptr);
  // The one child is After. The node with the broken include is left out and not kept as an empty
  // object.
  EXPECT_EQ(root->GetTransform().ChildCount(), 1u);
  // The log was cleared after the first attempt, so this line is a new one: a template that failed
  // to load is reported again when something includes it.
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Broken.json: not valid JSON at line 3, column 12"));
}

TEST_F(TemplateTest, HooksRunOnceAfterEveryFieldIsSet) {
  // The four children with probes cover the ways a hook can be held back: nothing in the way, a
  // disabled component, an inactive object, and an active object under an inactive parent. The
  // target of Early stands last, so it has to be built before the Awake of Early.
  Object* root = Make(R"({"name": "Root", "children": [
    {"name": "Early", "components": [{"type": "Probe", "fields": {"target": "#../Late", "count": 3}}]},
    {"name": "Quiet", "components": [{"type": "Probe", "enabled": false, "fields": {"count": 4}}]},
    {"name": "Asleep", "active": false, "components": [{"type": "Probe", "fields": {"count": 5}}],
     "children": [{"name": "Inner", "components": [{"type": "Probe", "fields": {"count": 6}}]}]},
    {"name": "Late"}
  ]})");
  ASSERT_NE(root, nullptr);
  // The steps give the hooks a chance to run a second time, which the counts below would show.
  Step(3);
  Probe* early = ProbeAt(root, "Early");
  EXPECT_EQ(early->awakeCalls, 1);
  EXPECT_EQ(early->enableCalls, 1);
  EXPECT_EQ(early->countSeenInAwake, 3);
  EXPECT_TRUE(early->targetSeenInAwake);

  Probe* quiet = ProbeAt(root, "Quiet");
  // A disabled component still gets Awake, and OnEnable waits until it is enabled.
  EXPECT_EQ(quiet->awakeCalls, 1);
  EXPECT_EQ(quiet->enableCalls, 0);
  EXPECT_EQ(quiet->countSeenInAwake, 4);
  quiet->SetEnabled(true);
  // Enabling runs the hook within the call, without a step, and Awake is not repeated.
  EXPECT_EQ(quiet->enableCalls, 1);
  EXPECT_EQ(quiet->awakeCalls, 1);

  Object* asleep = root->Find("Asleep");
  EXPECT_FALSE(asleep->ActiveSelf());
  // Inner is active itself, but its parent is not, and that holds back both hooks for it as well.
  for (Probe* p : {ProbeAt(asleep), ProbeAt(asleep, "Inner")}) {
    EXPECT_EQ(p->awakeCalls, 0);
    EXPECT_EQ(p->enableCalls, 0);
  }
  // Activating the parent wakes the whole subtree at once. The counts seen in Awake are 5 and 6,
  // so the fields were filled while the objects were still asleep.
  asleep->SetActive(true);
  EXPECT_EQ(ProbeAt(asleep)->awakeCalls, 1);
  EXPECT_EQ(ProbeAt(asleep)->enableCalls, 1);
  EXPECT_EQ(ProbeAt(asleep)->countSeenInAwake, 5);
  EXPECT_EQ(ProbeAt(asleep, "Inner")->awakeCalls, 1);
  EXPECT_EQ(ProbeAt(asleep, "Inner")->countSeenInAwake, 6);
  EXPECT_TRUE(Problems().empty());
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
  // The reference "#/Leaf" is written from the point of view of this file. It must lead to the
  // tree's own leaf even when the tree is a child in a larger template.
  Write("Props/Tree.json", R"({"name": "Tree", "position": [9, 9, 9], "layer": 2,
    "components": [{"type": "Probe", "fields": {"target": "#/Leaf", "count": 11}}],
    "children": [{"name": "Leaf", "components": [{"type": "Marker", "fields": {"id": 1}}]}]})");
  // Oak replaces the name and position and adds a component and a child, Ash replaces the name,
  // layer and rotation, and the third node takes the tree as it is, including its name.
  Object* root = Make(R"({"name": "Park", "children": [
    {"template": "@Props/Tree", "name": "Oak", "position": [1, 0, 0],
     "components": [{"type": "Marker", "fields": {"id": 7}}],
     "children": [{"name": "Nest"}]},
    {"template": "@Props/Tree", "name": "Ash", "layer": 3, "rotation": [0, 0, 90]},
    {"template": "@Props/Tree"},
    {"name": "Bench", "components": [{"type": "Probe", "fields": {"target": "#/Oak/Leaf"}}]}
  ]})");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(Problems().empty()) << Problems().front();
  Object* oak = root->Find("Oak");
  Object* ash = root->Find("Ash");
  Object* tree = root->Find("Tree");
  ASSERT_TRUE(oak && ash && tree);
  EXPECT_EQ(oak->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
  // A key that the including node leaves out keeps the value from the included file.
  EXPECT_EQ(oak->Layer(), 2);
  EXPECT_EQ(ash->GetTransform().LocalPosition(), glm::vec3(9, 9, 9));
  EXPECT_EQ(ash->Layer(), 3);
  EXPECT_EQ(tree->GetTransform().LocalPosition(), glm::vec3(9, 9, 9));
  // The node's own components and children come on top of the included ones.
  EXPECT_NE(oak->Find("Nest"), nullptr);
  EXPECT_NE(oak->Find("Leaf"), nullptr);
  // The probe comes from the included file and the marker from the node itself, so the node's list
  // adds to the included one and does not replace it.
  ASSERT_EQ(oak->Components().size(), 2u);
  EXPECT_EQ(ProbeAt(oak)->count, 11);

  // The three trees share a world and a parent, and each probe has to point at the leaf below its
  // own tree.
  for (Object* copy : {oak, ash, tree}) EXPECT_EQ(ProbeAt(copy)->target.Get(), copy->Find("Leaf"));
  // Seen from the outer template, a path can lead into an included tree, and it uses the name the
  // node gave it: Oak, not Tree.
  EXPECT_EQ(ProbeAt(root, "Bench")->target.Get(), oak->Find("Leaf"));
}

TEST_F(TemplateTest, NestedActiveOverrideRunsHooksOnlyAfterFields) {
  // The template is inactive by itself, so an override to active could wake the probe too early if
  // it were applied before the fields are filled.
  Write("Sleeper.json", R"({"name": "Sleeper", "active": false,
    "components": [{"type": "Probe", "fields": {"count": 2, "target": "#Child"}}],
    "children": [{"name": "Child"}]})");
  Object* root = Make(R"({"name": "Root", "children": [
    {"template": "@Sleeper", "name": "Awake", "active": true},
    {"template": "@Sleeper", "name": "StillAsleep"},
    {"template": "@Props/None", "name": "Skipped"}
  ]})");
  ASSERT_NE(root, nullptr);
  Probe* woken = ProbeAt(root, "Awake");
  ASSERT_NE(woken, nullptr);
  EXPECT_TRUE(woken->GetObject().ActiveSelf());
  EXPECT_EQ(woken->awakeCalls, 1);
  EXPECT_EQ(woken->enableCalls, 1);
  // Waking before the fields were filled would have recorded 0 here, and the target would have
  // been empty.
  EXPECT_EQ(woken->countSeenInAwake, 2);
  EXPECT_TRUE(woken->targetSeenInAwake);

  Probe* sleeping = ProbeAt(root, "StillAsleep");
  EXPECT_FALSE(sleeping->GetObject().ActiveSelf());
  // The second copy has no override and keeps the included value, so waking one copy does not
  // affect the other.
  EXPECT_EQ(sleeping->awakeCalls, 0);
  EXPECT_EQ(Problems().size(), 1u);  // only the missing include
}

TEST_F(TemplateTest, IncludeCyclesStopWithAnError) {
  // Loop includes itself twice, side by side, while Ping and Pong include each other. The first
  // checks that each including node is reported, and the second that a longer circle is found.
  Write("Loop.json", R"({"name": "Loop", "children": [{"template": "@Loop"}, {"template": "@Loop"}]})");
  Write("Ping.json", R"({"name": "Ping", "children": [{"template": "@Pong"}]})");
  Write("Pong.json", R"({"name": "Pong", "children": [{"template": "@Ping"}, {"name": "Kept"}]})");

  auto loop = Resources::LoadTemplate("Loop");
  // A circular file still loads as a template, because the includes are followed when a copy is
  // built.
  ASSERT_NE(loop, nullptr);
  Object* root = World().Instantiate(*loop);
  ASSERT_NE(root, nullptr);
  // Both including nodes are left out, so nothing but the root exists.
  EXPECT_EQ(World().ObjectCount(), 1u);
  ASSERT_EQ(Problems().size(), 2u);  // one per including node
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Loop.json: Loop: template @Loop includes itself"))
      << Problems()[0];

  log.Clear();
  auto ping = Resources::LoadTemplate("Ping");
  Object* pingRoot = World().Instantiate(*ping);
  ASSERT_NE(pingRoot, nullptr);
  // Ping includes Pong, and the circle is cut at the node in Pong that would include Ping again.
  // Its sibling Kept is built as usual.
  EXPECT_NE(pingRoot->Find("Pong/Kept"), nullptr);
  EXPECT_EQ(pingRoot->Find("Pong/Ping"), nullptr);
  ASSERT_EQ(Problems().size(), 1u);
  // The line names the file with the node that closes the circle, which is Pong.json and not the
  // template being built.
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Pong.json: Pong: template @Ping includes itself"))
      << Problems()[0];
}

TEST_F(TemplateTest, AssetFieldsLoadFromTheContentRoot) {
  Write("Props/Tree.json", R"({"name": "Tree", "components": [{"type": "Marker", "fields": {"id": 3}}]})");
  Write("Data/Palette.json", R"({"title": "Dusk", "tint": "#102030", "weights": [5]})");
  Object* root = Make(R"({"components": [{"type": "Probe", "fields": {
    "prefab": "@Props/Tree", "palette": "@Data/Palette"}}]})");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(Problems().empty()) << Problems().front();
  Probe* p = ProbeAt(root);
  ASSERT_TRUE(p->prefab);
  ASSERT_TRUE(p->palette);
  // The stored path is the reference without its "@", and writing the field back puts the sign in
  // front again.
  EXPECT_EQ(p->prefab.path, "Props/Tree");
  EXPECT_EQ(p->palette->title, "Dusk");
  EXPECT_EQ(p->palette->weights, std::vector<int>{5});
  EXPECT_EQ(p->palette.get(), Resources::Load<Palette>("Data/Palette").get());
  EXPECT_EQ(FieldCodec<Asset<Palette>>::Write(p->palette), Json("@Data/Palette"));

  // A template held in a field can be used directly, without loading it by name first.
  Object* tree = World().Instantiate(*p->prefab);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetComponent<Marker>()->id, 3);

  // The instance holds its assets; once it is gone they can be unloaded.
  Resources::UnloadUnusedAssets();
  // Getting the same pointers after an unload shows that the assets stayed in the cache while the
  // probe held them.
  EXPECT_EQ(Resources::LoadTemplate("Props/Tree").get(), p->prefab.get());
  EXPECT_EQ(Resources::Load<Palette>("Data/Palette").get(), p->palette.get());
  const std::size_t held = Resources::LoadedAssetCount();
  EXPECT_GE(held, 2u);
  World().Destroy(*root);
  // The step lets the destruction take effect, so that the probe and the assets in its fields are
  // let go.
  Step();
  // The object built from the tree template is still in the world at this point, so a copy does
  // not keep its template loaded.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), held);
  EXPECT_EQ(Resources::LoadedAssetCount(), 0u);
}

// What a copy is, in one line per object: pose, flags, components, probe fields, where references
// point (relative to the copy) and the order Awake ran in (relative to the copy's first).
std::string Describe(Object& object, Object& root, int firstAwake) {
  // Walks up through the parents until it meets the root, so a leaf under Oak reads "/Oak/Leaf",
  // the root itself "." and an empty reference "-". For an object outside the copy the walk goes
  // on to the top of the world, so a reference that strayed into another copy gives a longer,
  // different path.
  const auto where = [&](const Object* o) -> std::string {
    if (!o) return "-";
    std::string path;
    for (const Object* p = o; p && p != &root; p = p->Parent()) path = "/" + p->Name() + path;
    return path.empty() ? "." : path;
  };
  const Transform& t = object.GetTransform();
  // The pose is the local one, so placing a copy under another parent does not change its line.
  // Numbers are printed with six decimals, and smaller differences do not show.
  std::string line = where(&object) + " L" + std::to_string(object.Layer()) +
                     (object.ActiveSelf() ? " on" : " off") + " p" + std::to_string(t.LocalPosition().x) +
                     "," + std::to_string(t.LocalPosition().y) + " r" + std::to_string(t.LocalRotation().w) +
                     "," + std::to_string(t.LocalRotation().z) + " s" + std::to_string(t.LocalScale().x);
  for (const auto& c : object.Components()) {
    line += std::string(" [") + std::string(ReflectionRegistry::ComponentTypeName(*c)) +
            (c->Enabled() ? "" : " disabled");
    if (const auto* probe = dynamic_cast<const Probe*>(c.get())) {
      // The index is counted from the start of this copy, so a probe that woke first reads 0, and
      // one that never woke reads -1.
      line += " count=" + std::to_string(probe->count) + " target=" + where(probe->target.Get()) +
              " root=" + where(probe->rootTarget.Get()) +
              " marker=" + where(probe->marker ? &probe->marker->GetObject() : nullptr) +
              " awake=" + std::to_string(probe->awakeIndex < 0 ? -1 : probe->awakeIndex - firstAwake) +
              " prefab=" + probe->prefab.path;
    }
    line += "]";
  }
  line += "\n";
  // Children follow in their own order, depth first, so a change in the order of siblings changes
  // the text as well.
  for (std::size_t i = 0; i < t.ChildCount(); ++i)
    line += Describe(t.GetChild(i)->GetObject(), root, firstAwake);
  return line;
}

TEST_F(TemplateTest, EveryCopyIsBuiltAsTheFirstWas) {
  Write("Props/Tree.json", R"({"name": "Tree", "position": [9, 9, 9], "layer": 2, "active": false,
    "components": [{"type": "Probe", "fields": {"target": "#/Leaf", "count": 11}}],
    "children": [{"name": "Leaf", "components": [{"type": "Marker", "fields": {"id": 1}}]}]})");
  Write("Props/Rock.json", R"({"name": "Rock"})");
  // The text brings together what could go wrong in a second copy: includes with and without
  // overrides, an object that stays asleep, a disabled component, references across included trees
  // and a node with nothing in it. Bench names "active" twice, and the later value counts.
  const char* park = R"({"name": "Park", "layer": 4, "children": [
    {"template": "@Props/Tree", "name": "Oak", "active": true, "position": [1, 2, 3], "scale": [2, 2, 2],
     "components": [{"type": "Marker", "fields": {"id": 7}},
                    {"type": "Probe", "enabled": false,
                     "fields": {"marker": "#", "rootTarget": "#/Bench", "prefab": "@Props/Rock"}}],
     "children": [{"name": "Nest", "rotation": [0, 0, 90]}]},
    {"template": "@Props/Tree", "name": "Ash", "layer": 3},
    {"name": "Bench", "active": false, "active": true,
     "components": [{"type": "Probe", "fields": {"target": "#/Oak/Leaf", "count": 5}}]},
    {}
  ]})";
  auto parsed = Template::Parse(park, "Test");
  ASSERT_NE(parsed, nullptr);
  std::vector<std::string> copies;
  Object* parent = &World().CreateObject("Parent");
  for (int i = 0; i < 3; ++i) {
    // The counter grows with each probe that wakes, so its value has to be read just before the
    // copy is made.
    const int firstAwake = Probe::awakeSequence;
    // The second copy goes under a parent, to show that paths and poses inside a copy do not
    // depend on where it is placed.
    Object* root = World().Instantiate(*parsed, i == 1 ? parent : nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), i == 1 ? parent : nullptr);
    copies.push_back(Describe(*root, *root, firstAwake));
  }
  // A copy of the template object builds on its own, once the one it was copied from is gone.
  Template copied = *parsed;
  // Dropping the original first means that a copy still leaning on its data could not build
  // correctly.
  parsed.reset();
  const int firstAwake = Probe::awakeSequence;
  Object* last = World().Instantiate(copied);
  ASSERT_NE(last, nullptr);
  copies.push_back(Describe(*last, *last, firstAwake));
  // Compiled ahead of its first copy, a template builds that copy the same.
  auto prepared = Template::Parse(park, "Test");
  ASSERT_NE(prepared, nullptr);
  prepared->Prepare();
  const int preparedAwake = Probe::awakeSequence;
  Object* fromPrepared = World().Instantiate(*prepared);
  ASSERT_NE(fromPrepared, nullptr);
  copies.push_back(Describe(*fromPrepared, *fromPrepared, preparedAwake));

  EXPECT_TRUE(Problems().empty()) << Problems().front();
  // Oak gives no layer, so it has the 2 from the tree file. The 4 on Park is not passed down to
  // its children. It is on because the node overrides the inactive template.
  EXPECT_NE(copies[0].find("/Oak L2 on"), std::string::npos) << copies[0];
  EXPECT_NE(copies[0].find("/Ash L3 off"), std::string::npos) << copies[0];
  // This is the probe that the node adds to Oak. Its "#" finds the marker that the same node adds,
  // and awake=1 says that it woke second, after the probe from the included file, although it is
  // disabled.
  EXPECT_NE(
      copies[0].find("[Probe disabled count=0 target=- root=/Bench marker=/Oak awake=1 prefab=Props/Rock]"),
      std::string::npos)
      << copies[0];
  // The empty node still becomes an object, with the default name, layer 0 and active.
  EXPECT_NE(copies[0].find("/Object L0 on"), std::string::npos) << copies[0];
  // The first copy has been checked against known text, so comparing the others with it is enough
  // to check them too.
  for (std::size_t i = 1; i < copies.size(); ++i) EXPECT_EQ(copies[i], copies[0]) << "copy " << i;
}

// Lines for bad content are the same for every copy, whether the template has node problems (copied
// from the document) or only field problems (copied from its compiled steps).
TEST_F(TemplateTest, EveryCopyReportsTheSameLines) {
  Write("Broken.json", "{\"name\": \"B\",");
  // The first text has four bad fields: count, nope, target and the member bad in waves. The
  // second adds up to seven: the unknown key, two lines for each of the two broken includes, the
  // unknown type and the count of 1.5.
  const struct {
    const char* text;
    std::size_t lines;
  } cases[] = {
      {R"({"name": "Root", "components": [{"type": "Probe", "fields": {"count": "x", "nope": 1,
         "target": "#Missing", "waves": [{"hp": 1, "bad": 2}]}}]})",
       4},
      {R"({"name": "Root", "colour": 1, "children": [{"template": "@Broken"}, {"template": "@Broken"},
         {"name": "Kid", "components": [{"type": "Nope"}, {"type": "Probe", "fields": {"count": 1.5}}]}]})",
       7},
  };
  for (const auto& c : cases) {
    auto parsed = Template::Parse(c.text, "Test");
    ASSERT_NE(parsed, nullptr);
    // Compiling ahead finds no field problem early: each copy still reports its own.
    parsed->Prepare();
    std::vector<std::vector<std::string>> rounds;
    for (int i = 0; i < 3; ++i) {
      // Clearing before each copy leaves just that copy's lines in the round.
      log.Clear();
      ASSERT_NE(World().Instantiate(*parsed), nullptr);
      rounds.push_back(Problems());
    }
    // The number is checked for the first round, and the other rounds have to match it line for
    // line.
    EXPECT_EQ(rounds[0].size(), c.lines) << c.text << "\n" << ::testing::PrintToString(rounds[0]);
    EXPECT_EQ(rounds[1], rounds[0]) << c.text;
    EXPECT_EQ(rounds[2], rounds[0]) << c.text;
  }
}

TEST_F(TemplateTest, CopiesFollowIncludesReloadedAndTypesRegisteredAgain) {
  Write("Props/Tree.json", R"({"name": "Tree", "components": [{"type": "Probe", "fields": {"count": 1}}]})");
  auto park = Template::Parse(R"({"name": "Park", "children": [{"template": "@Props/Tree"}]})", "Test");
  ASSERT_NE(park, nullptr);
  // The first copy makes the template load its include, so whatever it keeps from that load is in
  // place before the file changes.
  EXPECT_EQ(ProbeAt(World().Instantiate(*park), "Tree")->count, 1);

  // Once unloaded, an include is read again from disk, as a copy of the document would read it.
  Write("Props/Tree.json", R"({"name": "Tree", "components": [{"type": "Probe", "fields": {"count": 2}}]})");
  Resources::UnloadUnusedAssets();
  // The new count shows that the template did not hold on to the old include: if it had, the
  // unload would have kept the cached tree and the count would still be 1.
  EXPECT_EQ(ProbeAt(World().Instantiate(*park), "Tree")->count, 2);

  // Without registered types the names in the template mean nothing, although the template itself
  // was built from before.
  ReflectionRegistry::ClearForTests();
  Object* bare = World().Instantiate(*park);
  ASSERT_NE(bare, nullptr);
  // The tree object is still built. Just its component is missing, and the error names the
  // included file and not the outer template.
  EXPECT_EQ(ProbeAt(bare, "Tree"), nullptr);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Props/Tree.json: Tree: unknown component type 'Probe'"))
      << ::testing::PrintToString(Problems());

  ReflectionRegistry::RegisterComponent<Probe>("Probe");
  ReflectionRegistry::RegisterComponent<Marker>("Marker");
  // The same template picks up the type again without being parsed a second time, so a failed
  // lookup is not remembered.
  Probe* again = ProbeAt(World().Instantiate(*park), "Tree");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->count, 2);
}

}  // namespace
}  // namespace vowline::engine
