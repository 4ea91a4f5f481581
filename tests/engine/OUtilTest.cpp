#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/OUtil.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TempDir.h"

TEST(Random, BoundsAndSeeding) {
    OSrand(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1), 0);
    OSrand(7);
    int before = ORand();
    EXPECT_EQ(Random(0), 0);  // does not draw from the generator
    OSrand(7);
    EXPECT_EQ(ORand(), before);
    for (int i = 0; i < 1000; ++i) {
        int r = ORand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, O_RAND_MAX);
    }
}

TEST(Random, EachThreadHasItsOwnSequence) {
    OSrand(42);
    int a = ORand(), b = ORand();
    OSrand(42);
    // The join lets ten foreign draws finish first; a generator shared between threads would no
    // longer continue with a.
    std::thread([] { OSrand(1); for (int i = 0; i < 10; ++i) ORand(); }).join();
    EXPECT_EQ(ORand(), a);
    EXPECT_EQ(ORand(), b);
}

TEST(ErrorBox, FormatsIntoAnUncaptionedBoxAndStaysBounded) {
    plat::HeadlessBackend hb;
    plat::SetBackend(&hb);
    ErrorBox("Fehler: Datei %s nicht gefunden!", "clp/a1.clp");
    EXPECT_TRUE(hb.LogContains("box |Fehler: Datei clp/a1.clp nicht gefunden!"));
    std::string longText(5000, 'x');
    ErrorBox("%s", longText.c_str());
    auto log = hb.Log();
    // 5000 characters are cut to 1027, counted after the 5 of the prefix.
    EXPECT_EQ(log.back().size(), std::string("box |").size() + 1027);
    OpenDocument("https://example.org/a b;c");
    EXPECT_EQ(hb.Log().back(), "open https://example.org/a b;c");
    plat::SetBackend(nullptr);
}

TEST(OPoint3, VectorOperations) {
    OPoint3 r = RotateZ(OPoint3(1, 0, 3), M_PI / 2);
    // A quarter turn takes +x to -y and leaves z alone.
    EXPECT_NEAR(r.x, 0, 1e-12);
    EXPECT_NEAR(r.y, -1, 1e-12);
    EXPECT_EQ(r.z, 3);
    EXPECT_DOUBLE_EQ(Length(OPoint3(3, 4, 12)), 13);
    OPoint3 n(0, 0, 0);
    n.Normalize();
    EXPECT_EQ(n, OPoint3(0, 0, 0));
    EXPECT_EQ(OPoint3(1, 2, 3) + OPoint3(1, 1, 1) - OPoint3(2, 3, 4), OPoint3(0, 0, 0));
    double x1 = 0, x2 = 0;
    EXPECT_EQ(SolveQuadratic(1, 0, -4, &x1, &x2), 2);  // x^2 - 4
    EXPECT_DOUBLE_EQ(x1, 2);
    EXPECT_DOUBLE_EQ(x2, -2);
    // With a zero first coefficient the equation is linear: x - 4 = 0 has one root, stored in x1.
    EXPECT_EQ(SolveQuadratic(0, 1, -4, &x1, &x2), 1);
    EXPECT_DOUBLE_EQ(x1, 2);
}

TEST(OPoint3, AxisRotationsAndScaling) {
    const double q = M_PI / 2;
    const struct {
        const char* name;
        OPoint3 got, want;
    } cases[] = {
        {"X", RotateX(OPoint3(5, 1, 0), q), OPoint3(5, 0, -1)},
        {"X back", RotateX(OPoint3(5, 0, 1), q), OPoint3(5, 1, 0)},
        {"Y", RotateY(OPoint3(1, 5, 0), q), OPoint3(0, 5, 1)},
        {"Y back", RotateY(OPoint3(0, 5, 1), q), OPoint3(-1, 5, 0)},
        // About an axis given unnormalised: the same as the matching axis rotation.
        {"axis z", RotateAxis(OPoint3(1, 0, 7), OPoint3(0, 0, 3), q), OPoint3(0, 1, 7)},
        {"axis x", RotateAxis(OPoint3(5, 1, 0), OPoint3(2, 0, 0), q), OPoint3(5, 0, 1)},
        // A third of a turn about the diagonal permutes the axes.
        {"diagonal", RotateAxis(OPoint3(1, 0, 0), OPoint3(1, 1, 1), 2 * M_PI / 3), OPoint3(0, 1, 0)},
        {"scale", Scaled(OPoint3(1, -2, 3), 2.5), OPoint3(2.5, -5, 7.5)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.got.x, c.want.x, 1e-12) << c.name;
        EXPECT_NEAR(c.got.y, c.want.y, 1e-12) << c.name;
        EXPECT_NEAR(c.got.z, c.want.z, 1e-12) << c.name;
    }
    OPoint2 s = Scaled(OPoint2{3, -4}, -0.5);
    EXPECT_EQ(s.x, -1.5);
    EXPECT_EQ(s.y, 2);
}

