#pragma once

#include <QCoreApplication>

#include <memory>

#include <gtest/gtest.h>

namespace vorkel::desktop::testing {

// A QCoreApplication for the whole test program (QtDBus wants one).
class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "vorkel-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace vorkel::desktop::testing
