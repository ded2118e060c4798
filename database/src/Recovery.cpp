#include "database/Recovery.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/DbStrings.h"
#include "database/Fields.h"
#include "database/Header.h"
#include "database/Record.h"
#include "engine/LittleEndian.h"
#include "platform/Progress.h"

namespace kartello::db {

namespace {

constexpr int kBlock = 5 * DbRecord::kMaxSize;  // the search reads five records at a time

// Reads file bytes [at, at + n) into out; returns the count read.
std::int64_t ReadAt(FileHandle file, std::int64_t at, std::uint8_t* out, std::int64_t n) {
  if (FileSetPosition(file, kFromStart, at) != 0) return 0;
  std::int64_t got = n;
  if (FileReadAvailable(file, out, got) != 0) return 0;
  return got;
}

// The offset of the next 0xFC at or after from, or -1.
std::int64_t FindMarker(FileHandle file, std::int64_t from, std::int64_t size) {
  std::vector<std::uint8_t> block(kBlock);
  while (from < size) {
    std::int64_t got = ReadAt(file, from, block.data(), std::min<std::int64_t>(kBlock, size - from));
    if (got <= 0) return -1;
    auto* hit = static_cast<std::uint8_t*>(std::memchr(block.data(), DbRecord::kMarker, static_cast<std::size_t>(got)));
    if (hit) return from + (hit - block.data());
    from += got;
  }
  return -1;
}

int SumLengths(const std::uint8_t* head) {
  int sum = 0;
  for (int f = 0; f < kTextFieldCount; ++f) sum += head[4 + f];
  return sum;
}

}  // namespace

std::string RecoveryReportText(const RecoveryReport& report) {
  return DbText(kProgressFixing) + DbText(kMsgRecoveredReport) + std::to_string(report.repaired) +
         DbText(kMsgLostReport) + std::to_string(report.lost);
}

int RecoverRecords(FileHandle file, int slotHint, RecoveryReport& report, bool showReport) {
  report = RecoveryReport{};
  std::int64_t size = 0;
  if (FileGetSize(file, size) != 0) return -1;
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressFixing), std::max(1, slotHint));
  std::int64_t search = DbHeader::kFirstRecord;
  std::int64_t write = DbHeader::kFirstRecord;
  std::uint8_t buffer[DbRecord::kMaxSize];
  int candidates = 0;
  int result = 0;
  // Each pass moves the search past at least one byte, so the walk ends.
  for (;;) {
    std::int64_t start = FindMarker(file, search, size);
    if (start < 0) break;
    progress.Step(++candidates);
    // A candidate that is a whole valid record followed by the next record
    // (or the end) is kept as it stands, even when it holds 0xFC bytes.
    std::memset(buffer, ' ', sizeof buffer);
    std::int64_t got = ReadAt(file, start, buffer, std::min<std::int64_t>(DbRecord::kMaxSize, size - start));
    int length = 0;
    bool whole = false;
    if (got >= DbRecord::kHeadSize && CheckRecordHead(buffer, length) == RecordProblem::kOk &&
        start + length <= size) {
      std::uint8_t after = 0;
      whole = start + length == size ||
              (ReadAt(file, start + length, &after, 1) == 1 && after == DbRecord::kMarker);
    }
    std::int64_t end;
    if (whole) {
      end = start + length;
    } else {
      std::int64_t next = FindMarker(file, start + 1, size);
      end = next < 0 ? size : next;
      std::memset(buffer, ' ', sizeof buffer);
      ReadAt(file, start, buffer, std::min<std::int64_t>(DbRecord::kMaxSize, end - start));
    }
    const std::int64_t candidate = end - start;
    search = end;
    le::PutI16(buffer + 2, 0);
    int need = DbRecord::kHeadSize + SumLengths(buffer);
    bool keep = true;
    if (whole) {
      // kept unchanged, without its spare bytes
    } else if (need <= candidate && need <= DbRecord::kMaxSize) {
      // fits as it is
    } else {
      for (int f = 0; f < kTextFieldCount; ++f)
        buffer[4 + f] = static_cast<std::uint8_t>(std::min<int>(buffer[4 + f], FieldWidth(f)));
      if (candidate < DbRecord::kHeadSize) {
        keep = false;
      } else {
        need = DbRecord::kHeadSize + SumLengths(buffer);
        for (int f = kTextFieldCount - 1; need > candidate && f >= 0;) {
          if (buffer[4 + f] == 0) {
            --f;
            continue;
          }
          --buffer[4 + f];
          --need;
        }
        keep = need <= candidate;
      }
      if (keep) ++report.repaired;
    }
    if (!keep) {
      ++report.lost;
      continue;
    }
    need = DbRecord::kHeadSize + SumLengths(buffer);
    buffer[0] = DbRecord::kMarker;
    buffer[1] &= static_cast<std::uint8_t>(DbRecord::kDeleted | DbRecord::kBlank);
    buffer[need - 1] = 0;
    // The write position never passes the candidate being read.
    if (FileSetPosition(file, kFromStart, write) != 0 || FileWrite(file, buffer, need) != 0) {
      ShowDbMessage(kMsgIoError);
      result = -1;
      break;
    }
    write += need;
    ++report.kept;
  }
  progress.End();
  if (result == 0) {
    if (FileSetEnd(file, write) != 0) {
      ShowDbMessage(kMsgIoError);
      result = -1;
    }
    report.newSize = write;
    if (result == 0 && showReport) ShowDbText(RecoveryReportText(report), false);
  }
  return result;
}

}  // namespace kartello::db
