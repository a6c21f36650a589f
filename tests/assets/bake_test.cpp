// The picture baker: how props are placed, what a baked picture looks like
// at each scale, and that bad input fails loudly without touching old files.

#include "compose.h"
#include "render.h"
#include "assetcheck.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using assettest::PngPixels;
using assettest::ScratchDir;
namespace fs = std::filesystem;

// Most tests here make a fresh scratch folder, compose SVG text with bake::Composer, render or
// bake it, and read the results back from disk as pixels, header facts or raw bytes. Three tables
// drive the parameterised suites: where a placed prop's pixels land, what a compose error says,
// and how the command line tool refuses bad arguments. The props come from writeLib, which runs
// before the Composer that reads them is made. The tool is run through the shell as its own
// process and judged by exit status, stderr and the files left under out/.
constexpr const char* kSvg = "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// A small library of props for the tests.
void writeLib(const ScratchDir& dir) {
    // Wraps the body in a root that declares both namespaces and saves it as lib/<name>.svg, the
    // file that href="lib:<name>" has to find.
    auto prop = [&](const std::string& name, const std::string& attrs, const std::string& body) {
        dir.write("lib/" + name + ".svg", std::string("<svg ") + kSvg + " " + attrs + ">" + body + "</svg>");
    };
    // The fill is currentColor, so the square is red from its own root unless the placing <use>
    // gives another colour.
    prop("square", "width=\"10\" height=\"10\" color=\"#ff0000\"",
         "<rect width=\"10\" height=\"10\" fill=\"currentColor\"/>");
    // Two props that both name their gradient "g": each copy must keep its own.
    prop("grad-red", "width=\"10\" height=\"10\"",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" "
         "stop-color=\"#f00\"/></linearGradient></defs><rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>");
    // Both stops of a gradient share one colour, so the fill is flat and one pixel tells which "g"
    // was used. If the ids clashed, one prop would be painted in the other's colour.
    prop("grad-blue", "width=\"10\" height=\"10\"",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#00f\"/><stop offset=\"1\" "
         "stop-color=\"#00f\"/></linearGradient></defs><rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>");
    // The viewBox starts at (5, 5), where the rect also starts, so the rect fills the prop
    // exactly. Placed at (20, 20) it must cover 20 to 30; with the viewBox origin ignored it would
    // cover 25 to 35.
    prop("offset", "width=\"10\" height=\"10\" viewBox=\"5 5 10 10\"",
         "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\" fill=\"#00ff00\"/>");
    // The square sits at x 10 of a prop 20 wide, so the left half stays empty. Placed at y 20,
    // blue covers x 10 to 20 and y 20 to 30.
    prop("nested", "width=\"20\" height=\"10\"", "<use href=\"lib:square\" x=\"10\" color=\"#0000ff\"/>");
    // The inner square takes whatever colour this prop ends up with: its own green by default, or
    // the one given where it is placed.
    prop("passes-colour", "width=\"10\" height=\"10\" color=\"#00ff00\"", "<use href=\"lib:square\" color=\"inherit\"/>");
    // These two place each other, so neither can ever be composed. Starting from loop-a, the error
    // must spell out the chain in the order it was walked.
    prop("loop-a", "width=\"10\" height=\"10\"", "<use href=\"lib:loop-b\"/>");
    prop("loop-b", "width=\"10\" height=\"10\"", "<use href=\"lib:loop-a\"/>");
    // Written directly because the helper above would add the closing </svg>; here both elements
    // must stay open.
    dir.write("lib/broken.svg", std::string("<svg ") + kSvg + " width=\"10\" height=\"10\"><rect>");
}

enum class Colour { Red, Green, Blue, Clear };

// Works on straight colour, so a red edge pixel at half coverage, alpha 128, still reads as r 255
// and counts as Red. Probes therefore keep clear of the edges. Clear means no recognised colour; a
// test that needs true transparency looks at alpha itself.
Colour classify(const assettest::Rgba& p) {
    if (p.a < 30) return Colour::Clear;
    if (p.r > 200 && p.g < 60 && p.b < 60) return Colour::Red;
    if (p.g > 200 && p.r < 60 && p.b < 60) return Colour::Green;
    if (p.b > 200 && p.r < 60 && p.g < 60) return Colour::Blue;
    return Colour::Clear;  // anything else counts as a miss
}

