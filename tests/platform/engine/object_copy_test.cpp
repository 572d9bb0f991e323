/*
 * Copies live objects with World().Instantiate and compares the copy with its source. Described
 * fields come across through reflection, references into the copied tree are redirected to the new
 * objects, and references leading out of it keep their target. The fixture registers Tag and
 * Linker first because an unregistered component type is skipped with an error instead of copied.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

class Tag : public Component {
 public:
  int id = 0;
  BOOST_DESCRIBE_CLASS(Tag, (Component), (id), (), ())
};

struct Slot {
  Ref<Object> frame;
  Ref<Tag> tag;
  float weight = 0.0f;
};
// The element type is described as well, so reflection can reach the references inside a vector of
// slots.
BOOST_DESCRIBE_STRUCT(Slot, (), (frame, tag, weight))

class Linker : public Component {
 public:
  std::string label;
  std::vector<int> numbers;
  Ref<Object> inside;
  Ref<Object> outside;
  Ref<Tag> tag;
  std::vector<Slot> slots;
  BOOST_DESCRIBE_CLASS(Linker, (Component), (label, numbers, inside, outside, tag, slots), (), ())

  int awakeCalls = 0;
  bool tagSeenInAwake = false;
  int runTimeState = 0;  // not described: a copy starts without it

 protected:
  void Awake() override {
    // This counter is not described, so a copy starts at 0 and a value of 1 there comes from its
    // own Awake, not from the original's count.
    ++awakeCalls;
    // Tells the order apart: true means the reference was filled in before Awake ran.
    tagSeenInAwake = static_cast<bool>(tag);
  }
};

// Kept out of the registry so that there is a component the copy has to skip.
class Unregistered : public Component {};

class ObjectCopyTest : public testing::WorldTest {
 protected:
  ObjectCopyTest() {
    ReflectionRegistry::RegisterComponent<Tag>("Tag");
    ReflectionRegistry::RegisterComponent<Linker>("Linker");
  }
};

TEST_F(ObjectCopyTest, CopiesTheTreeAsItStandsWithInsideReferencesPointingAtTheCopies) {
  Object& elsewhere = World().CreateObject("Elsewhere");
  Tag& outsideTag = elsewhere.AddComponent<Tag>();
  Object& root = World().CreateObject("Sample");
  root.SetLayer(5);
  root.GetTransform().SetLocalPosition({1, 2, 3});
  root.GetTransform().SetLocalScale({2, 2, 2});
  Object& child = World().CreateObject("Child", &root);
  Object& hidden = World().CreateObject("Hidden", &root);
  // An inactive child must be copied too, and must stay inactive.
  hidden.SetActive(false);
  Tag& childTag = child.AddComponent<Tag>();
  childTag.id = 7;  // changed after creation: the copy takes the value as it is now
  Linker& linker = root.AddComponent<Linker>();
  linker.label = "sample";
  linker.numbers = {3, 1, 2};
  linker.inside = Ref<Object>(child);
  linker.outside = Ref<Object>(elsewhere);
  linker.tag = Ref<Tag>(childTag);
  // One slot mixes both cases: hidden lies in the copied tree and is redirected, outsideTag lies
  // elsewhere and is kept.
  linker.slots = {{Ref<Object>(hidden), Ref<Tag>(outsideTag), 0.5f}};
  linker.runTimeState = 42;
  // The copy has to come out disabled as well, and still gets its Awake call.
  linker.SetEnabled(false);

  Object& parent = World().CreateObject("Parent");
  Object* copy = World().Instantiate(root, &parent);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &root);
  EXPECT_EQ(copy->Parent(), &parent);
  EXPECT_EQ(copy->Name(), "Sample");
  EXPECT_EQ(copy->Layer(), 5);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
  Object* copiedChild = copy->Find("Child");
  Object* copiedHidden = copy->Find("Hidden");
  ASSERT_NE(copiedChild, nullptr);
  ASSERT_NE(copiedHidden, nullptr);
  EXPECT_FALSE(copiedHidden->ActiveSelf());
  EXPECT_EQ(copy->GetTransform().Children().size(), 2u);

  auto* copiedLinker = copy->GetComponent<Linker>();
  ASSERT_NE(copiedLinker, nullptr);
  EXPECT_FALSE(copiedLinker->Enabled());
  EXPECT_EQ(copiedLinker->label, "sample");
  EXPECT_EQ(copiedLinker->numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(copiedLinker->runTimeState, 0);
  EXPECT_EQ(copiedLinker->inside.Get(), copiedChild);
  EXPECT_EQ(copiedLinker->outside.Get(), &elsewhere);
  // A component reference is redirected to the matching component on the copied child, not merely
  // to the child object.
  EXPECT_EQ(copiedLinker->tag.Get(), copiedChild->GetComponent<Tag>());
  EXPECT_EQ(copiedChild->GetComponent<Tag>()->id, 7);
  ASSERT_EQ(copiedLinker->slots.size(), 1u);
  EXPECT_EQ(copiedLinker->slots[0].frame.Get(), copiedHidden);
  EXPECT_EQ(copiedLinker->slots[0].tag.Get(), &outsideTag);
  EXPECT_FLOAT_EQ(copiedLinker->slots[0].weight, 0.5f);
  // Awake runs once the fields are in, as for a template copy.
  EXPECT_EQ(copiedLinker->awakeCalls, 1);
  EXPECT_TRUE(copiedLinker->tagSeenInAwake);

  // The original is untouched.
  EXPECT_EQ(linker.inside.Get(), &child);
  EXPECT_EQ(linker.slots[0].frame.Get(), &hidden);
}

TEST_F(ObjectCopyTest, CopyingAComponentReturnsItsCopyAndSkipsUnregisteredTypesWithAnErrorLine) {
  Object& root = World().CreateObject("Knob");
  root.AddComponent<Unregistered>();
  Object& child = World().CreateObject("Icon", &root);
  Tag& tag = child.AddComponent<Tag>();
  tag.id = 3;

  // Given a component, Instantiate copies the object that holds it and returns the counterpart of
  // that component on the new object.
  Tag* copy = World().Instantiate(tag, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &tag);
  EXPECT_EQ(copy->id, 3);
  // The component's whole object is copied, not the tree it hangs in.
  EXPECT_EQ(copy->GetObject().Name(), "Icon");
  EXPECT_EQ(copy->GetObject().Parent(), nullptr);

  // Skipping one component must not end the copy: the object itself and its child still arrive.
  Object* knob = World().Instantiate(root, nullptr);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetComponent<Unregistered>(), nullptr);
  // The total is one because copying Icon before this logged nothing; Unregistered sits on Knob,
  // outside what was copied then.
  EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "unregistered type on Knob"));
  ASSERT_NE(knob->Find("Icon"), nullptr);
  EXPECT_EQ(knob->Find("Icon")->GetComponent<Tag>()->id, 3);
}

}  // namespace
}  // namespace vowline::engine
