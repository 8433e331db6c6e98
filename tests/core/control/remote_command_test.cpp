#include "core/control/remote_command.h"

#include <gtest/gtest.h>

namespace vorkel::control {
namespace {

using Kind = ParsedArguments::Kind;

struct ArgumentsCase {
    const char* name;
    QStringList arguments;
    Kind kind;
    RemoteCommand command;  // for kCommand
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) {
    *os << c.name;
}

class Arguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, ReadAsTheCommandTheyName) {
    const ArgumentsCase& c = GetParam();
    const ParsedArguments parsed =
        ParseArguments(c.arguments, QStringLiteral("/home/ann/Pictures"));
    EXPECT_EQ(parsed.kind, c.kind) << parsed.text.toStdString();
    if (c.kind == Kind::kCommand) {
        EXPECT_EQ(parsed.command, c.command);
    }
    if (c.kind == Kind::kBad) {
        EXPECT_FALSE(parsed.text.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    testing::Values(
        ArgumentsCase{"nothing starts Vorkel", {}, Kind::kStart, {}},
        // Qt's own options are Qt's, with or without their value.
        ArgumentsCase{"Qt options",
                      {"-platform", "offscreen", "-reverse", "-style=fusion"},
                      Kind::kStart,
                      {}},
        ArgumentsCase{"next", {"--next"}, Kind::kCommand, {Verb::kNext, {}, {}}},
        ArgumentsCase{"next on a monitor",
                      {"--next", "--monitor", "HDMI-1"},
                      Kind::kCommand,
                      {Verb::kNext, "HDMI-1", {}}},
        ArgumentsCase{"previous on a monitor",
                      {"--monitor=DP-2", "--previous"},
                      Kind::kCommand,
                      {Verb::kPrevious, "DP-2", {}}},
        ArgumentsCase{"toggle", {"--toggle-pause"}, Kind::kCommand, {Verb::kTogglePause, {}, {}}},
        ArgumentsCase{"status after Qt options",
                      {"-platform", "xcb", "--status"},
                      Kind::kCommand,
                      {Verb::kStatus, {}, {}}},
        // A relative path is the caller's: the running copy has a folder of its own.
        ArgumentsCase{"set a relative path",
                      {"--set", "../x/./beach.jpg"},
                      Kind::kCommand,
                      {Verb::kSet, {}, "/home/ann/x/beach.jpg"}},
        ArgumentsCase{"set an absolute path",
                      {"--set=/srv/a b.png"},
                      Kind::kCommand,
                      {Verb::kSet, {}, "/srv/a b.png"}},
        ArgumentsCase{"help", {"--help"}, Kind::kHelp, {}},
        ArgumentsCase{"two commands", {"--next", "--pause"}, Kind::kBad, {}},
        ArgumentsCase{"an unknown option", {"--nxet"}, Kind::kBad, {}},
        ArgumentsCase{"set without a file", {"--set"}, Kind::kBad, {}},
        ArgumentsCase{"set with an empty file", {"--set="}, Kind::kBad, {}},
        ArgumentsCase{"monitor without next", {"--pause", "--monitor", "A"}, Kind::kBad, {}},
        ArgumentsCase{"monitor alone", {"--monitor", "A"}, Kind::kBad, {}},
        ArgumentsCase{"a stray argument", {"--next", "now"}, Kind::kBad, {}}));

TEST(ArgumentsHelp, ListsEveryCommand) {
    const ParsedArguments parsed = ParseArguments({QStringLiteral("--help")}, QStringLiteral("/"));
    for (const char* option :
         {"--next", "--previous", "--pause", "--resume", "--toggle-pause", "--set <FILE>",
          "--exclude-current", "--status", "--quit", "--monitor <NAME>"}) {
        EXPECT_TRUE(parsed.text.contains(QLatin1String(option))) << option;
    }
}

TEST(ArgumentsRunningCopy, OnlyStatusAndQuitNeverStartOne) {
    EXPECT_FALSE(WantsRunningCopy(Verb::kStatus));
    EXPECT_FALSE(WantsRunningCopy(Verb::kQuit));
    EXPECT_TRUE(WantsRunningCopy(Verb::kNext));
    EXPECT_TRUE(WantsRunningCopy(Verb::kSet));
}

}  // namespace
}  // namespace vorkel::control
