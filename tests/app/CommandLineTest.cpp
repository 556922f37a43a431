// The real binary's answers to command-line values it cannot use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// FORMDASH_BINARY must be set, since a null pointer cannot become a std::string; each test skips
// itself before it gets here. The arguments reach the shell unquoted, so it splits them into
// words.
Outcome RunBinary(const std::string& arguments) {
    const std::string command = std::string(std::getenv("FORMDASH_BINARY")) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Outcome outcome;
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) outcome.output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    // A pipe that could not be opened or a shell ended by a signal gives -1, which no normal exit
    // can return.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace

// Each refusal is one plain sentence naming the option; a seed is never wrapped.
TEST(CommandLine, ValuesOutOfRangeAreRefusedInPlainWords) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The large values sit just past a limit: 2147483648 is one above the largest 32-bit int, and
    // 18446744073709551616 is 2^64, which would become seed 0 if it wrapped.
    const Case cases[] = {
        {"--levels 0", "--levels must be 1 or more"},
        {"--levels -3", "--levels must be 1 or more"},
        {"--levels 2x", "--levels must be a whole number"},
        {"--levels 99999999999999999999", "--levels must be 1000000 or less"},
        {"--start-level 0", "--start-level must be 1 or more"},
        {"--start-level 2147483648", "--start-level must be 2147483647 or less"},
        {"--seed -1", "--seed must be a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed must be a whole number from 0 to 18446744073709551615"},
        {"--quit-after -1", "--quit-after must be a number of seconds, 0 or more"},
        {"--quit-after inf", "--quit-after must be a number of seconds, 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = RunBinary(c.arguments);
        EXPECT_NE(outcome.status, 0);
        // The whole output is compared, so a stray log line on either stream fails the case too.
        EXPECT_EQ(outcome.output, std::string(c.message) + "\nRun with --help for more information.\n");
    }
}

// The highest level a player can be sent to still plays, level after level.
TEST(CommandLine, TheLastPossibleLevelPlaysAndStays) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    const Outcome outcome =
        RunBinary("--levels 2 --start-level 2147483647 --seed 18446744073709551615 --report json");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // Adding one to 2147483647 in 32 bits would typically show up as a negative level.
    EXPECT_EQ(outcome.output.find("\"level\":-"), std::string::npos) << outcome.output;
    size_t lines = 0;
    // Two levels are played and both must report the same number, so the text has to occur twice;
    // searching from at + 1 steps past the match just counted.
    for (size_t at = outcome.output.find("\"level\":2147483647"); at != std::string::npos;
         at = outcome.output.find("\"level\":2147483647", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << outcome.output;
}