TEST(OPoint3, QuadraticRootsAndTheirCount) {
    const struct {
        double a, b, c;
        int roots;
        double x1, x2;
    } cases[] = {
        {1, -3, 5, 2, 5, 1},    // x^2 - 6x + 5
        {2, 2, 2, 1, -1, -1},   // 2x^2 + 4x + 2: one double root
        {1, 0, 1, 0, 0, 0},     // x^2 + 1
        {0, 2, -8, 1, 2, 0},    // 4x - 8
        {0, 0, 3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double x1 = 0, x2 = 0;
        EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, &x1, &x2), c.roots) << c.a << " " << c.b << " " << c.c;
        if (c.roots >= 1) EXPECT_DOUBLE_EQ(x1, c.x1);
        if (c.roots >= 2) EXPECT_DOUBLE_EQ(x2, c.x2);
    }
}

TEST(ErrorFile, LinesAreAppendedBesideTheProgram) {
    const std::string path = ErrorLogPath();
    std::filesystem::remove(path);
    EXPECT_EQ(std::filesystem::path(path).filename(), "!output.err");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(plat::ExecutableDirectory()));
    EXPECT_TRUE(LogError(7, "Datei %s nicht gefunden!", "x.bmp"));
    EXPECT_FALSE(LogError(0, "kein Fehler"));
    EXPECT_TRUE(LogError(-2, "zweite"));
    std::string text = TempDir::ReadAll(path);
    std::filesystem::remove(path);
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
        lines.push_back(fields);
    }
    ASSERT_EQ(lines.size(), 2u) << text;
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][0], "7");
    EXPECT_FALSE(lines[0][1].empty()) << "the local time";
    EXPECT_EQ(lines[0][2], "Datei x.bmp nicht gefunden!");
    EXPECT_EQ(lines[1][0], "-2");
    EXPECT_EQ(lines[1][2], "zweite");
}

TEST(ErrorFile, AppendingAndTruncating) {
    TempDir dir;
    const std::string path = dir.Path("log.txt");
    EXPECT_TRUE(AppendToFile(path.c_str(), "%d-%s", 1, "a"));
    EXPECT_TRUE(AppendToFile(path.c_str(), "|%05.1f", 2.5));
    EXPECT_EQ(TempDir::ReadAll(path), "1-a|002.5");
    EXPECT_TRUE(TruncateFile(path.c_str()));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    const std::string fresh = dir.Path("new.txt");
    EXPECT_TRUE(TruncateFile(fresh.c_str())) << "a missing file is made empty";
    EXPECT_EQ(std::filesystem::file_size(fresh), 0u);

    // Anything but a regular file is refused at once, and left as it was.
    const std::string pipe = dir.Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string& bad : {dir.Path(), pipe, dir.Path("missing/x.txt")}) {
        EXPECT_FALSE(AppendToFile(bad.c_str(), "x")) << bad;
        EXPECT_FALSE(TruncateFile(bad.c_str())) << bad;
    }
    EXPECT_FALSE(AppendToFile(nullptr, "x"));
    EXPECT_FALSE(TruncateFile(""));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST(KeyStates, TheSnapshotHoldsEveryKeyThatIsDown) {
    plat::HeadlessBackend hb;
    plat::SetBackend(&hb);
    unsigned char states[256];
    std::memset(states, 0x55, sizeof states);
    GetKeyStates(states);
    EXPECT_EQ(std::count(states, states + 256, 0), 256);
    hb.keyStates[plat::VK_SHIFT] = 0x80;
    hb.keyStates[1] = 0x80;  // the left mouse button
    hb.keyStates[255] = 0x80;
    GetKeyStates(states);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(states[k], (k == plat::VK_SHIFT || k == 1 || k == 255) ? 0x80 : 0) << k;
    plat::SetBackend(nullptr);
}
