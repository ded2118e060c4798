// The running number of a counter frame: the sequence over printed labels
// and the formatting of one value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/BarcodeFrames.h"

namespace kartello {
namespace {

std::vector<std::string> Sequence(CounterSpec spec, int labels) {
  CounterFrame frame;
  frame.SetCounter(spec);
  frame.SetAdvancing(true);
  std::vector<std::string> texts;
  for (int i = 0; i < labels; ++i) texts.push_back(frame.BuildText(true));
  return texts;
}

TEST(CounterText, SequenceOverPrintedLabels) {
  struct Case {
    double start, increment;
    int repeat;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, {"1", "2", "3", "4"}},
      {1, 1, 2, {"1", "1", "2", "2", "3"}},
      // Fractional steps show through the truncation: 1 + 3 x 1/2 = 2.5.
      {1, 3, 2, {"1", "2", "4", "5", "7", "8"}},
      {10, -5, 1, {"10", "5", "0", "-5"}},
      // A value between -1 and 0 is 0, not "-0".
      {0, -0.5, 1, {"0", "0", "-1"}},
      // A repeat count below 1 (only a damaged file has one) counts as 1.
      {1, 1, 0, {"1", "2", "3"}},
      {1, 1, -4, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    CounterSpec spec;
    spec.start = c.start;
    spec.increment = c.increment;
    spec.repeat = c.repeat;
    spec.padding = CounterSpec::kPadNone;
    EXPECT_EQ(Sequence(spec, static_cast<int>(c.texts.size())), c.texts)
        << c.start << " + " << c.increment << " / " << c.repeat;
  }
}

TEST(CounterText, Formatting) {
  struct Case {
    double value;
    std::int32_t padding, length;
    std::string pre, post, text;
  };
  using P = CounterSpec::Padding;
  const std::vector<Case> cases = {
      {-1, P::kPadZero, 3, "", "", "-01"},
      {-1, P::kPadSpace, 3, "", "", " -1"},
      {123, P::kPadZero, 2, "", "", "23"},   // only the last digits
      {123, P::kPadZero, 0, "", "", "123"},  // no fixed length: unchanged
      {7, P::kPadNone, 5, "", "", "7"},
      {1, P::kPadZero, 3, "No.", "/A", "No.001/A"},
      {42, P::kPadSpace, 4, "#", "", "#  42"},
      {-0.9, P::kPadZero, 2, "", "", "00"},
      // Fixed lengths are bounded, and so is the whole text (the barcode data limit).
      {5, P::kPadZero, 100000, "", "", std::string(254, '0') + "5"},
      {5, P::kPadNone, 0, std::string(200, 'a'), std::string(200, 'b'),
       std::string(200, 'a') + "5" + std::string(54, 'b')},
  };
  for (const Case& c : cases) {
    CounterSpec spec;
    spec.start = c.value;
    spec.padding = c.padding;
    spec.fixedLength = c.length;
    spec.preamble = c.pre;
    spec.postamble = c.post;
    EXPECT_EQ(CounterText(spec, true), c.text) << c.value << " " << c.padding << " " << c.length;
  }
}

TEST(CounterText, DesignViewAndThePrintHooks) {
  CounterFrame frame;
  EXPECT_EQ(frame.BuildText(false), "[Counter]");
  EXPECT_EQ(frame.BuildText(true), "1");
  EXPECT_EQ(frame.counter().printedCount, 0);  // not advancing outside a job

  frame.SetPrintedCount(4);
  frame.SetAdvancing(true);
  frame.ClearModified();
  EXPECT_EQ(frame.BuildText(true), "5");
  EXPECT_EQ(frame.BuildText(true), "6");
  EXPECT_TRUE(frame.modified());  // the count is stored with the frame
  frame.EndPrinting();
  EXPECT_EQ(frame.counter().advance, 0);
  EXPECT_EQ(frame.counter().printedCount, 0);
  EXPECT_EQ(frame.BuildText(true), "1");
}

}  // namespace
}  // namespace kartello