// Pixel positions in the baked PNG. The placement tests render at scale 1, so these are also
// canvas units.
struct Probe {
    int x, y;
    Colour want;
};

struct PlacementCase {
    const char* what;
    const char* use;  // the element placed on a 40x40 transparent canvas
    std::vector<Probe> probes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a parameter would be printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class PropPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PropPlacement, DrawsThePropWhereTheUseSays) {
    ScratchDir dir;
    writeLib(dir);
    const auto& c = GetParam();
    // Nothing is painted behind the prop, so a pixel the prop does not reach keeps alpha 0.
    std::string source = std::string("<svg ") + kSvg + " width=\"40\" height=\"40\">" + c.use + "</svg>";
    bake::Composer composer(dir / "lib");
    bake::Composed picture = composer.composeText(source, "placement.png.svg");
    fs::path out = dir / "out/p.png";
    // The test has not made out/, so this step also has to create the folder.
    bake::writeAtomically(out, bake::renderPicture(picture, 1, bake::Format::Png, "placement"));
    PngPixels png(out);
    // Must stop the test here: a surface that failed to load has no pixel data for at() to read.
    ASSERT_TRUE(png.ok());
    for (const auto& p : c.probes)
        EXPECT_EQ(classify(png.at(p.x, p.y)), p.want) << c.what << " at (" << p.x << ", " << p.y << ")";
}

// Most cases probe inside the expected box and just beyond it. For scale(2) with a move to (5, 5),
// the box 5 to 15 becomes 10 to 30, so 12 and 27 are red and 7 is clear. Had the move been applied
// outside the scale, the box would be 5 to 25, and 7 and 27 would swap results.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropPlacement,
    ::testing::Values(
        PlacementCase{"x and y move the prop's top left corner",
                      R"(<use href="lib:square" x="20" y="10"/>)",
                      {{25, 15, Colour::Red}, {15, 15, Colour::Clear}, {25, 25, Colour::Clear}}},
        PlacementCase{"a width alone scales both ways", R"(<use href="lib:square" width="20"/>)",
                      {{15, 15, Colour::Red}, {25, 5, Colour::Clear}, {5, 25, Colour::Clear}}},
        PlacementCase{"width and height stretch the prop to the box",
                      R"(<use href="lib:square" width="30" height="10"/>)",
                      {{25, 5, Colour::Red}, {5, 15, Colour::Clear}}},
        PlacementCase{"a height alone scales both ways", R"(<use href="lib:square" height="30"/>)",
                      {{25, 25, Colour::Red}, {35, 5, Colour::Clear}}},
        PlacementCase{"transform acts outside the move, as on a plain <use>",
                      R"svg(<use href="lib:square" x="5" y="5" transform="scale(2)"/>)svg",
                      {{27, 27, Colour::Red}, {12, 12, Colour::Red}, {7, 7, Colour::Clear}}},
        PlacementCase{"color recolours a currentColor prop",
                      R"(<use href="lib:square" color="#0000ff"/>)", {{5, 5, Colour::Blue}}},
        PlacementCase{"xlink:href places a prop too", R"(<use xlink:href="lib:square" x="30"/>)",
                      {{35, 5, Colour::Red}, {5, 5, Colour::Clear}}},
        PlacementCase{"a prop's viewBox origin lands on x and y",
                      R"(<use href="lib:offset" x="20" y="20"/>)",
                      {{21, 21, Colour::Green}, {29, 29, Colour::Green}, {19, 19, Colour::Clear},
                       {31, 31, Colour::Clear}}},
        PlacementCase{"props place props, with their own colours",
                      R"(<use href="lib:nested" y="20"/>)",
                      {{15, 25, Colour::Blue}, {5, 25, Colour::Clear}}},
        PlacementCase{"color=\"inherit\" hands the placing colour on to a nested prop",
                      R"(<use href="lib:passes-colour" color="#0000ff"/><use href="lib:passes-colour" x="20"/>)",
                      {{5, 5, Colour::Blue}, {25, 5, Colour::Green}}},
        PlacementCase{"other attributes go onto the placed group",
                      R"(<use href="lib:square" opacity="0"/>)", {{5, 5, Colour::Clear}}},
        PlacementCase{"two props with the same inner ids each keep their own",
                      R"(<use href="lib:grad-red"/><use href="lib:grad-blue" x="20"/><use href="lib:grad-red" y="20"/>)",
                      {{5, 5, Colour::Red}, {25, 5, Colour::Blue}, {5, 25, Colour::Red}}}));

