/*
 * Tells PC and Macintosh databases apart by their header and converts a Macintosh one under its
 * own name. CheckMacintosh tests and converts the header in memory, asks the user, copies the
 * whole file to a new backup and then rewrites the original. CopyMacRecords reads the records from
 * that backup, so the backup has to be complete before the original is emptied.
 */
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/DbStrings.h"
#include "database/Header.h"
#include "database/Record.h"
#include "database/Recovery.h"
#include "engine/FileSpec.h"
#include "engine/Messages.h"
#include "platform/ErrorCodes.h"
#include "platform/Progress.h"

namespace kartello::db {

namespace {

constexpr int kMaxBackupNames = 10000;

// Copies the records of a Macintosh file, their heads byte-swapped.
void CopyMacRecords(FileHandle from, FileHandle to) {
  std::int64_t size = 0;
  FileGetSize(from, size);
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressConvert), static_cast<long>(std::max<std::int64_t>(1, size - DbHeader::kFirstRecord)));
  std::int64_t at = DbHeader::kFirstRecord;
  std::int64_t write = DbHeader::kFirstRecord;
  std::uint8_t record[DbRecord::kMaxSize];
  while (at + DbRecord::kHeadSize <= size) {
    if (FileSetPosition(from, kFromStart, at) != 0 || FileRead(from, record, DbRecord::kHeadSize) != 0) break;
    // The swaps come before CheckRecordHead so that it gets the head in PC byte order.
    std::swap(record[2], record[3]);
    std::swap(record[28], record[29]);
    int length = 0;
    // The order of the tests matters: length is used once the head has passed, and the read then
    // continues right behind the head, where the file position already stands.
    if (CheckRecordHead(record, length) != RecordProblem::kOk || at + length > size ||
        FileRead(from, record + DbRecord::kHeadSize, length - DbRecord::kHeadSize) != 0) {
      ShowDbMessage(kMsgDamaged);
      break;
    }
    int code = FileSetPosition(to, kFromStart, write);
    if (code == 0) code = FileWrite(to, record, length);
    if (code != 0) {
      ShowSystemError(code);
      break;
    }
    at += length;
    write += length;
    progress.Step(static_cast<long>(at - DbHeader::kFirstRecord));
  }
  progress.End();
}

}  // namespace

// The first names tried are "name copy", "name copy1" and "name copy2".
std::string BackupName(const std::string& path, int n) {
  FileSpec spec = FileSpec::FromPath(path);
  spec.name += n == 0 ? std::string(" copy") : " copy" + std::to_string(n);
  return spec.Path();
}

MacCheck CheckMacintosh(const std::string& path, std::string* backupPath) {
  FileSpec spec = FileSpec::FromPath(path);
  FileHandle file = kNoFile;
  DbHeader::Bytes raw{};
  int code = FileOpenExisting(spec, kAccessRead, file);
  if (code == 0) code = FileRead(file, raw.data(), DbHeader::kSize);
  FileClose(file);
  if (code != 0) {
    ShowSystemError(code);
    return MacCheck::kRefused;
  }
  DbHeader pc;
  pc.bytes() = raw;
  // The raw bytes are tested first, because ConvertMacHeader would reverse the magic of a PC
  // header; a PC file is left unchanged.
  if (pc.MagicOk()) return MacCheck::kPc;
  DbHeader converted = ConvertMacHeader(raw);
  if (!converted.MagicOk()) {
    ShowDbMessage(kMsgNotDatabase);
    return MacCheck::kRefused;
  }
  if (converted.Platform() == DbHeader::kPlatformMac && !AskDb(kMsgMacConvertQuestion)) return MacCheck::kRefused;
  if (converted.Version() != DbHeader::kVersion) {
    ShowDbMessage(converted.Version() > DbHeader::kVersion ? kMsgVersionTooNew : kMsgVersionOld);
    return MacCheck::kRefused;
  }
  if (converted.DamageFlag() != 0) {
    ShowDbMessage(kMsgMacDamaged);
    return MacCheck::kRefused;
  }
  // The backup is always a new file: a name that exists, or appears while
  // we look, is passed over and never replaced.
  FileHandle backup = kNoFile;
  std::string backupName;
  // Starting from kFileExists lets the loop run at least once. It goes on while names are taken
  // and ends on success or another error; if all the names are taken, the code stays set and the
  // conversion is refused.
  code = err::kFileExists;
  for (int n = 0; n < kMaxBackupNames && code == err::kFileExists; ++n) {
    backupName = BackupName(path, n);
    code = FileCreateNew(FileSpec::FromPath(backupName), kAccessReadWrite, backup);
  }
  FileHandle original = kNoFile;
  if (code == 0) code = FileOpenExisting(spec, kAccessReadWrite, original);
  if (code == 0) code = FileCopy(original, -1, backup, 64);
  if (code != 0) {
    // An open backup handle means that this call created the file, so deleting it can't remove an
    // older backup.
    if (backup != kNoFile) {
      FileClose(backup);
      FileDelete(FileSpec::FromPath(backupName));
    }
    FileClose(original);
    ShowSystemError(code < 0 ? err::kInvalidHandle : code == 1 ? err::kEndOfFile : code);
    return MacCheck::kRefused;
  }
  if (backupPath) *backupPath = backupName;
  // Now the original name becomes the PC database.
  converted.SetI32(40, DbHeader::kPlatformPc);
  // The bytes between the header and the first record keep kFiller, as the header is laid over the
  // start of the area.
  std::vector<std::uint8_t> area(DbHeader::kFirstRecord, DbHeader::kFiller);
  std::copy(converted.bytes().begin(), converted.bytes().end(), area.begin());
  // Emptying the file first keeps Macintosh bytes from remaining behind the new contents.
  code = FileSetEnd(original, 0);
  if (code == 0) code = FileSetPosition(original, kFromStart, 0);
  if (code == 0) code = FileWrite(original, area.data(), static_cast<std::int64_t>(area.size()));
  if (code == 0) CopyMacRecords(backup, original);
  else ShowSystemError(code);
  FileClose(backup);
  FileClose(original);
  return code == 0 ? MacCheck::kConverted : MacCheck::kRefused;
}

}  // namespace kartello::db
