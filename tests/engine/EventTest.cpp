/*
 * Pins down what Event does when its handlers are added, removed or cleared while it is being
 * invoked. Each table row wires a new Harness, whose handlers append their names to one shared
 * log, and the names logged by two invocations in a row are compared with the expected text. The
 * last test follows the handler count and shows through a sum which handlers ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

using Engine::Event;

// Handlers A, B and C log their names; each case wires what A (or B) does
// while the event runs, then the event is invoked twice.
struct Harness {
    Event<> event;
    std::string log;
    // Zero stands for "not added yet": rows that add C during a call test h.c to do it only once.
    Event<>::Id a = 0, b = 0, c = 0;
    int ownerB = 0;  // B is added under this owner

    // The name is logged before alsoDo runs, so it comes ahead of whatever a nested call logs. The
    // handler captures this, so a Harness must not be copied or moved once wired.
    Event<>::Id Logger(const char* name, std::function<void()> alsoDo = nullptr) {
        return event.Add([this, name, alsoDo] {
            log += name;
            if (alsoDo) alsoDo();
        });
    }
    std::string Calls() {
        log.clear();
        event.Invoke();
        std::string first = log;
        log.clear();
        event.Invoke();
        return first + "|" + log;
    }
};

struct Case {
    const char* what;
    std::function<void(Harness&)> wire;
    const char* calls;  // first call | second call
};

TEST(EventRule, RemovalAndAdditionDuringACall) {
    const std::vector<Case> cases = {
        {"nothing changes",
         [](Harness& h) {
             h.a = h.Logger("A");
             h.b = h.Logger("B");
         },
         "AB|AB"},
        {"a handler removes itself",
         [](Harness& h) {
             h.a = h.Logger("A", [&h] { h.event.Remove(h.a); });
             h.b = h.Logger("B");
         },
         "AB|B"},
        {"a handler removes a later one: it is not called in this call",
         [](Harness& h) {
             // h.b is still 0 when this handler is made. It is read through h when the handler
             // runs, after the next line has set it.
             h.a = h.Logger("A", [&h] { h.event.Remove(h.b); });
             h.b = h.Logger("B");
         },
         "A|A"},
        {"a handler removes an earlier one: it was called, and is gone next time",
         [](Harness& h) {
             h.a = h.Logger("A");
             h.b = h.Logger("B", [&h] { h.event.Remove(h.a); });
         },
         "AB|B"},
        {"a handler adds one: it runs from the next call",
         [](Harness& h) {
             h.a = h.Logger("A", [&h] {
                 if (!h.c) h.c = h.Logger("C");
             });
             h.b = h.Logger("B");
         },
         "AB|ABC"},
        {"a handler removes the one it just added: it never runs",
         [](Harness& h) {
             h.a = h.Logger("A", [&h] {
                 if (h.c) return;
                 h.c = h.Logger("C");
                 h.event.Remove(h.c);
             });
         },
         "A|A"},
        {"a handler clears the list",
         [](Harness& h) {
             h.a = h.Logger("A", [&h] { h.event.Clear(); });
             h.b = h.Logger("B");
         },
         "A|"},
        {"a handler removes every handler of an owner",
         [](Harness& h) {
             // The owner is known by its address alone; the value of ownerB plays no part.
             h.a = h.Logger("A", [&h] { h.event.Remove(&h.ownerB); });
             h.b = h.event.Add(&h.ownerB, [&h] { h.log += "B"; });
             h.c = h.event.Add(&h.ownerB, [&h] { h.log += "C"; });
         },
         "A|A"},
        {"removing an id twice or one never given changes nothing",
         [](Harness& h) {
             h.a = h.Logger("A", [&h] {
                 h.event.Remove(h.b);
                 h.event.Remove(h.b);
                 h.event.Remove(Event<>::Id{999});
             });
             h.b = h.Logger("B");
             h.c = h.Logger("C");
         },
         "AC|AC"},
        {"a call inside a call sees the handlers present when it starts",
         [](Harness& h) {
             h.a = h.Logger("A", [&h] {
                 // First call: the outer A logs A and adds C, the inner call logs A, B and C, then
                 // the outer call goes on to B but skips C, which came after it started. That is A
                 // + ABC + B = AABCB. This guard stops the inner A from invoking again without
                 // end.
                 if (h.c) return;
                 h.c = h.Logger("C");
                 h.event.Invoke();  // runs A (which now does nothing), B and the new C
             });
             h.b = h.Logger("B");
         },
         "AABCB|ABC"},
    };
    for (const Case& c : cases) {
        Harness h;
        c.wire(h);
        EXPECT_EQ(h.Calls(), c.calls) << c.what;
    }
}

TEST(EventRule, CountsOnlyTheHandlersStillInTheList) {
    Event<int> event;
    int sum = 0;
    Event<int>::Id second = 0;
    event.Add([&](int v) {
        sum += v;
        // Captured by reference, so it holds the id assigned below by the time the event runs.
        event.Remove(second);
        EXPECT_EQ(event.Count(), 1);  // the removed one no longer counts while the call runs
    });
    second = event.Add([&](int v) { sum += 100 * v; });
    event.Add(nullptr);  // an empty handler is not kept
    EXPECT_EQ(event.Count(), 2);
    event.Invoke(2);
    // 2 and not 202: the second handler was removed before its turn, so its 100 * 2 is missing.
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(event.Count(), 1);
    event.Clear();
    EXPECT_TRUE(event.Empty());
    event.Invoke(5);
    EXPECT_EQ(sum, 2);
}

}  // namespace
