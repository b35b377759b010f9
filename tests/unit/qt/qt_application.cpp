// One QApplication for the whole suite, on Qt's offscreen platform unless the caller chose
// another (QT_QPA_PLATFORM=xcb shows the windows on a display).
#include <QApplication>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace {

class QtApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "qt_window_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// gtest takes ownership of the environment.
[[maybe_unused]] const ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
