/*
 * Checks the engine's random numbers, message boxes, vectors and quadratic solver. Random tests
 * seed again before a comparison, so equal seeds must give equal draws. The box test reads its
 * results from the log of a headless backend, which it installs first and takes out before that
 * local object dies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/OUtil.h"
#include "platform/headless/HeadlessBackend.h"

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
