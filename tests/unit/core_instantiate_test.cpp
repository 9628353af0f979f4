/*
 * Checks what Instantiate copies and when the copies wake. A Template holds a tree of objects
 * outside any scene; Instantiate clones that tree, or a live object's, into the scene and appends
 * (Clone) to the root's name. Recorder entries show the timing: copies wake at once on a running
 * scene, but together with the rest while a scene is being built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_test_util.h"

using namespace platform;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

class InstantiateTest : public coretest::CoreTest {};

class Points : public Cloneable<Points, Behaviour> {
public:
    int value = 100;
    ZARVO_DESCRIBE(Points, value)
};

TEST_F(InstantiateTest, CopiesTheTreeAndNamesTheRootClone) {
    Template tmpl("points");
    tmpl.root().tag = "items";
    tmpl.root().transform().SetLocalScale({2, 2, 1});
    tmpl.root().AddComponent<Points>().value = 300;
    Object& label = tmpl.CreateObject("label");
    label.transform().SetLocalPosition({0, 1, 0});
    // The inactive grandchild checks that the copy goes deeper than one level and keeps the active
    // flag.
    tmpl.CreateObject("shadow", &label).SetActive(false);

    Object& copy = Instantiate(tmpl);
    EXPECT_EQ(copy.name, "points(Clone)");
    EXPECT_EQ(copy.tag, "items");
    EXPECT_EQ(copy.scene(), &scene());
    EXPECT_EQ(copy.GetComponent<Points>()->value, 300);
    EXPECT_NE(copy.GetComponent<Points>(), tmpl.root().GetComponent<Points>());
    EXPECT_EQ(copy.transform().localScale(), (Vec3{2, 2, 1}));
    Transform* childLabel = copy.transform().Find("label");
    ASSERT_NE(childLabel, nullptr);
    EXPECT_EQ(childLabel->localPosition(), (Vec3{0, 1, 0}));
    Transform* shadow = copy.transform().Find("label/shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->object().activeSelf());
    EXPECT_EQ(Find("points(Clone)/label"), &childLabel->object());
    EXPECT_EQ(tmpl.root().scene(), nullptr);
    // The three are points, label and shadow from the copy. The template's own objects belong to
    // no scene and are not counted.
    EXPECT_EQ(scene().Objects().size(), 3u);
}

TEST_F(InstantiateTest, TemplateChangesCarryIntoLaterCopiesOnly) {
    Template tmpl("points");
    Points& original = tmpl.root().AddComponent<Points>();
    Object& first = Instantiate(tmpl);
    // The reference reaches into the template itself, so the new value shows only in copies made
    // afterwards: first keeps 100, second gets 500.
    original.value = 500;
    tmpl.CreateObject("sparkle");
    Object& second = Instantiate(tmpl);
    EXPECT_EQ(first.GetComponent<Points>()->value, 100);
    EXPECT_EQ(second.GetComponent<Points>()->value, 500);
    EXPECT_EQ(first.transform().childCount(), 0);
    EXPECT_EQ(second.transform().childCount(), 1);
}

TEST_F(InstantiateTest, TemplateBehavioursNeverRunButCopiesWakeAtOnce) {
    Template tmpl("bus");
    tmpl.root().AddComponent<Recorder>().label = "bus";
    Object& hidden = tmpl.CreateObject("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>().label = "hidden";
    Frames(2);
    EXPECT_TRUE(Take().empty());

    Object& copy = Instantiate(tmpl);
    // The copied child is inactive like its original, so only the root wakes. The child's Awake
    // comes when it is activated below.
    EXPECT_THAT(Take(), ElementsAre("bus:Awake", "bus:OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("bus:Start", "bus:FixedUpdate", "bus:Update"));
    copy.transform().Find("hidden")->object().SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("hidden:Awake", "hidden:OnEnable"));
}

TEST_F(InstantiateTest, ParentAndPositionOverloads) {
    Template tmpl("car");
    tmpl.root().transform().SetLocalPosition({1, 0, 0});
    Object& lane = scene().CreateObject("lane");
    lane.transform().SetLocalPosition({0, -2, 0});

    Object& underLane = Instantiate(tmpl, &lane);
    EXPECT_EQ(underLane.transform().parent(), &lane.transform());
    // The template's local position is kept under the new parent: (1, 0) plus the lane's (0, -2)
    // gives (1, -2).
    EXPECT_EQ(underLane.transform().position(), (Vec3{1, -2, 0}));

    // A position passed in replaces the template's (1, 0, 0) instead of adding to it.
    Object& placed = Instantiate(tmpl, Vec3{7, 3, 0}, 45);
    EXPECT_EQ(placed.transform().parent(), nullptr);
    EXPECT_EQ(placed.transform().position(), (Vec3{7, 3, 0}));
    EXPECT_FLOAT_EQ(placed.transform().rotation(), 45);
}

TEST_F(InstantiateTest, CopyOfALiveObjectLandsWhereTheOriginalIs) {
    Object& rider = scene().CreateObject("rider");
    rider.transform().SetLocalPosition({3, 1, 0});
    Object& helmet = scene().CreateObject("helmet", &rider);
    helmet.transform().SetLocalPosition({0, 1, 0});
    helmet.AddComponent<Points>().value = 9;
    scene().CreateObject("visor", &helmet);

    Object& copy = Instantiate(helmet);
    EXPECT_EQ(copy.name, "helmet(Clone)");
    EXPECT_EQ(copy.transform().parent(), nullptr);
    // The copy has no parent although the helmet has one, so it takes the world position: the
    // rider's (3, 1) plus the local (0, 1) gives (3, 2).
    EXPECT_EQ(copy.transform().position(), (Vec3{3, 2, 0}));
    EXPECT_EQ(copy.GetComponent<Points>()->value, 9);
    EXPECT_NE(copy.transform().Find("visor"), nullptr);
    // A copy of a copy names itself after its original.
    EXPECT_EQ(Instantiate(copy).name, "helmet(Clone)(Clone)");
}

TEST_F(InstantiateTest, InstantiateDuringBuildWakesWithTheScene) {
    // Being static, the pointer can be used by the builder without a capture.
    static Template* shared = nullptr;
    Template tmpl("stall");
    tmpl.root().AddComponent<Recorder>().label = "stall";
    shared = &tmpl;
    SceneManager::Register("Market", [](Scene& s) {
        s.CreateObject("first").AddComponent<Recorder>().label = "first";
        Instantiate(*shared);
        s.CreateObject("last").AddComponent<Recorder>().label = "last";
    });
    SceneManager::LoadScene("Market");
    Lifecycle::FinishFrame();
    // Although Instantiate ran in the middle of the build, the copy's Awake waits for the build to
    // end and takes its place in creation order.
    EXPECT_THAT(Take(), ElementsAre("first:Awake", "first:OnEnable", "stall:Awake", "stall:OnEnable",
                                    "last:Awake", "last:OnEnable"));
    // tmpl is a local of this test, so the static pointer is cleared before it would dangle.
    shared = nullptr;
}

}  // namespace
