// Test entry for the tests of the window: the application object is set up
// once, as the program does at start.
#include <gtest/gtest.h>

#include "Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcl::Application->Initialize();
  return RUN_ALL_TESTS();
}
