// What a dialog tool's answer becomes: the one path it printed, the default
// extension, the must-exist rule, the game's path form, and never a path cut short.
#include "platform/dialog/ChosenPath.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using namespace platform::dialog;

// Feeds chosenPath the text a dialog tool would print and compares the path it returns, or its
// refusal. The fixture fills a scratch folder with awkward names and prepares a request that
// demands an existing file and offers "wmv" as default extension. Single tests change the request
// before the call. Output goes in as UTF-8, and accepted paths come back in Shift-JIS.
class ChosenPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a \"b\" 'c' $(d).wmv", "line\nfeed.avi", "plain", "clip.wmv", "動画.mpg",
                                 "caf\xc3\xa9.wmv"}) {
            folder.write(name, "x");
        }
        // A folder with a fitting name, to show that must-exist asks for a file.
        std::filesystem::create_directory(folder.file("dir.wmv"));
        request.fileName = buffer;
        request.flags = flag::FILE_MUST_EXIST;
        request.defaultExtension = "wmv";
    }

    test::ScratchFolder folder;
    // The size is the limit for a path with its closing zero.
    std::vector<char> buffer = std::vector<char>(260, '\0');
    OpenFileRequest request;
};

TEST_F(ChosenPath, TheLineTheToolPrinted)
{
    struct Case {
        std::string output;
        std::optional<std::string> path; // relative to the folder
    };
    const Case cases[] = {
        {"a \"b\" 'c' $(d).wmv\n", "a \"b\" 'c' $(d).wmv"},
        {"a \"b\" 'c' $(d).wmv", "a \"b\" 'c' $(d).wmv"},
        {"line\nfeed.avi\n", "line\nfeed.avi"},   // only the last line feed ends the answer
        {"clip\n", "clip.wmv"},                   // typed without its extension
        {"plain\n", "plain"},                     // a file of exactly that name
        {"動画.mpg\n", "\x93\xae\x89\xe6.mpg"},
        {"missing.wmv\n", std::nullopt},
        {"missing\n", std::nullopt},
        {"dir.wmv\n", std::nullopt},
        {"clip.wmv\n\n", std::nullopt},
        {"caf\xc3\xa9.wmv\n", "caf\xfd" "00E9.wmv"}, // no Shift-JIS form: the escape form
    };
    for (const Case& c : cases) {
        const auto path = chosenPath(folder.file(c.output), request);
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.output;
        if (c.path) {
            EXPECT_EQ(*path, folder.path() + "/" + *c.path) << c.output;
        }
    }
    for (const std::string output : {"", "\n", "/"}) {
        EXPECT_FALSE(chosenPath(output, request).has_value()) << output;
    }
    EXPECT_FALSE(chosenPath(folder.file("clip.wmv") + std::string(1, '\0') + "x", request).has_value());
}

TEST_F(ChosenPath, WithoutMustExistAnyNameGoes)
{
    request.flags = 0;
    // The extension is added to a name without one, even when neither file exists; missing.avi
    // below keeps its own.
    EXPECT_EQ(chosenPath(folder.file("missing\n"), request), folder.file("missing.wmv"));
    EXPECT_EQ(chosenPath(folder.file("missing.avi\n"), request), folder.file("missing.avi"));
    request.defaultExtension.clear();
    EXPECT_EQ(chosenPath(folder.file("missing\n"), request), folder.file("missing"));
}

TEST_F(ChosenPath, APathMustFitTheBufferWithItsZero)
{
    request.flags = 0;
    const std::string prefix = folder.path() + "/";
    for (const std::size_t length : {std::size_t{259}, std::size_t{260}}) {
        const std::string path = prefix + std::string(length - prefix.size() - 4, 'n') + ".wmv";
        ASSERT_EQ(path.size(), length);
        const auto chosen = chosenPath(path + "\n", request);
        EXPECT_EQ(chosen.has_value(), length == 259) << length;
    }
    // Two bytes a character in Shift-JIS, three in UTF-8: the Shift-JIS length counts.
    const std::size_t characters = (259 - prefix.size() - 4) / 2;
    std::string wide;
    for (std::size_t i = 0; i < characters; ++i) {
        wide += "動";
    }
    EXPECT_GT((prefix + wide + ".wmv").size(), 260u);
    EXPECT_TRUE(chosenPath(prefix + wide + ".wmv\n", request).has_value());
    EXPECT_FALSE(chosenPath(prefix + wide + "動.wmv\n", request).has_value());
    // An escaped character counts with its escape's five bytes.
    const std::string accents((259 - prefix.size() - 4) / 5, 'e');
    std::string escaped;
    for (std::size_t i = 0; i < accents.size(); ++i) {
        escaped += "\xc3\xa9";
    }
    EXPECT_EQ(chosenPath(prefix + escaped + ".wmv\n", request).value_or("").size(),
              prefix.size() + 5 * accents.size() + 4);
    EXPECT_FALSE(chosenPath(prefix + escaped + "\xc3\xa9.wmv\n", request).has_value());
}

} // namespace
