/*
 * Pins down the order in which behaviours hear their callbacks. Recorders log entries such as
 * a:Awake, the tests advance time with Frame or close a frame with Lifecycle::FinishFrame, and
 * Take hands back the entries for an exact comparison. Take also empties the log, so an expected
 * list covers only what happened since the previous Take, and dropping one of those calls would
 * push entries into the next list. The cases run from scene loads and activation through
 * destruction and changes made in the middle of an update pass to hooks, object ids and the time
 * step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_test_util.h"

using namespace platform;
using coretest::Calls;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

class FrameOrderTest : public coretest::CoreTest {};

// On a running scene AddComponent wakes the behaviour before the label is set, so its Awake and
// OnEnable are logged too early to carry the label. Tests that add recorders this way call Take
// before the part they check.
Recorder& AddRecorder(Object& o, const std::string& label) {
    auto& r = o.AddComponent<Recorder>();
    r.label = label;
    return r;
}

TEST_F(FrameOrderTest, SceneLoadInstantiateDestroyAndPauseRunInFrameOrder) {
    Template bullet("bullet");
    AddRecorder(bullet.root(), "bullet");

    SceneManager::Register("First", [](Scene& s) {
        Object& a = s.CreateObject("a");
        AddRecorder(a, "a");
        Object& child = s.CreateObject("a1", &a);
        AddRecorder(child, "a1");
    });
    SceneManager::Register("Second", [](Scene& s) { AddRecorder(s.CreateObject("b"), "b"); });

    // A load asked for mid-frame waits for the end of the frame; Awake/OnEnable follow the build.
    SceneManager::LoadScene("First");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    // The pending load is carried out here: the builder runs first, and its objects wake once it
    // has returned.
    Lifecycle::FinishFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    // Awake and OnEnable come as a pair for one behaviour before the next one wakes, not as a pass
    // of Awakes followed by a pass of OnEnables.
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable"));

    Frame();
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a1:Start", "a:FixedUpdate", "a1:FixedUpdate", "a:Update",
                                    "a1:Update"));

    // A copy made during Update wakes at once and starts before its first update, next frame.
    Recorder* a = Find("a")->GetComponent<Recorder>();
    Object* copy = nullptr;
    // The callback clears itself, so exactly one copy is made however many frames follow.
    a->onUpdate = [&](Recorder&) {
        copy = &Instantiate(bullet);
        a->onUpdate = nullptr;
    };
    Frame();
    // The copy's two entries sit between the updates of a and a1 because Instantiate wakes it
    // inside a's Update. It has no Start or Update entry yet.
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a1:FixedUpdate", "a:Update", "bullet:Awake",
                                    "bullet:OnEnable", "a1:Update"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "bullet(Clone)");

    // Destroy is deferred: the copy still updates this frame, then hears OnDisable/OnDestroy.
    a->onUpdate = [&](Recorder&) {
        Destroy(*copy);
        a->onUpdate = nullptr;
    };
    Frame();
    EXPECT_THAT(Take(), ElementsAre("bullet:Start", "a:FixedUpdate", "a1:FixedUpdate", "bullet:FixedUpdate",
                                    "a:Update", "a1:Update", "bullet:Update", "bullet:OnDisable",
                                    "bullet:OnDestroy"));
    EXPECT_EQ(Find("bullet(Clone)"), nullptr);

    // Time scale 0 stops fixed steps; Update still runs. Back at 1 the steps return.
    Time::SetTimeScale(0);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a:Update", "a1:Update"));
    Time::SetTimeScale(1);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a1:FixedUpdate", "a:Update", "a1:Update"));

    // Loading another scene: every old object is disabled, then destroyed, then the new one wakes.
    a->onUpdate = [](Recorder&) { SceneManager::LoadScene("Second"); };
    // The load is requested in a's Update, yet a1 still updates, since the switch happens at the
    // end of the frame. The pointer a must not be used after this call, because its object goes
    // with the old scene.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a1:FixedUpdate", "a:Update", "a1:Update", "a:OnDisable",
                                    "a1:OnDisable", "a:OnDestroy", "a1:OnDestroy", "b:Awake", "b:OnEnable"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_EQ(Find("a"), nullptr);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("b:Start", "b:FixedUpdate", "b:Update"));
}

TEST_F(FrameOrderTest, UpdatesFollowCreationOrderNotHierarchy) {
    Object& late = scene().CreateObject("late");
    Object& parent = scene().CreateObject("parent");
    // late was created first but is now the child, so a walk down the hierarchy would visit parent
    // before it. The expected order still puts late1 and late2 first.
    late.transform().SetParent(&parent.transform());
    AddRecorder(parent, "parent");
    AddRecorder(late, "late1");
    AddRecorder(late, "late2");
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("late1:Start", "late2:Start", "parent:Start", "late1:FixedUpdate",
                                    "late2:FixedUpdate", "parent:FixedUpdate", "late1:Update", "late2:Update",
                                    "parent:Update"));
}

TEST_F(FrameOrderTest, BuilderFieldsAreSetBeforeAwake) {
    // Awake copies speed, so seenInAwake tells whether the field was assigned before or after
    // waking: 7 means the builder's value arrived in time, 1 means Awake saw the default.
    struct Reader : Cloneable<Reader, Behaviour> {
        int speed = 1;
        int seenInAwake = 0;
        void Awake() override { seenInAwake = speed; }
        ZARVO_TYPE_NAME(Reader)
    };
    SceneManager::Register("Level", [](Scene& s) {
        auto& r = s.CreateObject("rider").AddComponent<Reader>();
        r.speed = 7;
    });
    SceneManager::LoadScene("Level");
    Lifecycle::FinishFrame();
    EXPECT_EQ(Find("rider")->GetComponent<Reader>()->seenInAwake, 7);

    // On a running scene AddComponent wakes the behaviour before it returns.
    auto& now = scene().CreateObject("late").AddComponent<Reader>();
    EXPECT_EQ(now.seenInAwake, 1);
}

TEST_F(FrameOrderTest, UnknownSceneIsRefusedAndLogged) {
    SceneManager::Register("Known", [](Scene& s) { s.CreateObject("x"); });
    SceneManager::LoadScene("Known");
    // The refused request must leave the earlier one for Known pending, which FinishFrame then
    // carries out.
    SceneManager::LoadScene("Nowhere");
    Lifecycle::FinishFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Known");
    const auto lines = Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
}

TEST_F(FrameOrderTest, InactiveObjectsWakeWhenActivatedAndStartOnce) {
    Object& holder = scene().CreateObject("holder");
    Object& pause = scene().CreateObject("pause", &holder);
    holder.SetActive(false);
    // Under an inactive parent the new behaviour does not wake, so the label is in place before
    // its first entry.
    AddRecorder(pause, "pause");
    Frame();
    EXPECT_THAT(Take(), ElementsAre());

    // Waking happens inside SetActive, with no frame needed. Start still waits for the next frame.
    holder.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("pause:Awake", "pause:OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("pause:Start", "pause:FixedUpdate", "pause:Update"));

    holder.SetActive(false);
    // The object's own flag stays true while the inactive parent makes it inactive in the
    // hierarchy, which is why reactivating holder alone brings it back.
    EXPECT_FALSE(pause.activeInHierarchy());
    EXPECT_TRUE(pause.activeSelf());
    Frame();
    holder.SetActive(true);
    Frame();
    // The frame run while holder was inactive adds nothing, and the second activation gives
    // OnEnable without another Awake or Start.
    EXPECT_THAT(Take(),
                ElementsAre("pause:OnDisable", "pause:OnEnable", "pause:FixedUpdate", "pause:Update"));

    // A disabled behaviour on an active object gets no updates and no second Awake.
    pause.GetComponent<Recorder>()->SetEnabled(false);
    Frame();
    pause.GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("pause:OnDisable", "pause:OnEnable"));
}

TEST_F(FrameOrderTest, ReparentingUnderAnInactiveObjectDisables) {
    Object& hidden = scene().CreateObject("hidden");
    hidden.SetActive(false);
    Object& icon = scene().CreateObject("icon");
    AddRecorder(icon, "icon");
    Take();
    // SetParent sends the callbacks itself, before it returns, when the move changes whether the
    // object is active in the hierarchy.
    icon.transform().SetParent(&hidden.transform());
    EXPECT_THAT(Take(), ElementsAre("icon:OnDisable"));
    icon.transform().SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("icon:OnEnable"));
}

TEST_F(FrameOrderTest, DestroyingAndCreatingInsideUpdateIsSafeForLaterBehaviours) {
    Template newcomer("newcomer");
    // Leaving out the FixedUpdate entries keeps the expected list to the calls this test is about.
    AddRecorder(newcomer.root(), "newcomer").recordFixed = false;
    Object& first = scene().CreateObject("first");
    Object& second = scene().CreateObject("second");
    Object& third = scene().CreateObject("third");
    Recorder& r = AddRecorder(first, "first");
    r.recordFixed = false;
    // Both changes hit the set of behaviours while it is being updated: second vanishes before its
    // turn and a newcomer joins. third must still get its update. Clearing the callback keeps the
    // next frame from destroying second again.
    r.onUpdate = [&](Recorder& self) {
        DestroyImmediate(second);
        Instantiate(newcomer);
        self.onUpdate = nullptr;
    };
    AddRecorder(second, "second").recordFixed = false;
    AddRecorder(third, "third").recordFixed = false;
    Take();
    Frame();
    Frame();
    // The newcomer wakes at once, gets no Update in the frame it was made, and starts the next.
    EXPECT_THAT(Take(),
                ElementsAre("first:Start", "second:Start", "third:Start", "first:Update", "second:OnDisable",
                            "second:OnDestroy", "newcomer:Awake", "newcomer:OnEnable", "third:Update",
                            "newcomer:Start", "first:Update", "third:Update", "newcomer:Update"));
}

TEST_F(FrameOrderTest, RemovingOrDisablingBehavioursMidUpdate) {
    Object& stall = scene().CreateObject("stall");
    Recorder& self = AddRecorder(stall, "self");
    Recorder& later = AddRecorder(stall, "later");
    Recorder& last = AddRecorder(stall, "last");
    self.recordFixed = later.recordFixed = last.recordFixed = false;
    // self switches off a behaviour whose turn has not come and then removes itself while its own
    // Update is running. later therefore never updates, and last updates in both frames.
    self.onUpdate = [&](Recorder& me) {
        later.SetEnabled(false);
        stall.RemoveComponent(me);
    };
    Take();
    Frame();
    Frame();
    EXPECT_THAT(Take(),
                ElementsAre("self:Start", "later:Start", "last:Start", "self:Update", "later:OnDisable",
                            "self:OnDisable", "self:OnDestroy", "last:Update", "last:Update"));
    // Disabling leaves later attached, so later and last remain. The count also shows that the
    // transform is not listed among the components.
    EXPECT_EQ(stall.components().size(), 2u);
}

TEST_F(FrameOrderTest, HooksHearOfDestroyedObjectsAndComponents) {
    std::vector<std::string> destroyed;
    std::vector<std::string> components;
    // The hooks capture local vectors by reference, so they have to be removed before the test
    // ends. The returned numbers are what RemoveHook takes.
    const int h1 = Lifecycle::OnObjectDestroyed([&](Object& o) { destroyed.push_back(o.name); });
    const int h2 = Lifecycle::OnComponentDestroyed([&](Component& c) { components.push_back(c.TypeName()); });
    Object& car = scene().CreateObject("car");
    scene().CreateObject("wheel", &car).AddComponent<Recorder>();
    Object& sign = scene().CreateObject("sign");
    Recorder& r = sign.AddComponent<Recorder>();

    // Destroy only marks the car: it can still be found and no hook has run until FinishFrame,
    // which reports the parent before its child.
    Destroy(car);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_NE(Find("car"), nullptr);
    Lifecycle::FinishFrame();
    EXPECT_THAT(destroyed, ElementsAre("car", "wheel"));
    EXPECT_THAT(components, ElementsAre("Recorder"));
    EXPECT_EQ(Find("wheel"), nullptr);

    // Unlike Destroy on an object, removing a component takes effect at once, so the hook has
    // already run by the next line.
    sign.RemoveComponent(r);
    EXPECT_THAT(components, ElementsAre("Recorder", "Recorder"));
    EXPECT_EQ(sign.GetComponent<Recorder>(), nullptr);

    Lifecycle::RemoveHook(h1);
    Lifecycle::RemoveHook(h2);
    // With the hooks gone, destroying sign adds nothing to the list.
    DestroyImmediate(sign);
    EXPECT_THAT(destroyed, ElementsAre("car", "wheel"));
}

TEST_F(FrameOrderTest, ObjectIdsFollowCreationOrder) {
    Object& a = scene().CreateObject("a");
    Object& b = scene().CreateObject("b");
    Template t("t");
    Object& c = Instantiate(t);
    EXPECT_LT(a.id(), b.id());
    EXPECT_LT(b.id(), c.id());
}

TEST_F(FrameOrderTest, FixedUpdateSeesFixedDeltaTime) {
    std::vector<float> seen;
    // Time::deltaTime() gives the fixed step inside FixedUpdate and the frame's length inside
    // Update; the probe stores the two readings separately. Its pointers must be set before the
    // first frame, since both callbacks write through them.
    struct Probe : Cloneable<Probe, Behaviour> {
        std::vector<float>* fixed = nullptr;
        std::vector<float>* frame = nullptr;
        void FixedUpdate() override { fixed->push_back(Time::deltaTime()); }
        void Update() override { frame->push_back(Time::deltaTime()); }
        ZARVO_TYPE_NAME(Probe)
    };
    std::vector<float> frame;
    auto& p = scene().CreateObject("probe").AddComponent<Probe>();
    p.fixed = &seen;
    p.frame = &frame;
    Frame(0.05f);
    // A frame of 0.05 seconds holds two fixed steps but one Update.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], Time::fixedDeltaTime);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_FLOAT_EQ(frame[0], 0.05f);
}

}  // namespace
