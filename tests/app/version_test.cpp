/*
 * Checks that the version text starts with "Stirpex" and a space.
 */
#include "app/version.h"

#include <gtest/gtest.h>

#include <string>

TEST(Version, NamesTheProgram) { EXPECT_EQ(std::string(StirpexVersionText()).rfind("Stirpex ", 0), 0u); }
