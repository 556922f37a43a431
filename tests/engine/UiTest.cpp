/*
 * Exercises the UI from layout to input: rectangle arithmetic, canvas scaling, raycast order, and
 * the widgets that react to pointer and keyboard. The fixture sets up one scaled canvas and an
 * event system on a 1080x1920 screen, where a pixel equals a canvas unit. Input is injected first
 * and takes effect when the world runs its next frame, so the tests alternate between injecting,
 * stepping a frame and checking. Raycasts and many property changes are checked at once, without a
 * frame. Layout expectations are written out as world rectangles, measured from the canvas's
 * lower-left corner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Tolerance in canvas units, wide enough for float error at coordinates near 2000.
constexpr float kEps = 1e-3f;

// Gives null when the object's transform is not a RectTransform, and callers use the result
// unchecked. Pass it only objects created with the last argument of Create set to true, as the
// tests here do.
RectTransform* Rt(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }
RectTransform* Rt(Component* c) { return Rt(c->gameObject()); }

void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, kEps) << what;
    EXPECT_NEAR(r.y, y, kEps) << what;
    EXPECT_NEAR(r.width, w, kEps) << what;
    EXPECT_NEAR(r.height, h, kEps) << what;
}

// A 1080x1920 screen with one scaled canvas and an event system; pointer
// positions are screen pixels (equal to canvas units at that size).
class UiTest : public ::testing::Test {
protected:
    // The resolution is set before the canvas exists, so the canvas is first fitted to a known
    // size. The world member is constructed before this body runs, and the objects are created
    // after it.
    UiTest() {
        Screen::SetResolution(1080, 1920);
        canvas = MakeCanvas("Canvas", 0);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = GameObject::Create(name, nullptr, true);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<CanvasScaler>();
        return c;
    }
    // A centred-anchor widget at `center` (canvas units from the parent's centre).
    template <class T = Image>
    T* Make(const std::string& name, Component* parent, glm::vec2 center, glm::vec2 size) {
        GameObject* go = GameObject::Create(name, parent->transform(), true);
        Rt(go)->SetSizeDelta(size);
        Rt(go)->SetAnchoredPosition(center);
        // Widgets other than Image get an Image first, which gives the pointer a graphic to hit.
        // For Image itself this step is skipped, or the object would carry two.
        if constexpr (!std::is_same_v<T, Image>) go->AddComponent<Image>();
        return go->AddComponent<T>();
    }
    GameObject* TopHit(glm::vec2 screen) {
        auto hits = events->RaycastAll(screen);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }
    // The press gets a frame of its own. The move and release then share the next frame, with the
    // move first so that the release happens at the new place. The pointer ends up released, ready
    // for another tap.
    void Tap(glm::vec2 down, glm::vec2 up) {
        Input::InjectPointerDown(down);
        tw.Frame();
        Input::InjectPointerMove(up);
        Input::InjectPointerUp(up);
        tw.Frame();
    }

    TestWorld tw;
    Canvas* canvas;
    EventSystem* events;
    const glm::vec2 center{540, 960};
};

TEST_F(UiTest, RectMathWithAnchorsPivotsAndScale) {
    // Canvas 1080x1920 with its origin at the lower-left; a 400x200 panel centred.
    GameObject* panel = GameObject::Create("Panel", canvas->transform(), true);
    Rt(panel)->SetSizeDelta({400, 200});
    ExpectRect(Rt(panel)->worldRect(), 340, 860, 400, 200, "panel");

    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expected;  // world, canvas units
    };
    // The panel spans 340 to 740 across and 860 to 1060 up. Size delta adds to the span between
    // the anchors: stretched, 400 - 20 = 380 wide and 200 - 40 = 160 high. The anchored position
    // runs from the anchor to the pivot: for the top-right case the pivot lands on 730, 1050, and
    // a 50 by 50 box hanging from there starts at 680, 1000.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {680, 1000, 50, 50}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 20}, {345, 865, 10, 20}},
        {"stretched row at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {340, 1030, 400, 30}},
    };
    for (const Case& c : cases) {
        // The case text doubles as the object's name, which the scaling check below uses to find
        // one child again.
        GameObject* go = GameObject::Create(c.what, panel->transform(), true);
        RectTransform* rt = Rt(go);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        ExpectRect(rt->worldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.what);
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchored.x, kEps) << c.what;
    }

    // Scaling the panel by 2 about its pivot doubles every child's rectangle around the centre.
    Rt(panel)->SetLocalScale({2, 2, 1});
    RectTransform* corner = Rt(panel->transform()->Find("top-right corner")->gameObject());
    // The corner child starts at 680, 1000, which is 140 and 40 from the panel's centre. Doubling
    // gives 280 and 80, so it now starts at 820, 1040 and is 100 wide and high. The two points
    // after this lie one unit either side of its left edge.
    ExpectRect(corner->worldRect(), 540 + 2 * 140, 960 + 2 * 40, 100, 100, "scaled corner");
    EXPECT_TRUE(corner->ContainsWorldPoint({540 + 2 * 140 + 1, 960 + 2 * 40 + 1}));
    EXPECT_FALSE(corner->ContainsWorldPoint({540 + 2 * 140 - 1, 960 + 2 * 40 + 1}));
    // A zero scale squeezes the rectangle to nothing, and there is no way back from a world point
    // to a local one. The point test has to answer no, even at the pivot itself.
    Rt(panel)->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(corner->ContainsWorldPoint(center));
}

TEST_F(UiTest, ResizingKeepsAnchoredPositionsAndOffsetsFillTheParent) {
    GameObject* panel = GameObject::Create("Panel", canvas->transform(), true);
    Rt(panel)->SetSizeDelta({400, 200});
    GameObject* title = GameObject::Create("Title", panel->transform(), true);
    Rt(title)->SetAnchors({0.5f, 1}, {0.5f, 1});
    Rt(title)->SetSizeDelta({100, 20});
    Rt(title)->SetAnchoredPosition({0, -15});
    // The panel grows after the title is placed. The anchored position is kept relative to the
    // anchor, so it stays -15 while the world position moves with the top edge, which is now at
    // 960 + 300.
    Rt(panel)->SetSizeDelta({400, 600});
    EXPECT_NEAR(Rt(title)->anchoredPosition().y, -15, kEps);
    EXPECT_NEAR(Rt(title)->worldRect().max().y, 960 + 300 - 15 + 10, kEps);  // still hangs from the top edge

    RectTransform* fill = Rt(GameObject::Create("Fill", panel->transform(), true));
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetOffsetMin({0, 0});
    fill->SetOffsetMax({0, 0});
    ExpectRect(fill->worldRect(), 340, 660, 400, 600, "fill");
    // Moving the lower-left offset leaves the upper-right corner where it was: the rectangle
    // starts 10 and 20 further in and loses the same from its size, 400 to 390 and 600 to 580.
    fill->SetOffsetMin({10, 20});
    ExpectRect(fill->worldRect(), 350, 680, 390, 580, "inset");
    EXPECT_EQ(fill->offsetMin(), glm::vec2(10, 20));
}

TEST_F(UiTest, CanvasScalerMatchesWidthOrHeightInLogSpace) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // The scale blends the logarithms of width over 1080 and height over 1920. For 1080x2400 the
    // ratios are 1 and 1.25; halfway between them in log space is the square root of 1.25, 1.118,
    // where a plain average would give 1.125. Likewise 2160x1920 gives the square root of 2.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},       {540, 960, 0.0f, 0.5f},    {540, 960, 1.0f, 0.5f},
        {1080, 2400, 0.0f, 1.0f},       {1080, 2400, 1.0f, 1.25f}, {1080, 2400, 0.5f, 1.118034f},
        {2160, 1920, 0.5f, 1.4142136f}, {1080, 1920, 7.0f, 1.0f},  // match clamps to 1
    };
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        Screen::SetResolution(c.width, c.height);
        // Applies the new resolution and match without running a frame. The canvas then measures
        // the screen divided by the scale: 1080x2400 at 1.25 becomes 864x1920.
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        const Rect r = canvas->rectTransform()->worldRect();
        ExpectRect(r, 0, 0, c.width / c.expected, c.height / c.expected, "canvas");
    }
    // A half-size screen still hits the same widget at the same relative spot.
    scaler->matchWidthOrHeight = 0.0f;
    Screen::SetResolution(540, 960);
    Image* button = Make("Button", canvas, {0, 0}, {100, 100});
    tw.Frame();
    EXPECT_EQ(TopHit({270, 480}), button->gameObject());
    EXPECT_EQ(TopHit({270 + 30, 480}), nullptr);  // 60 canvas units off the centre
}

TEST_F(UiTest, AFrameRefitsTheCanvasAfterAnythingItIsFittedFromChanges) {
    RectTransform* rt = canvas->rectTransform();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    struct Case {
        const char* what;
        void (*change)(RectTransform*, CanvasScaler*);
        glm::vec2 size;  // canvas units after the frame
    };
    // The cases build on one another, so their order matters. After the second the screen stays
    // 540x1200: matched on width the scale is 0.5 and the canvas 1080x2400; matched on height it
    // is 0.625, giving 864x1920. The later cases disturb the rectangle itself, and the frame must
    // bring it back to that size.
    const Case cases[] = {
        {"nothing", [](RectTransform*, CanvasScaler*) {}, {1080, 1920}},
        {"the screen", [](RectTransform*, CanvasScaler*) { Screen::SetResolution(540, 1200); }, {1080, 2400}},
        {"the scaler's match",
         [](RectTransform*, CanvasScaler* s) { s->matchWidthOrHeight = 1.0f; },
         {864, 1920}},
        {"the rectangle's size",
         [](RectTransform* r, CanvasScaler*) {
             r->SetSizeDelta({10, 10});
         },
         {864, 1920}},
        {"the rectangle's pivot",
         [](RectTransform* r, CanvasScaler*) {
             r->SetPivot({0, 0});
         },
         {864, 1920}},
        {"the rectangle's scale",
         [](RectTransform* r, CanvasScaler*) { r->SetLocalScale(glm::vec3(2)); },
         {864, 1920}},
        {"the rectangle's place",
         [](RectTransform* r, CanvasScaler*) {
             r->SetLocalPosition({5, 5, 5});
         },
         {864, 1920}},
    };
    tw.Frame();
    for (const Case& c : cases) {
        c.change(rt, scaler);
        tw.Frame();
        ExpectRect(rt->worldRect(), 0, 0, c.size.x, c.size.y, c.what);
        EXPECT_EQ(rt->pivot(), glm::vec2(0.5f)) << c.what;
    }
    // Fitted, it is not written again: nothing under it is marked changed.
    const uint64_t changes = rt->localChanges();
    // Both ways of updating are tried with nothing changed. If either wrote the same values again
    // the counter would rise, and whatever depends on it would be treated as changed.
    tw.Frame();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->localChanges(), changes);
}

TEST_F(UiTest, RaycastPicksTheTopmostAndSkipsWhatCannotBeHit) {
    // The tree is Back with Child inside it, then Front. Drawn depth first that is Back, Child,
    // Front, and hits come in the reverse order. No frame runs in this test, so raycasts must
    // reflect each change at once.
    Image* back = Make("Back", canvas, {0, 0}, {400, 400});
    Image* front = Make("Front", canvas, {0, 0}, {200, 200});
    Image* child = Make("Child", back, {0, 0}, {50, 50});
    EXPECT_EQ(TopHit(center), front->gameObject());  // later sibling is drawn over the earlier one's child
    auto hits = events->RaycastAll(center);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].gameObject, child->gameObject());
    EXPECT_EQ(hits[2].gameObject, back->gameObject());

    // A canvas with a higher sorting order wins whatever the hierarchy says.
    Canvas* overlay = MakeCanvas("Overlay", 5);
    Image* popup = Make("Popup", overlay, {0, 0}, {100, 100});
    EXPECT_EQ(TopHit(center), popup->gameObject());
    overlay->sortingOrder = -1;
    EXPECT_EQ(TopHit(center), front->gameObject());
    overlay->sortingOrder = 5;

    // A nested canvas sorts with its parent unless it overrides the sorting.
    GameObject* nested = GameObject::Create("Nested", canvas->transform(), true);
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    // 10 is above the overlay's 5, yet it has no effect until overrideSorting is set. Until then
    // the badge sorts with the main canvas at 0 and the popup stays on top.
    nestedCanvas->sortingOrder = 10;
    Image* badge = Make("Badge", nestedCanvas, {0, 0}, {20, 20});
    EXPECT_EQ(TopHit(center), popup->gameObject());
    nestedCanvas->overrideSorting = true;
    EXPECT_EQ(TopHit(center), badge->gameObject());
    nested->SetActive(false);

    // Inactive objects, non-targets and groups that let rays through are skipped.
    popup->gameObject()->SetActive(false);
    front->raycastTarget = false;
    EXPECT_EQ(TopHit(center), child->gameObject());
    // The group sits on Back and covers Back and Child alike. With the popup and Front already out
    // of play, nothing is left to hit at the centre. Disabling the component lifts its effect
    // without touching the flag.
    auto* group = back->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(TopHit(center), nullptr);
    group->SetEnabled(false);
    EXPECT_EQ(TopHit(center), child->gameObject());

    // A mask clips its children to its rectangle.
    back->gameObject()->AddComponent<RectMask2D>();
    // It spans x 690 to 790 while the mask ends at 740. The point at 720 is inside both; the one
    // at 770 is on the image but outside the mask, and so misses.
    Image* straddling = Make("Straddling", back, {200, 0}, {100, 100});
    EXPECT_EQ(TopHit(center + glm::vec2(180, 0)), straddling->gameObject());
    EXPECT_EQ(TopHit(center + glm::vec2(230, 0)), nullptr);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Button* a = Make<Button>("A", canvas, {-200, 0}, {100, 100});
    Button* b = Make<Button>("B", canvas, {200, 0}, {100, 100});
    int clicksA = 0, clicksB = 0;
    a->onClick.Add([&] { ++clicksA; });
    b->onClick.Add([&] { ++clicksB; });
    const glm::vec2 onA = center + glm::vec2(-200, 0), onB = center + glm::vec2(200, 0);

    // Written out instead of using Tap because the pressed state has to be seen between the two
    // frames.
    Input::InjectPointerDown(onA);
    tw.Frame();
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Pressed);
    Input::InjectPointerMove(onB);
    Input::InjectPointerUp(onB);
    tw.Frame();
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(clicksA + clicksB, 0);  // released over another button

    Tap(onA, onA + glm::vec2(5, 0));  // a small slip is still a tap
    EXPECT_EQ(clicksA, 1);

    // A spans x 290 to 390, so the release at 380 is still on it. With no drag handler on the
    // object, the distance alone does not cancel the click.
    Tap(onA, onA + glm::vec2(40, 0));  // a button does not drag, so a longer slip still clicks
    EXPECT_EQ(clicksA, 2);

    // Press and release injected between two frames still click.
    Input::InjectPointerDown(onB);
    // Both events wait for the same frame. They must be handled one after the other there, since
    // looking only at the pointer's final state would miss the tap.
    Input::InjectPointerUp(onB);
    tw.Frame();
    EXPECT_EQ(clicksB, 1);

    // The group is on the canvas object and so governs the buttons below it. The button's own flag
    // is tested separately afterwards: either one being off is enough to stop the click.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(onA, onA);
    EXPECT_EQ(clicksA, 2);
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Disabled);
    group->interactable = true;
    a->interactable = false;
    Tap(onA, onA);
    EXPECT_EQ(clicksA, 2);

    // A button under a higher panel is covered.
    a->interactable = true;
    // Created last under the same canvas, Cover is drawn over A and takes the press. It has no
    // click handler, so the press goes nowhere and the count stays at 2.
    Make("Cover", canvas, {-200, 0}, {300, 300});
    Tap(onA, onA);
    EXPECT_EQ(clicksA, 2);
}

// A holdable widget: sees press, drag and release, like a joystick.
class Holdable : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    // Press and release log the position but a drag logs the delta, so the log shows how far the
    // pointer moved since the previous event. Coordinates are cut to whole numbers to keep the
    // entries easy to compare.
    void OnPointerDown(const PointerEventData& d) override { log.push_back("down " + Pos(d.position)); }
    void OnDrag(const PointerEventData& d) override { log.push_back("drag " + Pos(d.delta)); }
    void OnPointerUp(const PointerEventData& d) override { log.push_back("up " + Pos(d.position)); }
    static std::string Pos(glm::vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    std::vector<std::string> log;
};

TEST_F(UiTest, PointerHandlersSeePressDragAndReleaseAndDragCancelsTheClick) {
    Image* pad = Make("Pad", canvas, {0, 0}, {400, 400});
    auto* stick = pad->gameObject()->AddComponent<Holdable>();
    auto* button = pad->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Input::InjectPointerDown({540, 960});
    tw.Frame();
    // Five pixels do not start a drag, so nothing is logged, but the position is still remembered.
    // The next delta is therefore measured from 545, 960, giving 15,10 and not 20,10 from the
    // press.
    Input::InjectPointerMove({545, 960});  // under the drag threshold
    tw.Frame();
    Input::InjectPointerMove({560, 970});
    tw.Frame();
    Input::InjectPointerMove({800, 970});  // off the pad: still its drag
    tw.Frame();
    Input::InjectPointerUp({800, 970});
    tw.Frame();
    EXPECT_EQ(stick->log,
              std::vector<std::string>({"down 540,960", "drag 15,10", "drag 240,0", "up 800,970"}));

    // Twenty pixels are enough to start a drag even though the move and release arrive in one
    // frame. The zero also covers the long drag above; the one-pixel slip after it does click.
    Tap({540, 960}, {560, 960});
    EXPECT_EQ(clicks, 0);  // a drag handler took the move
    Tap({540, 960}, {541, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PointerOverUiFollowsThePointer) {
    Make("Panel", canvas, {0, 0}, {100, 100});
    Input::InjectPointerMove(center);
    // The answer is worked out during the frame, so the injected move needs one before it shows.
    tw.Frame();
    EXPECT_TRUE(events->IsPointerOverUI());
    EXPECT_EQ(EventSystem::current(), events);
    Input::InjectPointerMove({10, 10});
    tw.Frame();
    EXPECT_FALSE(events->IsPointerOverUI());
}

TEST_F(UiTest, SliderClampsRoundsAndFollowsThePointer) {
    Slider* slider = Make<Slider>("Slider", canvas, {0, 0}, {1000, 40});
    std::vector<float> changes;
    slider->onValueChanged.Add([&](float v) { changes.push_back(v); });
    // The slider starts with a range of 0 to 1. Values are clamped before they are compared with
    // the old one, so 2 becomes 1 and is reported, setting 1 again is not, and -3 becomes 0. That
    // leaves exactly two events.
    slider->SetValue(2.0f);
    EXPECT_EQ(slider->value(), 1.0f);
    slider->SetValue(1.0f);  // no change, no event
    slider->SetValue(-3.0f);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(changes, std::vector<float>({1.0f, 0.0f}));

    slider->SetMaxValue(10.0f);
    // The value was 0 and is pulled up to the new minimum of 2.
    slider->SetMinValue(2.0f);  // the value moves into the new range
    EXPECT_EQ(slider->value(), 2.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->value(), 7.0f);
    // Position within the range, not the raw value: (7 - 2) / (10 - 2) = 5/8.
    EXPECT_NEAR(slider->normalizedValue(), 5.0f / 8.0f, 1e-6f);
    slider->SetValueWithoutNotify(3.0f);
    EXPECT_EQ(changes.back(), 7.0f);

    // Pressing three quarters along sets the value there; a fill follows.
    RectTransform* fill = Rt(GameObject::Create("Fill", slider->transform(), true));
    slider->fillRect = fill;
    slider->SetWholeNumbers(false);
    // The slider is 1000 wide and centred on 540, so it begins at x 40. Pressing 750 further in is
    // three quarters of the way: 2 + 8 * 0.75 = 8.
    Input::InjectPointerDown({40 + 750, 960});
    tw.Frame();
    EXPECT_NEAR(slider->value(), 2.0f + 8.0f * 0.75f, 1e-3f);
    EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4f);
    // x 0 lies left of the slider's start. The drag still belongs to the slider, and the value
    // stops at the minimum.
    Input::InjectPointerMove({0, 960});
    tw.Frame();
    EXPECT_EQ(slider->value(), 2.0f);
    Input::InjectPointerUp({0, 960});
    tw.Frame();
}

TEST_F(UiTest, InputFieldTakesTypedTextUntilReturnOrAPressElsewhere) {
    auto* field = Make<InputField>("Name", canvas, {0, 0}, {600, 80});
    auto* label = GameObject::Create("Label", field->transform(), true)->AddComponent<Text>();
    auto* hint = GameObject::Create("Hint", field->transform(), true)->AddComponent<Text>();
    field->textComponent = label;
    field->placeholder = hint;
    // Counted in characters, not bytes: the two Chinese characters typed below take six bytes in
    // UTF-8 but use only two of the four places.
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
    tw.Frame();
    EXPECT_TRUE(hint->enabled());

    Input::InjectText("ab");  // not focused yet: ignored
    tw.Frame();
    EXPECT_EQ(field->text(), "");
    Tap(center, center);
    EXPECT_TRUE(field->isFocused());
    Input::InjectText("关卡");
    tw.Frame();
    // The tab is dropped before it can use up a place, x and y fill the last two, and z no longer
    // fits.
    Input::InjectText("x\tyz");  // control characters dropped; the limit counts characters
    tw.Frame();
    EXPECT_EQ(field->text(), "关卡xy");
    EXPECT_EQ(label->text, "关卡xy");
    EXPECT_FALSE(hint->enabled());
    Input::InjectKeyDown(KeyCode::Backspace);
    tw.Frame();
    // The release and the next press go into the same frame, and the press must still count as a
    // new one. Two presses remove y and then x, leaving the Chinese text whole.
    Input::InjectKeyUp(KeyCode::Backspace);
    Input::InjectKeyDown(KeyCode::Backspace);
    tw.Frame();
    EXPECT_EQ(field->text(), "关卡");
    Input::InjectKeyUp(KeyCode::Backspace);
    Input::InjectKeyDown(KeyCode::Return);
    tw.Frame();
    Input::InjectKeyUp(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>({"关卡"}));

    Tap(center, center);
    // The field spans x 240 to 840, so 10, 10 is well outside it. Losing focus reports the end of
    // the edit just as Return did, and the text typed afterwards is ignored.
    Tap({10, 10}, {10, 10});  // a press elsewhere ends the edit too
    EXPECT_EQ(ended.size(), 2u);
    Input::InjectText("z");
    tw.Frame();
    EXPECT_EQ(field->text(), "关卡");
}

TEST_F(UiTest, LayoutGroupStacksChildrenAndTheFitterGrowsTheContent) {
    GameObject* list = GameObject::Create("List", canvas->transform(), true);
    Rt(list)->SetSizeDelta({300, 100});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    // The expectations below show the order: left 10, right 10, top 20, bottom 5.
    layout->padding = {10, 10, 20, 5};
    layout->spacing = 8;
    layout->childControlWidth = true;
    // Rows keep their own heights of 40, 50 and 60 and do not share spare space, which lets the
    // fitter derive the list's height from them.
    layout->childForceExpandHeight = false;
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        RectTransform* row = Rt(GameObject::Create("Row" + std::to_string(i), list->transform(), true));
        row->SetSizeDelta({50, 40.0f + 10 * i});
        rows.push_back(row);
    }
    // An inactive child must take neither height nor spacing; otherwise the total below would be
    // off by at least one gap of 8.
    GameObject::Create("Hidden", list->transform(), true)->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(list));

    // Adds up to 191: padding, three rows and the two gaps between them. The list began at 100, so
    // the fitter has to grow it.
    const float height = 20 + 40 + 8 + 50 + 8 + 60 + 5;
    EXPECT_NEAR(Rt(list)->size().y, height, kEps);
    const Rect listRect = Rt(list)->worldRect();
    // Walks down from the inside of the top padding. Each row must begin 8 below the bottom of the
    // one before it.
    float top = listRect.max().y - 20;
    for (RectTransform* row : rows) {
        const Rect r = row->worldRect();
        EXPECT_NEAR(r.max().y, top, kEps) << row->name();
        EXPECT_NEAR(r.x, listRect.x + 10, kEps) << row->name();
        EXPECT_NEAR(r.width, 280, kEps) << row->name();  // controlled and expanded across
        top = r.y - 8;
    }

    auto* row = GameObject::Create("Horizontal", canvas->transform(), true);
    Rt(row)->SetSizeDelta({300, 50});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = false;
    h->childAlignment = TextAnchor::MiddleCenter;
    h->spacing = 20;
    for (int i = 0; i < 2; ++i)
        Rt(GameObject::Create("Cell", row->transform(), true))->SetSizeDelta({50, 30});
    tw.Frame();  // the layout also runs every frame
    // Two cells of 50 and a gap of 20 make 120. Centred on 540 they start at 480, and a height of
    // 30 centred on 960 starts at 945.
    const Rect first = Rt(row->transform()->GetChild(0)->gameObject())->worldRect();
    ExpectRect(first, 540 - 60, 960 - 15, 50, 30, "centred row");
}

TEST_F(UiTest, ScrollRectNormalisedPositionAndDragStayWithinTheContent) {
    GameObject* view = GameObject::Create("View", canvas->transform(), true);
    Rt(view)->SetSizeDelta({400, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = Rt(GameObject::Create("Content", view->transform(), true));
    // Anchored to the view's top edge with the pivot at its own top, the content has y 0 when its
    // top is in view, and y grows as it scrolls down. The furthest it can go is 1000 - 400 = 600.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // top in view

    // The normalised position runs the other way from y: 1 is the top at y 0, 0 is the bottom at y
    // 600, and 0.5 lies at 300.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 600.0f, kEps);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, kEps);

    Input::InjectPointerDown(center);
    tw.Frame();
    Input::InjectPointerMove(center + glm::vec2(0, -100));
    tw.Frame();
    // From y 300, following the pointer 1000 down would put the content at -700. It must stop at 0
    // and still be there after the release.
    Input::InjectPointerMove(center + glm::vec2(0, -1000));  // far past the top: held at the edge
    tw.Frame();
    Input::InjectPointerUp(center + glm::vec2(0, -1000));
    tw.Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, kEps);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(UiTest, SetNativeSizeUsesTheSpritePixels) {
    Image* image = Make("Icon", canvas, {0, 0}, {10, 10});
    // With stretched anchors the size delta is relative to the parent, so it is not the size
    // itself. The check reads the resulting size, which has to come out at the sprite's 128 by 64.
    Rt(image)->SetAnchors({0, 0}, {1, 1});
    image->SetNativeSize();  // nothing to size by yet
    image->sprite = std::make_shared<Sprite>("Flag", glm::vec2(128, 64));
    image->SetNativeSize();
    EXPECT_EQ(Rt(image)->size(), glm::vec2(128, 64));
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

}  // namespace
