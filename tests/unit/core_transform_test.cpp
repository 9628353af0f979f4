/*
 * Checks how transforms combine through parents, how objects are found by name or path, how
 * siblings are ordered and how components are looked up by type. Tests build small trees in the
 * scene, change one node and read the effect through its relatives. No frames are run;
 * Lifecycle::FinishFrame is called where a deferred change has to take effect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_test_util.h"

using namespace platform;

namespace {

class TransformTest : public coretest::CoreTest {};

// Needed because a quarter turn in floats leaves tiny remainders where zero is expected. Near 120
// degrees neighbouring floats are about 0.0000076 apart, so an angle may be one step off; above
// 128 the gap is wider than this tolerance.
constexpr float kTolerance = 1e-5f;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST_F(TransformTest, WorldValuesComposeTranslationRotationAndScale) {
    Object& car = scene().CreateObject("car");
    car.transform().SetLocalPosition({1, 2, 0});
    car.transform().SetLocalRotation(90);
    car.transform().SetLocalScale({2, 3, 1});
    Object& wheel = scene().CreateObject("wheel", &car);
    Object& bolt = scene().CreateObject("bolt", &wheel);

    // Inputs: local offsets under a parent turned 90 degrees and scaled (2, 3).
    // Expected: scaled first, then turned counter-clockwise, then moved.
    struct Case {
        Vec3 local;
        Vec3 world;
    };
    // For (0, 1, 0): scaling gives (0, 3), the quarter turn (-3, 0), and the move by (1, 2) ends
    // at (-2, 2). z is neither scaled nor turned here, so 5 stays 5.
    for (const Case& c : {Case{{0, 0, 0}, {1, 2, 0}}, Case{{1, 0, 0}, {1, 4, 0}}, Case{{0, 1, 0}, {-2, 2, 0}},
                          Case{{1, 1, 5}, {-2, 4, 5}}}) {
        wheel.transform().SetLocalPosition(c.local);
        ExpectNear(wheel.transform().position(), c.world);
        ExpectNear(car.transform().TransformPoint(c.local), c.world);
        ExpectNear(car.transform().InverseTransformPoint(c.world), c.local);
    }

    wheel.transform().SetLocalRotation(30);
    bolt.transform().SetLocalScale({0.5f, 0.5f, 1});
    // Angles add up along the chain: 90 + 30 + 0.
    EXPECT_NEAR(bolt.transform().rotation(), 120, kTolerance);
    // Scales multiply axis by axis, 2 * 0.5 and 3 * 0.5; the wheel's 30 degree turn does not mix
    // them.
    ExpectNear(bolt.transform().lossyScale(), {1, 1.5f, 1});

    // Setting world values lands the object where asked, whatever the parents do.
    bolt.transform().SetPosition({5, -1, 0});
    ExpectNear(bolt.transform().position(), {5, -1, 0});
    bolt.transform().SetRotation(10);
    EXPECT_NEAR(bolt.transform().rotation(), 10, kTolerance);
    // The local angle is the wanted one less the parents' 120, and it is not wrapped round to 250.
    EXPECT_NEAR(bolt.transform().localRotation(), -110, kTolerance);
}

TEST_F(TransformTest, SetParentKeepsWorldPlaceOrLocalValues) {
    Object& road = scene().CreateObject("road");
    road.transform().SetLocalPosition({10, 0, 0});
    road.transform().SetLocalScale({2, 2, 1});
    Object& bus = scene().CreateObject("bus");
    bus.transform().SetLocalPosition({12, 4, 0});
    bus.transform().SetLocalScale({3, 3, 1});

    bus.transform().SetParent(&road.transform());
    ExpectNear(bus.transform().position(), {12, 4, 0});
    // The world place is kept, so the local one is worked out: (12 - 10) / 2 = 1 and 4 / 2 = 2.
    ExpectNear(bus.transform().localPosition(), {1, 2, 0});
    ExpectNear(bus.transform().lossyScale(), {3, 3, 1});

    // With false the local values stay and the world place moves: (1, 2) is read as a world
    // position here, and back under the road it becomes 10 + 2 * 1 = 12 and 2 * 2 = 4.
    bus.transform().SetParent(nullptr, false);
    ExpectNear(bus.transform().position(), {1, 2, 0});
    bus.transform().SetParent(&road.transform(), false);
    ExpectNear(bus.transform().position(), {12, 4, 0});

    // A parent cannot go under its own child.
    road.transform().SetParent(&bus.transform());
    // The refused call changes neither link, so the road is still a root and the bus still its
    // child.
    EXPECT_EQ(road.transform().parent(), nullptr);
    EXPECT_EQ(bus.transform().parent(), &road.transform());
}

TEST_F(TransformTest, FindByPathAndChildren) {
    Object& canvas = scene().CreateObject("Canvas");
    Object& pause = scene().CreateObject("pause", &canvas);
    Object& resume = scene().CreateObject("resume", &pause);
    Object& quit = scene().CreateObject("quit", &pause);
    pause.SetActive(false);

    struct Case {
        const char* path;
        Object* expected;
    };
    // Transform paths reach inactive children; empty segments are skipped.
    for (const Case& c : {Case{"pause", &pause}, Case{"pause/quit", &quit}, Case{"pause//resume", &resume},
                          Case{"pause/missing", nullptr}, Case{"resume", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.path);
        // The first segment has to name a direct child of the canvas, which is why "resume" alone
        // finds nothing although it lies deeper.
        Transform* t = canvas.transform().Find(c.path);
        EXPECT_EQ(t ? &t->object() : nullptr, c.expected);
    }
    EXPECT_EQ(pause.transform().GetChild(1), &quit.transform());
    EXPECT_EQ(pause.transform().GetChild(2), nullptr);
    EXPECT_EQ(pause.transform().GetChild(-1), nullptr);
    EXPECT_EQ(quit.transform().Path(), "Canvas/pause/quit");

    // Scene finds see active objects only.
    EXPECT_EQ(Find("quit"), nullptr);
    EXPECT_EQ(Find("Canvas/pause/quit"), nullptr);
    pause.SetActive(true);
    // Without a leading slash a path may start at any depth, so "pause/resume" matches below
    // Canvas. A leading slash ties the first segment to a root object, which pause is not.
    for (const Case& c :
         {Case{"quit", &quit}, Case{"Canvas/pause/quit", &quit}, Case{"pause/resume", &resume},
          Case{"/pause/resume", nullptr}, Case{"/Canvas/pause", &pause}, Case{"Canvas/x", nullptr}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Find(c.path), c.expected);
    }
}

TEST_F(TransformTest, FindPrefersTheFirstMadeActiveObject) {
    Object& first = scene().CreateObject("points");
    Object& second = scene().CreateObject("points");
    EXPECT_EQ(Find("points"), &first);
    first.SetActive(false);
    EXPECT_EQ(Find("points"), &second);
    Destroy(second);
    // Destroy is deferred, so the object can still be found until the frame is finished.
    EXPECT_EQ(Find("points"), &second);
    Lifecycle::FinishFrame();
    EXPECT_EQ(Find("points"), nullptr);
}

TEST_F(TransformTest, SiblingOrder) {
    Object& cards = scene().CreateObject("cards");
    for (const char* n : {"a", "b", "c", "d"}) scene().CreateObject(n, &cards);
    auto order = [&] {
        std::string s;
        for (Transform* t : cards.transform().children()) s += t->object().name;
        return s;
    };
    Transform& c = *cards.transform().Find("c");
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "cabd");
    EXPECT_EQ(c.GetSiblingIndex(), 0);
    c.SetAsLastSibling();
    EXPECT_EQ(order(), "abdc");
    EXPECT_EQ(c.GetSiblingIndex(), 3);
    // The index counts after the child is taken out: "abdc" without a is "bdc", and a goes in at
    // 2.
    cards.transform().Find("a")->SetSiblingIndex(2);
    EXPECT_EQ(order(), "bdac");
    // An index past the end is clamped, which makes b the last child.
    cards.transform().Find("b")->SetSiblingIndex(99);
    EXPECT_EQ(order(), "dacb");

    // Destroying a child closes the gap.
    DestroyImmediate(*Find("a"));
    EXPECT_EQ(order(), "dcb");
    EXPECT_EQ(cards.transform().childCount(), 3);
}

TEST_F(TransformTest, TagsAndComponentsByType) {
    struct Vehicle : Cloneable<Vehicle, Behaviour> {
        ZARVO_TYPE_NAME(Vehicle)
    };
    struct Bus : Cloneable<Bus, Vehicle> {
        ZARVO_TYPE_NAME(Bus)
    };
    Object& o = scene().CreateObject("danfo");
    o.tag = "vehicle";
    EXPECT_TRUE(o.CompareTag("vehicle"));
    EXPECT_EQ(o.GetComponent<Vehicle>(), nullptr);
    Bus& bus = o.AddComponent<Bus>();
    o.AddComponent<Vehicle>();
    // A lookup by base type also matches derived components, and the one added first wins.
    EXPECT_EQ(o.GetComponent<Vehicle>(), &bus);
    EXPECT_EQ(o.GetComponents<Vehicle>().size(), 2u);
    EXPECT_EQ(&bus.transform(), &o.transform());

    Object& child = scene().CreateObject("hidden", &o);
    child.SetActive(false);
    Bus& inner = child.AddComponent<Bus>();
    o.RemoveComponent(bus);
    // With the Bus gone this lookup returns the plain Vehicle, leaving o without either, so the
    // searches below can only succeed through the child.
    o.RemoveComponent(*o.GetComponent<Vehicle>());
    EXPECT_EQ(o.GetComponentInChildren<Bus>(), nullptr);
    EXPECT_EQ(o.GetComponentInChildren<Bus>(true), &inner);
}

}  // namespace
