// The main() of every test program. Each test starts from the process-wide
// state a fresh process has, so a test passes or fails the same whether ctest
// runs it alone or the whole program runs in any order (CI runs both).
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        // The game's one random sequence, as seeded at start-up (`--seed` 1).
        Engine::Random::InitState(1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