struct ErrorCase {
    const char* what;
    // Owns its text, because doc() builds most of these at run time and a plain pointer would
    // outlive the temporary string.
    std::string source;
    std::vector<std::string> fragments;  // each must appear in the message
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class ComposeErrors : public ::testing::TestWithParam<ErrorCase> {};

// The path passed to composeText is just a label for messages; no such file is written. An
// exception of another type than BakeError is not caught here and fails the case.
TEST_P(ComposeErrors, NameTheFileAndTheFault) {
    ScratchDir dir;
    writeLib(dir);
    const auto& c = GetParam();
    bake::Composer composer(dir / "lib");
    try {
        composer.composeText(c.source, "art/room.jpg.svg");
        FAIL() << c.what << ": no error";
    } catch (const bake::BakeError& e) {
        std::string msg = e.what();
        for (const auto& f : c.fragments) EXPECT_NE(msg.find(f), std::string::npos) << c.what << ": " << msg;
    }
}

// Passing an empty size leaves width and height off the root, which is how the "no logical size"
// case is made.
std::string doc(const std::string& body, const std::string& size = "width=\"10\" height=\"10\"") {
    return std::string("<svg ") + kSvg + " " + size + ">" + body + "</svg>";
}

// The malformed source is spelled out rather than built with doc() so that its line breaks are
// known: the </svg> that meets the open <g> stands on the third line, which the message must name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeErrors,
    ::testing::Values(
        ErrorCase{"unknown prop", doc(R"(<use href="lib:nothing"/>)"),
                  {"art/room.jpg.svg", "unknown prop \"lib:nothing\""}},
        ErrorCase{"props that place each other", doc(R"(<use href="lib:loop-a"/>)"),
                  {"circle", "loop-a -> loop-b -> loop-a"}},
        ErrorCase{"malformed XML", "<svg width=\"10\" height=\"10\">\n<g>\n</svg>",
                  {"art/room.jpg.svg", "not well-formed", "line 3"}},
        ErrorCase{"malformed prop", doc(R"(<use href="lib:broken"/>)"), {"broken.svg", "not well-formed"}},
        ErrorCase{"no logical size", doc("", ""), {"art/room.jpg.svg", "needs width"}},
        ErrorCase{"fractional size", doc("", "width=\"10.5\" height=\"10\""), {"whole number", "10.5"}},
        ErrorCase{"root is not svg", "<g width=\"10\" height=\"10\"/>", {"not <svg>"}},
        ErrorCase{"a file outside the picture", doc(R"(<image href="photo.png" width="5" height="5"/>)"),
                  {"photo.png", "self-contained"}},
        ErrorCase{"lib: on something other than use", doc(R"(<image href="lib:square"/>)"),
                  {"<use href=\"lib:...\"/>"}},
        ErrorCase{"a prop name that climbs out of the library", doc(R"(<use href="lib:../secret"/>)"),
                  {"not a prop name"}},
        ErrorCase{"a placement that is not a number", doc(R"(<use href="lib:square" x="left"/>)"),
                  {"x=\"left\"", "not a number"}}));

// A 30x20 picture: its left half red, its right half empty.
constexpr const char* kHalfRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="15" height="20" fill="#f00"/></svg>)";

