/*
 * Tests the handle-based file layer on files in a temporary folder, checking returned codes,
 * handles, positions and the bytes left on disk. The fixture turns names into paths of that
 * folder. Where a test needs a condition that a real disk won't give on demand, a TestFileSystem
 * object forces it: short or failing writes, no free space, read-only folders. RecordingMessages
 * collects the beeps and texts the layer produces, so that they can be compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestFileSystem.h"

namespace kartello {
namespace {

using testing::RecordingMessages;
using testing::TempFolder;
using testing::TestFileSystem;

// The stream is a temporary, destroyed at the end of the statement, so the file is written and
// closed on return. Binary mode keeps CR and LF bytes as given.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileIO : public ::testing::Test {
 protected:
  FileSpec Spec(const std::string& name) const { return FileSpec::FromPath(dir.File(name)); }
  TempFolder dir;
};

TEST_F(FileIO, ShortReadGivesEndOfFileWithTheBytesThatWereThere) {
  WriteFile(dir.File("hundred"), std::string(100, 'x'));
  FileHandle h = kNoFile;
  ASSERT_EQ(FileOpenExisting(Spec("hundred"), kAccessRead, h), 0);
  std::vector<char> buffer(120, 0);
  // Asking for 120 of 100 bytes is an error code, yet the 100 bytes are delivered and the position
  // is left at the end.
  EXPECT_EQ(FileRead(h, buffer.data(), 120), err::kEndOfFile);
  EXPECT_EQ(std::string(buffer.data(), 100), std::string(100, 'x'));
  // n carries the wanted count in and the count read out. At the end of the file that is 0 with a
  // success code, where FileRead would report end of file.
  std::int64_t n = 10;
  EXPECT_EQ(FileReadAvailable(h, buffer.data(), n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(FileClose(h), 0);
}

TEST_F(FileIO, MissingFilesAndNoHandleFailCleanly) {
  // Starting from 42 shows that a failed open overwrites the handle with kNoFile instead of
  // leaving the old value.
  FileHandle h = 42;
  EXPECT_EQ(FileOpenExisting(Spec("absent"), kAccessRead, h), err::kFileNotFound);
  EXPECT_EQ(h, kNoFile);
  char byte = 0;
  std::int64_t pos = 0;
  EXPECT_EQ(FileClose(kNoFile), 0);
  EXPECT_EQ(FileRead(kNoFile, &byte, 1), err::kInvalidHandle);
  EXPECT_EQ(FileWrite(kNoFile, &byte, 1), err::kInvalidHandle);
  EXPECT_EQ(FileGetPosition(kNoFile, pos), err::kInvalidHandle);
  EXPECT_EQ(FileSetEnd(kNoFile, 0), err::kInvalidHandle);
  // These last two don't answer with kInvalidHandle by name: FileCopy gives -1, and FileReadLine
  // gives 0, the value that also ends a reading loop.
  EXPECT_EQ(FileCopy(kNoFile, -1, kNoFile, 4), -1);
  EXPECT_EQ(FileReadLine(kNoFile, &byte, 1), 0);
}

TEST_F(FileIO, ErrnoValuesMapIntoTheLayersCodeSpace) {
  EXPECT_EQ(err::FromErrno(ENOENT), err::kFileNotFound);
  // Access refused and a read-only file system share one code, so callers can't tell them apart.
  EXPECT_EQ(err::FromErrno(EACCES), err::kAccessDenied);
  EXPECT_EQ(err::FromErrno(EROFS), err::kAccessDenied);
  EXPECT_EQ(err::FromErrno(ENOSPC), err::kDiskFull);
  // Linux's own numbers 38 (ENOSYS) and 39 (ENOTEMPTY) must not pass through
  // as "end of file" and "disk full", nor 5 (EIO) as "access denied".
  EXPECT_NE(err::FromErrno(38), err::kEndOfFile);
  EXPECT_NE(err::FromErrno(39), err::kDiskFull);
  EXPECT_NE(err::FromErrno(EIO), err::kAccessDenied);
}

TEST_F(FileIO, FilesAreHeldExclusivelyEvenWithinTheProcess) {
  FileHandle first = kNoFile, second = kNoFile;
  ASSERT_EQ(FileCreateAlways(Spec("held.lbl"), kAccessReadWrite, first), 0);
  EXPECT_EQ(FileOpenExisting(Spec("held.lbl"), kAccessRead, second), err::kSharingViolation);
  EXPECT_EQ(second, kNoFile);
  // Creating new reports that the file exists, not that it is held, although the first handle is
  // still open.
  EXPECT_EQ(FileCreateNew(Spec("held.lbl"), kAccessReadWrite, second), err::kFileExists);
  // Closing gives up the hold, so the same open that failed above now succeeds.
  FileClose(first);
  EXPECT_EQ(FileOpenExisting(Spec("held.lbl"), kAccessRead, second), 0);
  FileClose(second);
}

TEST_F(FileIO, SetEndRestoresThePositionOrTheNewEnd) {
  FileHandle h = kNoFile;
  ASSERT_EQ(FileCreateAlways(Spec("f"), kAccessReadWrite, h), 0);
  ASSERT_EQ(FileWrite(h, "0123456789", 10), 0);
  std::int64_t pos = 0, size = 0;
  ASSERT_EQ(FileSetPosition(h, kFromStart, 4), 0);
  // Position 4 lies inside the new size of 8 and is kept.
  ASSERT_EQ(FileSetEnd(h, 8), 0);
  FileGetPosition(h, pos);
  FileGetSize(h, size);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(size, 8);
  ASSERT_EQ(FileSetPosition(h, kFromEnd, 0), 0);
  // The position was 8, the old end, and lies beyond the new size of 3, so it moves to 3; one step
  // back then gives 2.
  ASSERT_EQ(FileSetEnd(h, 3), 0);
  FileGetPosition(h, pos);
  EXPECT_EQ(pos, 3);
  ASSERT_EQ(FileSetPosition(h, kFromCurrent, -1), 0);
  FileGetPosition(h, pos);
  EXPECT_EQ(pos, 2);
  FileClose(h);
  EXPECT_EQ(ReadFile(dir.File("f")), "012");
}

TEST_F(FileIO, ShortWriteGivesDiskFull) {
  TestFileSystem fs;
  FileHandle h = kNoFile;
  ASSERT_EQ(FileCreateAlways(Spec("f"), kAccessWrite, h), 0);
  // Counting from writeCount aims the fault at the very next write, however many came before it.
  fs.shortWriteNumber = fs.writeCount + 1;
  EXPECT_EQ(FileWrite(h, "abcdef", 6), err::kDiskFull);
  std::int64_t n = 4;
  // From the next write on every write fails, so n comes back as 0 instead of 4.
  fs.failWritesFrom = fs.writeCount + 1;
  EXPECT_EQ(FileWriteAvailable(h, "abcd", n), err::kDiskFull);
  EXPECT_EQ(n, 0);
  FileClose(h);
}

TEST_F(FileIO, CopyMovesTheWholeSourceOrReportsAnEarlyEnd) {
  std::string content;
  // The alphabet repeats every 26 bytes, so bytes copied from a wrong offset would show up in the
  // comparison.
  for (int i = 0; i < 5000; ++i) content += static_cast<char>('a' + i % 26);
  WriteFile(dir.File("src"), content);
  FileHandle src = kNoFile, dst = kNoFile;
  ASSERT_EQ(FileOpenExisting(Spec("src"), kAccessRead, src), 0);
  ASSERT_EQ(FileCreateAlways(Spec("dst"), kAccessReadWrite, dst), 0);
  FileSetPosition(src, kFromStart, 100);  // count -1 starts from the beginning anyway
  EXPECT_EQ(FileCopy(src, -1, dst, 1), 0);
  FileSetPosition(src, kFromStart, 4990);
  // The source holds 5000 bytes, so 10 remain from 4990; result 1 reports the early end, and those
  // 10 are still copied.
  EXPECT_EQ(FileCopy(src, 50, dst, 1), 1);  // only 10 bytes were there
  FileClose(src);
  FileClose(dst);
  // The second copy went on where the first had stopped in the target: 5000 + 10 bytes.
  EXPECT_EQ(ReadFile(dir.File("dst")), content + content.substr(4990));
}

TEST_F(FileIO, ReadLineKeepsTheFirstLineEndByteAndSkipsAPairedOne) {
  WriteFile(dir.File("lines"), "first\r\nsecond\nthird\n\nlong-line-here");
  FileHandle h = kNoFile;
  ASSERT_EQ(FileOpenExisting(Spec("lines"), kAccessRead, h), 0);
  char buffer[8];
  std::vector<std::string> lines;
  // A return of 0 ends the loop; otherwise it is the length without the closing zero.
  while (int n = FileReadLine(h, buffer, sizeof buffer)) {
    EXPECT_EQ(static_cast<int>(std::strlen(buffer)), n);
    lines.push_back(buffer);
  }
  FileClose(h);
  // An 8-byte buffer holds 7 characters and a zero, so the 14 characters of the last line arrive
  // in two pieces. The second LF after "third" is skipped as the paired byte, so the blank line
  // gives no entry.
  EXPECT_EQ(lines, (std::vector<std::string>{"first\r", "second\n", "third\n", "long-li", "ne-here"}));
}

TEST_F(FileIO, ExistsDeleteAndRename) {
  WriteFile(dir.File("a.txt"), "a");
  EXPECT_TRUE(FileExists(Spec("a.txt"), false));
  EXPECT_EQ(FileRename(Spec("a.txt"), Spec("b.txt")), 0);
  EXPECT_FALSE(FileExists(Spec("a.txt"), false));
  EXPECT_TRUE(FileExists(Spec("b.txt"), true));  // and deletes it
  EXPECT_FALSE(FileExists(Spec("b.txt"), false));
  EXPECT_EQ(FileDelete(Spec("b.txt")), err::kFileNotFound);
  // A folder exists but is never deleted by the exists test.
  EXPECT_TRUE(FileExists(FileSpec::FromPath(dir.path() + "/"), true));
  EXPECT_TRUE(FileExists(FileSpec::FromPath(dir.path() + "/"), false));
}

TEST_F(FileIO, ACutPathIsNeverUsed) {
  // The first 256 characters of this path name a file that exists; the cut
  // path must not reach it.
  std::string longDir = dir.path() + "/" + std::string(240 - dir.path().size(), 'd');
  std::filesystem::create_directories(longDir);
  // The folder path is 241 characters long, the slash adds one and the name takes the other 14.
  // This needs a temporary folder path of at most 240 characters.
  std::string victim = longDir + "/" + std::string(256 - longDir.size() - 1, 'v');
  ASSERT_EQ(victim.size(), 256u);
  WriteFile(victim, "keep me");
  FileSpec spec = FileSpec::FromPath(victim + "-and-more.lbl");
  FileHandle h = kNoFile;
  EXPECT_EQ(FileOpenExisting(spec, kAccessRead, h), err::kNameTooLong);
  EXPECT_EQ(FileCreateAlways(spec, kAccessReadWrite, h), err::kNameTooLong);
  EXPECT_EQ(FileDelete(spec), err::kNameTooLong);
  // The second argument asks for deletion, so reaching the cut path here would destroy the file
  // checked below.
  EXPECT_FALSE(FileExists(spec, true));
  EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST_F(FileIO, FreeSpaceBeepsAndGivesZeroWhenTheQueryHasNothing) {
  RecordingMessages rec;
  // The folder named here doesn't exist, yet the query must still find a figure and stay silent.
  EXPECT_GT(DiskFreeSpace(Spec("not-yet/created.lbl")), 0u);
  EXPECT_TRUE(rec.beeps.empty());
  TestFileSystem fs;
  fs.freeSpace = 0;
  EXPECT_EQ(DiskFreeSpace(Spec("x.lbl")), 0u);
  EXPECT_EQ(rec.beeps, (std::vector<BeepKind>{BeepKind::Information}));
}

TEST_F(FileIO, WritableFolderTestLeavesNothingBehind) {
  RecordingMessages rec;
  EXPECT_EQ(FolderWritable(Spec("doc.lbl"), true), 0);
  // Whatever the test for writing created in the folder must be gone again.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  TestFileSystem fs;
  fs.readOnlyFolders = {dir.path()};
  EXPECT_EQ(FolderWritable(Spec("doc.lbl"), true), err::kAccessDenied);
  EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Drive is locked.   "}));
  // With false the code is the same but nothing is shown, so the count of messages stays at one.
  EXPECT_EQ(FolderWritable(Spec("doc.lbl"), false), err::kAccessDenied);
  EXPECT_EQ(rec.shown.size(), 1u);
}

TEST_F(FileIO, WritableFolderTestFallsBackToTheRootFolder) {
  TestFileSystem fs;
  FileSpec missing = FileSpec::FromPath(dir.path() + "/no/such/folder/doc.lbl");
  // Only the root is made read-only, so a refusal proves that the missing folder's test was
  // carried out there.
  fs.readOnlyFolders = {"/"};
  EXPECT_EQ(FolderWritable(missing, false), err::kAccessDenied);  // tried at the root
  fs.readOnlyFolders.clear();
  EXPECT_EQ(FolderWritable(missing, false), 0);
}

}  // namespace
}  // namespace kartello
