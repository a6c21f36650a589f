// The asset check: it must notice every way a picture can be missing or
// wrong, and say which file and what is wrong with it.

#include "assetcheck.h"
#include "compose.h"
#include "render.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using assettest::ScratchDir;
using roomescape::assetcheck::checkPictures;
using roomescape::assetcheck::Picture;
namespace fs = std::filesystem;

// Bakes a plain picture of the given logical size to ROOT/assets/<rel>.
void bakeInto(const ScratchDir& dir, const std::string& rel, int w, int h) {
    // The rectangle is sized in percent, so it fills the picture at whatever width and height the
    // case asks for.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                      "\" height=\"" + std::to_string(h) + "\"><rect width=\"100%\" height=\"100%\" fill=\"#369\"/></svg>";
    // One bake leaves the 1x file and its @2x and @4x siblings under assets/, which the cases
    // below then remove or overwrite.
    bake::Composer composer(dir / "lib");
    bake::bakePicture(composer.composeText(svg, rel), {dir / ("assets/" + rel)}, rel);
}

// One row of the table: a single fault done to a good set of files, and the single problem it must
// raise. The file is named with its scale suffix, relative to the scratch root.
struct CheckCase {
    const char* what;
    std::function<void(const ScratchDir&)> spoil;  // what goes wrong after a good bake
    std::string file;                              // the file the problem must name ("" = none)
    std::string fragment;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's description in its
// messages; without it the struct would show as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class AssetCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AssetCheck, FindsTheFaultyVariant) {
    // Each row bakes into its own folder, so one row's damage cannot reach the next.
    ScratchDir dir;
    bakeInto(dir, "home.png", 57, 57);
    bakeInto(dir, "rooms/room1/view.jpg", 384, 402);
    const auto& c = GetParam();
    // The undamaged row passes nullptr, and calling an empty std::function would throw.
    if (c.spoil) c.spoil(dir);
    // The sizes listed are those of the 1x files; the larger variants are expected at a multiple,
    // so 384x402 means 1536x1608 at @4x.
    auto problems = checkPictures(dir.path(), {{"assets/home.png", 57, 57}, {"assets/rooms/room1/view.jpg", 384, 402}});
    if (c.file.empty()) {
        EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : describe(problems[0]));
        return;
    }
    // An assertion that stops the test, because the next lines index problems[0]. Exactly one
    // problem also shows that the five untouched variants raise no false alarm.
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_EQ(problems[0].file, c.file) << c.what;
    EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << c.what << ": " << problems[0].message;
}

void copyOver(const ScratchDir& dir, const std::string& from, const std::string& to) {
    // The target was already baked, and copy_file reports an error on an existing file unless told
    // to overwrite.
    fs::copy_file(dir / from, dir / to, fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetCheck,
    ::testing::Values(
        CheckCase{"all present and right", nullptr, "", ""},
        CheckCase{"a missing @2x", [](const ScratchDir& d) { fs::remove(d / "assets/home@2x.png"); },
                  "assets/home@2x.png", "no such file"},
        CheckCase{"an @4x at the 2x size",
                  [](const ScratchDir& d) { copyOver(d, "assets/rooms/room1/view@2x.jpg", "assets/rooms/room1/view@4x.jpg"); },
                  "assets/rooms/room1/view@4x.jpg", "768x804 pixels, expected 1536x1608"},
        CheckCase{"a 1x that is really the @2x",
                  [](const ScratchDir& d) { copyOver(d, "assets/home@2x.png", "assets/home.png"); },
                  "assets/home.png", "114x114 pixels, expected 57x57"},
        CheckCase{"a .png that holds a JPEG",
                  [](const ScratchDir& d) {
                      // Baked at the same 57x57 as the picture it replaces, so only the format is
                      // wrong. The extra tmp files are not in the checked list and add no problem.
                      bakeInto(d, "tmp.jpg", 57, 57);
                      copyOver(d, "assets/tmp.jpg", "assets/home.png");
                  },
                  "assets/home.png", "holds a JPEG"},
        CheckCase{"a file cut short",
                  [](const ScratchDir& d) { d.write("assets/home@4x.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)); },
                  "assets/home@4x.png", "truncated"},
        CheckCase{"a JPEG cut off before its frame header",
                  [](const ScratchDir& d) { d.write("assets/rooms/room1/view.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)); },
                  "assets/rooms/room1/view.jpg", "JPEG"},
        CheckCase{"a text file in place of a picture",
                  [](const ScratchDir& d) { d.write("assets/home@2x.png", "not a picture"); },
                  "assets/home@2x.png", "not a PNG or JPEG"}));

TEST(PictureList, ReadsPathsAndSizesAndRefusesMalformedLines) {
    struct Case {
        const char* text;
        bool ok;
        size_t count;
        const char* errorFragment;
    } cases[] = {
        {"assets/home.png 57 57\n# comment\n\n  assets/play.png 105 105\r\n", true, 2, ""},
        {"", true, 0, ""},
        {"assets/home.png 57\n", false, 0, "line 1"},
        {"assets/a.png 5 5\nassets/home.png 57 57 extra\n", false, 0, "line 2"},
        {"assets/home.png 0 57\n", false, 0, "line 1"},
        {"assets/home.png wide 57\n", false, 0, "line 1"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        auto list = roomescape::assetcheck::readPictureList(in, &error);
        // Stops on a mismatch, so the size below is never read from an empty optional.
        ASSERT_EQ(list.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(list->size(), c.count) << c.text;
        } else {
            EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.text << ": " << error;
        }
    }
    std::istringstream in("assets/numpad/clear.png 81 35\n");
    auto list = roomescape::assetcheck::readPictureList(in);
    // The && keeps size() from being called when the list was refused.
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0].path, "assets/numpad/clear.png");
    EXPECT_EQ((*list)[0].width, 81);
    EXPECT_EQ((*list)[0].height, 35);
}

TEST(VariantPath, PutsTheScaleBeforeTheExtension) {
    using roomescape::assetcheck::variantPath;
    EXPECT_EQ(variantPath("assets/rooms/room1/room_1_closed.jpg", 1), "assets/rooms/room1/room_1_closed.jpg");
    EXPECT_EQ(variantPath("assets/rooms/room1/room_1_closed.jpg", 2), "assets/rooms/room1/room_1_closed@2x.jpg");
    EXPECT_EQ(variantPath("assets/numpad/0.png", 4), "assets/numpad/0@4x.png");
    // The folder name has a dot too: the suffix must go before the last dot of the path, not the
    // first.
    EXPECT_EQ(variantPath("assets/v1.2/pic.png", 2), "assets/v1.2/pic@2x.png");
}

}  // namespace
