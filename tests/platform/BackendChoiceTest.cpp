/*
 * Checks that plat::Get returns the backend set last and ends the process with a message when
 * there is none.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

TEST(BackendChoice, GetWithoutABackendEndsTheProcess) {
    plat::SetBackend(nullptr);
    EXPECT_DEATH(plat::Get(), "no backend set");
    plat::HeadlessBackend hb;
    plat::SetBackend(&hb);
    EXPECT_EQ(&plat::Get(), &hb);
    plat::SetBackend(nullptr);
    EXPECT_DEATH(plat::Get().Ticks(), "no backend set");
}
