/*
 * Checks the wording of messages, the choice of numbered texts, the passing back of answers and
 * the mapping of beeps. A RecordingMessages object declared first in each test takes the place of
 * the real message service and keeps what would have been shown, so nothing waits for a user.
 */
#include <gtest/gtest.h>

#include "engine/Messages.h"
#include "platform/testing/RecordingMessages.h"

namespace kartello {
namespace {

using testing::RecordingMessages;

TEST(Messages, TextIsFollowedByTheNumberOnlyWhenItIsNotZero) {
  RecordingMessages rec;
  ShowMessage(MessageKind::Information, "Drive is locked.", 0);
  ShowMessage(MessageKind::Error, "Frame not found in FRAMES.", -12345);
  ASSERT_EQ(rec.shown.size(), 2u);
  // With 0 the bracketed number is missing, but the separating space and the two closing ones
  // remain.
  EXPECT_EQ(rec.shown[0].text, "Drive is locked.   ");
  EXPECT_EQ(rec.shown[1].text, "Frame not found in FRAMES. [-12345]  ");
  EXPECT_EQ(rec.shown[1].kind, MessageKind::Error);
  EXPECT_EQ(rec.shown[0].caption, "Kartello");
}

TEST(Messages, NumberedMessagesComeFromTheirGroup) {
  RecordingMessages rec;
  ShowNumbered(MessageKind::Error, kFileManagerGroup, 7, 13);
  ShowNumbered(MessageKind::Error, kDocumentManagerGroup, 4, 0);
  EXPECT_EQ(rec.Texts()[0],
            "Can't create temporary file.\nClose application and restart system. [13]  ");
  EXPECT_EQ(rec.Texts()[1], "Document is damaged.\nLoading faled.     ");
  EXPECT_EQ(LoadString(kFrameUndoGroup + 1), "Can't Undo");
  EXPECT_EQ(LoadString(kFrameUndoGroup + 3 + 1), "Move Frame");
  // An id without a string gives an empty text, not a failure.
  EXPECT_EQ(LoadString(1), "");
}

TEST(Messages, QuestionsReturnTheAnswer) {
  RecordingMessages rec;
  // The answers are handed out in this order, one for each question.
  rec.answers = {0, 1};
  EXPECT_EQ(ShowNumbered(MessageKind::Question, kFrameManagerGroup, 11, 0), 0);
  EXPECT_EQ(ShowNumbered(MessageKind::Question, kFrameManagerGroup, 11, 0), 1);
  EXPECT_EQ(rec.shown[0].kind, MessageKind::Question);
}

TEST(Messages, SystemErrors) {
  RecordingMessages rec;
  // Code 0 means no error and shows nothing, so three calls leave two texts.
  ShowSystemError(0);
  ShowSystemError(5);
  ShowSystemError(39);
  EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Access is denied. [5]  ", "I/O File error. [39]  "}));
  Beep(3);
  // Kind 9 is outside 1 to 4 and falls back to the simple beep.
  Beep(9);
  EXPECT_EQ(rec.beeps, (std::vector<BeepKind>{BeepKind::Warning, BeepKind::Simple}));
}

}  // namespace
}  // namespace kartello
