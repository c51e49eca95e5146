#include "app/file_filter.h"

#include <gtest/gtest.h>

namespace servotune::app {
namespace {

TEST(FileFilter, EachTypeBecomesOneQtNameFilterThatFiltersByItsPattern) {
  const struct {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"Servo config file(*.svo)|*.svo|Servo firewire file(*.sfw)|*.sfw|Servo config "
       "file(*.svc)|*.svc",
       {"Servo config file(*.svo)", "Servo firewire file(*.sfw)", "Servo config file(*.svc)"}},
      {"Images|*.png;*.jpg", {"Images (*.png *.jpg)"}},
      {"", {}},
  };
  for (const auto& each : cases)
    EXPECT_EQ(nameFilters(each.filter), each.expected) << each.filter;
}

}  // namespace
}  // namespace servotune::app
