// The page's URL options: the same flags, values and refusals as the command line.
#include "app/query_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gloopa_app::ParseQueryOptions;
using gloopa_app::QueryToArgs;

TEST(QueryOptions, NamesBecomeFlagsWithTheirValues) {
    struct Case {
        const char* query;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?autoplay=1&levels=2&seed=7", {"--autoplay", "--levels", "2", "--seed", "7"}},
        {"autoplay", {"--autoplay"}},                           // a bare name switches on
        {"?autoplay=0&dev=false&levels=1", {"--levels", "1"}},  // switched off: left out
        {"?trace=1", {"--trace", "/dev/stdout"}},               // the console
        {"?trace=0", {}},
        {"?scene=Level%203&x=a+b", {"--scene", "Level 3", "--x", "a b"}},
        {"?&&levels=3&", {"--levels", "3"}},
        {"?levels=1%", {"--levels", "1%"}},  // a broken escape stays as it is
    };
    for (const Case& c : cases) EXPECT_EQ(QueryToArgs(c.query), c.args) << c.query;
}

TEST(QueryOptions, ParsedLikeTheCommandLine) {
    std::string error;
    auto o = ParseQueryOptions("?autoplay=1&levels=2&seed=99&scene=Level2&trace=1&dev=1", error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->autoplay);
    EXPECT_TRUE(o->dev);
    EXPECT_EQ(o->levels, 2);
    EXPECT_EQ(o->seed, 99);
    EXPECT_EQ(o->scene, "Level2");
    EXPECT_EQ(o->tracePath, "/dev/stdout");

    for (const char* bad : {"?levels=two", "?levels=-1", "?nosuchflag=1", "?seed="}) {
        error.clear();
        EXPECT_FALSE(ParseQueryOptions(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