TEST(Baking, EveryVariantIsTheLogicalSizeTimesItsScaleAndDrawnAtThatScale) {
    ScratchDir dir;
    // No library is written for this test; the picture places no props, so the missing lib folder
    // does not matter.
    bake::Composer composer(dir / "lib");
    bake::Composed picture = composer.composeText(kHalfRed, "half.svg");
    // One call writes three scales for both names, so six files are expected: half, half@2x and
    // half@4x, as .png and as .jpg.
    bake::bakePicture(picture, {dir / "out/half.png", dir / "out/half.jpg"}, "half.svg");

    for (int scale : {1, 2, 4}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        std::string suffix = scale == 1 ? "" : "@" + std::to_string(scale) + "x";
        PngPixels png(dir / ("out/half" + suffix + ".png"));
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(png.width(), 30 * scale);
        EXPECT_EQ(png.height(), 20 * scale);
        // Drawn at the scale, not a small drawing on a big canvas.
        EXPECT_EQ(classify(png.at(14 * scale, 19 * scale)), Colour::Red);
        // At scale 4 the red must end at x 60 and y 80, so (56, 76) is red and (64, 4) empty. A
        // drawing left at its logical size would end at x 15 and y 20 and miss the first probe.
        EXPECT_EQ(classify(png.at(16 * scale, 1 * scale)), Colour::Clear);
        // Needs alpha of exactly 0, which classify cannot show, since it also returns Clear for
        // faint pixels and unknown colours.
        EXPECT_EQ(png.at(29 * scale, 10 * scale).a, 0) << "a PNG keeps its transparency";

        auto png1 = roomescape::assetcheck::readImageInfo(dir / ("out/half" + suffix + ".png"));
        ASSERT_TRUE(png1);
        EXPECT_TRUE(png1->alpha);
        // The JPEG is judged by its header alone, because PngPixels can load nothing but PNG.
        auto jpg = roomescape::assetcheck::readImageInfo(dir / ("out/half" + suffix + ".jpg"));
        ASSERT_TRUE(jpg);
        EXPECT_EQ(jpg->format, roomescape::assetcheck::ImageFormat::Jpeg);
        EXPECT_EQ(jpg->width, 30 * scale);
        EXPECT_EQ(jpg->height, 20 * scale);
    }
}

TEST(Baking, ASizedPictureIsDrawnAtThatSizeOnceWithNoVariants) {
    ScratchDir dir;
    bake::Composer composer(dir / "lib");
    bake::Composed picture = composer.composeText(kHalfRed, "half.svg");
    // 45 wide keeps 30x20's proportions at 45x30; the drawing is scaled, not cropped.
    bake::bakePictureSized(picture, 45, {dir / "out/half.png"}, "half.svg");
    PngPixels png(dir / "out/half.png");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 45);
    EXPECT_EQ(png.height(), 30);
    // The factor is 45 / 30 = 1.5, so the red edge falls at 22.5: column 21 is inside and column
    // 24 outside. Row 29 is the last one, which an unscaled drawing, ending at 20, would not
    // reach.
    EXPECT_EQ(classify(png.at(21, 29)), Colour::Red);
    EXPECT_EQ(classify(png.at(24, 1)), Colour::Clear);
    EXPECT_FALSE(fs::exists(dir / "out/half@2x.png"));
    EXPECT_FALSE(fs::exists(dir / "out/half@4x.png"));
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Baking, OneSourceCanBecomeSeveralPictures) {
    ScratchDir dir;
    bake::Composer composer(dir / "lib");
    bake::Composed picture = composer.composeText(kHalfRed, "half.svg");
    bake::bakePicture(picture, {dir / "a/tv.png", dir / "b/tv.png"}, "half.svg");
    for (const char* v : {"tv.png", "tv@2x.png", "tv@4x.png"}) {
        // Stops before the comparison, because two missing files would both read as empty and so
        // look equal.
        ASSERT_TRUE(fs::exists(dir / "a" / v)) << v;
        EXPECT_EQ(slurp(dir / "a" / v), slurp(dir / "b" / v)) << v;
    }
}

// Lists regular files relative to root, sorted because directory order is unspecified. A root that
// does not exist gives an empty list, where the iterator would throw; tests that expect no output
// depend on this.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Baking, AFailureLeavesTheOldFilesAsTheyWereAndNoLeftovers) {
    ScratchDir dir;
    // The good output is named first and already exists, so a baker that wrote files as it went
    // would overwrite this text before reaching the bad one.
    dir.write("out/half.png", "old picture");
    bake::Composer composer(dir / "lib");
    bake::Composed picture = composer.composeText(kHalfRed, "half.svg");
    // The second output cannot be made, so nothing may be written.
    EXPECT_THROW(bake::bakePicture(picture, {dir / "out/half.png", dir / "out/half.gif"}, "half.svg"),
                 bake::BakeError);
    EXPECT_EQ(slurp(dir / "out/half.png"), "old picture");
    // Comparing the full list also catches stray @2x and @4x variants and temporary files.
    EXPECT_EQ(filesUnder(dir / "out"), std::vector<std::string>{"half.png"});
}

