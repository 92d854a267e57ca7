// Base of tests that run on the fake backend: a fresh fake of every module per test.
#pragma once

#include "platform/fake/FakeBackend.h"

#include <gtest/gtest.h>

class FakeBackendTest : public ::testing::Test {
protected:
    void SetUp() override { platform::fake::installFakeBackend(); }
    void TearDown() override { platform::fake::uninstallFakeBackend(); }
};
