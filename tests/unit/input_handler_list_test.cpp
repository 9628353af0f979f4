#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_util.h"
#include "platform/input/gestures.h"
#include "platform/input/handler_list.h"
#include "platform/input/input.h"

using namespace platform;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

class HandlerListTest : public coretest::CoreTest {
protected:
    HandlerList<int> list;
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;  // owners
    auto Note(const std::string& who) {
        return [this, who](int v) { heard.push_back(who + std::to_string(v)); };
    }
};

// Owners come and go, also from inside a handler. Expected: a removed handler is not called
// even for the event in progress; one added during a raise first hears the next event; adding
// again replaces the owner's handler and moves it last.
TEST_F(HandlerListTest, OwnersComeAndGoSafelyDuringARaise) {
    list.Add(&a, [&](int v) {
        heard.push_back("a" + std::to_string(v));
        list.Remove(&b);
        if (!list.Has(&c)) list.Add(&c, Note("c"));
    });
    list.Add(&b, Note("b"));
    list.Raise(1);
    list.Raise(2);
    EXPECT_THAT(heard, ElementsAre("a1", "a2", "c2"));

    heard.clear();
    list.Add(&a, Note("a'"));  // replaces a's handler, now after c
    list.Raise(3);
    EXPECT_THAT(heard, ElementsAre("c3", "a'3"));

    heard.clear();
    list.Add(&b, [&](int v) {
        heard.push_back("b" + std::to_string(v));
        list.Remove(&b);  // leaves from inside its own call
    });
    list.Raise(4);
    list.Raise(5);
    EXPECT_THAT(heard, ElementsAre("c4", "a'4", "b4", "c5", "a'5"));
    EXPECT_FALSE(list.Has(&b));
    list.Remove(&b);  // removing an owner that is not there is harmless
    list.Clear();
    list.Raise(6);
    EXPECT_TRUE(list.empty());
}

// The newest handler alone hears RaiseNewest (an overlay above a screen); once it leaves, the
// one before it does. An empty list reports that nobody heard.
TEST_F(HandlerListTest, RaiseNewestCallsOnlyTheLatestOwner) {
    EXPECT_FALSE(list.RaiseNewest(0));
    list.Add(&a, Note("a"));
    list.Add(&b, Note("b"));
    EXPECT_TRUE(list.RaiseNewest(1));
    list.Remove(&b);
    list.RaiseNewest(2);
    EXPECT_THAT(heard, ElementsAre("b1", "a2"));
}

// A behaviour destroyed without unsubscribing is never called again: not after its object goes,
// and not later in the same raise when an earlier handler destroys it. Object owners likewise.
TEST_F(HandlerListTest, HandlersOfDestroyedOwnersAreNeverCalled) {
    Object& first = scene().CreateObject("first");
    Object& second = scene().CreateObject("second");
    Object& third = scene().CreateObject("third");
    auto& killer = first.AddComponent<Recorder>();
    auto& victim = second.AddComponent<Recorder>();
    list.Add(&killer, [&](int v) {
        heard.push_back("killer" + std::to_string(v));
        if (v == 1) DestroyImmediate(second);
    });
    list.Add(&victim, Note("victim"));
    list.Add(&third, Note("third"));
    list.Raise(1);
    Destroy(third);
    Frame();
    list.Raise(2);
    EXPECT_THAT(heard, ElementsAre("killer1", "third1", "killer2"));
    EXPECT_FALSE(list.Has(&victim));
    EXPECT_FALSE(list.Has(&third));

    // Gestures and the pause press keep their handlers in such lists too.
    auto& listener = first.AddComponent<Recorder>();
    int swipes = 0, pauses = 0;
    Gestures::OnSwipe(&listener, [&](const Finger&) { ++swipes; });
    Input::OnPausePressed(&listener, [&] { ++pauses; });
    DestroyImmediate(first);
    Gestures::RaiseSwipe(Finger{});
    Input::RaisePausePressed();
    EXPECT_EQ(swipes, 0);
    EXPECT_EQ(pauses, 0);
}

}  // namespace