struct ToolRun {
    int status;
    std::string err;
};

// The arguments go to the shell as they are, so callers quote their own paths. The captured stderr
// lies in the scratch root, outside out/, and so is not counted as output.
ToolRun runBake(const ScratchDir& dir, const std::string& args) {
    std::string cmd = std::string("'") + ROOMESCAPE_BAKE_TOOL + "' " + args + " 2> '" +
                      (dir / "stderr.txt").string() + "' > /dev/null";
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 2 arrives as
    // 512. A run that did not exit normally becomes -1, which still counts as failure.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "stderr.txt")};
}

struct CliCase {
    const char* what;
    std::string source;  // written to src.png.svg unless empty
    std::string args;    // after the tool name; SRC and OUT are replaced
    std::string fragment;
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.what; }

class BakeTool : public ::testing::TestWithParam<CliCase> {};

TEST_P(BakeTool, RefusesBadInputWithAMessageAndWritesNothing) {
    ScratchDir dir;
    writeLib(dir);
    const auto& c = GetParam();
    // An empty source leaves the file unwritten, which is what the "missing source" case needs.
    if (!c.source.empty()) dir.write("src.png.svg", c.source);
    std::string args = c.args;
    auto replace = [&](const std::string& key, const std::string& value) {
        for (size_t at; (at = args.find(key)) != std::string::npos;) args.replace(at, key.size(), value);
    };
    // The keys are upper case so that options such as --lib are left alone, and the values bring
    // their own shell quotes.
    replace("LIB", "'" + (dir / "lib").string() + "'");
    replace("SRC", "'" + (dir / "src.png.svg").string() + "'");
    replace("OUT", "'" + (dir / "out/pic.png").string() + "'");
    ToolRun r = runBake(dir, args);
    EXPECT_NE(r.status, 0) << c.what;
    // The status alone would prove little, since the shell also returns non-zero when it cannot
    // start the tool; the message shows that the intended check refused the input.
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.what << ": " << r.err;
    EXPECT_TRUE(filesUnder(dir / "out").empty()) << c.what;
}

// The cases about options and missing outputs use doc(""), a valid empty picture, so that the
// arguments are the sole reason to refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, BakeTool,
    ::testing::Values(
        CliCase{"missing source", "", "--lib LIB SRC OUT", "cannot open"},
        CliCase{"malformed source", "<svg width=\"4\" height=\"4\"><rect", "--lib LIB SRC OUT", "not well-formed"},
        CliCase{"unknown prop", doc(R"(<use href="lib:nope"/>)"), "--lib LIB SRC OUT", "lib:nope"},
        CliCase{"no output named", doc(""), "--lib LIB SRC", "usage"},
        CliCase{"unknown option", doc(""), "--lob LIB SRC OUT", "unknown option"},
        CliCase{"a size that is no number of pixels", doc(""), "--lib LIB --size 0 SRC OUT", "--size"},
        CliCase{"a size with --print", doc(""), "--lib LIB --size 48 --print SRC", "usage"}));

TEST(BakeToolRun, WritesAllThreeVariants) {
    ScratchDir dir;
    writeLib(dir);
    dir.write("src.png.svg", doc(R"(<use href="lib:square"/>)"));
    ToolRun r = runBake(dir, "--lib '" + (dir / "lib").string() + "' '" + (dir / "src.png.svg").string() + "' '" +
                             (dir / "out/pic.png").string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // The expected order follows the sort in filesUnder: '.' comes before '@' in ASCII, so pic.png
    // is first.
    EXPECT_EQ(filesUnder(dir / "out"), (std::vector<std::string>{"pic.png", "pic@2x.png", "pic@4x.png"}));
}

}  // namespace
