// The world's searches by type: by a base type as well as the exact one, in
// the order the components were added, and never a destroyed one.
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"

using namespace Engine;

namespace {
class Marker : public Component {};
class SubMarker : public Marker {};
class Other : public Component {};
class Tagged : public Component {};
class SubTagged : public Tagged {};
}  // namespace

TEST(CoreFind, FindsByBaseTypeInAttachOrderAndForgetsTheDestroyed) {
    TestWorld tw;
    auto* a = GameObject::Create("A")->AddComponent<Marker>();
    auto* b = GameObject::Create("B")->AddComponent<SubMarker>();
    auto* c = GameObject::Create("C")->AddComponent<Marker>();
    EXPECT_EQ(tw.world.FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, b, c}))
        << "both types, in attach order";
    EXPECT_EQ(tw.world.FindObjectsOfType<SubMarker>(), (std::vector<SubMarker*>{b}));
    a->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), b) << "the first active one, of either type";

    Destroy(b->gameObject());
    tw.Frame();
    EXPECT_EQ(tw.world.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{a, c}));
    EXPECT_EQ(FindObjectOfType<SubMarker>(true), nullptr);
    // A type first searched for when none of its kind lives still finds the
    // ones added later.
    EXPECT_EQ(FindObjectOfType<Other>(true), nullptr);
    auto* seeker = GameObject::Create("D")->AddComponent<Other>();
    auto* loud = GameObject::Create("E")->AddComponent<SubMarker>();
    EXPECT_EQ(FindObjectOfType<Other>(), seeker);
    EXPECT_EQ(tw.world.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{a, c, loud}));

    // A kind whose last one went before the first search for its base is
    // found again once another is added.
    Destroy(GameObject::Create("F")->AddComponent<SubTagged>()->gameObject());
    tw.Frame();
    EXPECT_EQ(FindObjectOfType<Tagged>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Tagged>(true), nullptr);
    auto* tagged = GameObject::Create("G")->AddComponent<SubTagged>();
    EXPECT_EQ(FindObjectOfType<Tagged>(), tagged);
}
