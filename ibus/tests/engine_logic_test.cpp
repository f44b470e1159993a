#include <gtest/gtest.h>
TEST(EngineLogicPlaceholder, Builds) {}
