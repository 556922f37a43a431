// The main() of every test program. Each test makes its own world, and a fresh
// world is a fresh game (its input, random sequence, screen, store binding,
// services and singletons are its own), so a test passes or fails the same
// whether ctest runs it alone or the whole program runs in any order (CI runs
// both).
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
