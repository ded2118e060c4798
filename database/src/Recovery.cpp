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

// The file read forward through one large buffer, so that the search for
// record starts and the reading of candidates touch each byte about once.
class ForwardReader {
 public:
  ForwardReader(FileHandle file, std::int64_t size) : file_(file), size_(size) {}

  // Copies up to n bytes at `at` into out; gives the count copied.
  std::int64_t Read(std::int64_t at, std::uint8_t* out, std::int64_t n) {
    n = std::min(n, size_ - at);
    if (n <= 0 || !Hold(at, n)) return 0;
    std::memcpy(out, buffer_.data() + (at - start_), static_cast<std::size_t>(n));
    return n;
  }
  // The offset of the next 0xFC at or after from, or -1.
  std::int64_t FindMarker(std::int64_t from) {
    while (from < size_) {
      if (!Hold(from, 1)) return -1;
      const std::uint8_t* begin = buffer_.data() + (from - start_);
      const std::size_t n = static_cast<std::size_t>(start_ + static_cast<std::int64_t>(buffer_.size()) - from);
      if (const void* hit = std::memchr(begin, DbRecord::kMarker, n))
        return from + (static_cast<const std::uint8_t*>(hit) - begin);
      from += static_cast<std::int64_t>(n);
    }
    return -1;
  }

 private:
  static constexpr std::int64_t kBlock = 256 * 1024;
  bool Hold(std::int64_t at, std::int64_t n) {
    if (at >= start_ && at + n <= start_ + static_cast<std::int64_t>(buffer_.size())) return true;
    std::int64_t got = std::min(std::max(n, kBlock), size_ - at);
    buffer_.resize(static_cast<std::size_t>(got));
    if (FileSetPosition(file_, kFromStart, at) != 0 || FileReadAvailable(file_, buffer_.data(), got) != 0) got = 0;
    buffer_.resize(static_cast<std::size_t>(got));
    start_ = at;
    return got >= n;
  }
  FileHandle file_;
  std::int64_t size_;
  std::int64_t start_ = 0;
  std::vector<std::uint8_t> buffer_;
};

int SumLengths(const std::uint8_t* head) {
  int sum = 0;
  for (int f = 0; f < kTextFieldCount; ++f) sum += head[4 + f];
  return sum;
}

// A record to write back: its place in the file, its new length and its
// head as repaired; its data are the file's bytes after the head.
struct Salvaged {
  std::int64_t start;
  int length;
  std::uint8_t head[DbRecord::kDataOffset];
};

constexpr int kStepCandidates = 256;

// The read-only pass: every candidate checked and repaired in memory.
// Returns 0, or -2 when the user cancelled.
int FindRecords(ForwardReader& reader, std::int64_t size, RecoveryReport& report, std::vector<Salvaged>& kept) {
  ProgressService& progress = Progress();
  std::uint8_t buffer[DbRecord::kMaxSize];
  long candidates = 0;
  // Each pass moves the search past at least one byte, so the walk ends.
  for (std::int64_t search = DbHeader::kFirstRecord;;) {
    const std::int64_t start = reader.FindMarker(search);
    if (start < 0) return 0;
    if (++candidates % kStepCandidates == 0) {
      progress.Step(candidates);
      if (progress.Cancelled()) return -2;
    }
    // A candidate that is a whole valid record followed by the next record
    // (or the end) is kept as it stands, even when it holds 0xFC bytes.
    const std::int64_t got = reader.Read(start, buffer, DbRecord::kHeadSize);
    int length = 0;
    bool whole = false;
    if (got == DbRecord::kHeadSize && CheckRecordHead(buffer, length) == RecordProblem::kOk && start + length <= size) {
      std::uint8_t after = 0;
      whole = start + length == size || (reader.Read(start + length, &after, 1) == 1 && after == DbRecord::kMarker);
    }
    std::int64_t end;
    if (whole) {
      end = start + length;
      reader.Read(start, buffer, length);
    } else {
      const std::int64_t next = reader.FindMarker(start + 1);
      end = next < 0 ? size : next;
      if (end - start < DbRecord::kHeadSize) {
        // Too short to hold a record head.
        ++report.lost;
        search = end;
        continue;
      }
      std::memset(buffer, ' ', sizeof buffer);
      reader.Read(start, buffer, std::min<std::int64_t>(DbRecord::kMaxSize, end - start));
    }
    const std::int64_t candidate = end - start;
    search = end;
    le::PutI16(buffer + 2, 0);
    int need = DbRecord::kHeadSize + SumLengths(buffer);
    bool keep = true;
    if (!whole && (need > candidate || need > DbRecord::kMaxSize)) {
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
    Salvaged s{start, DbRecord::kHeadSize + SumLengths(buffer), {}};
    buffer[0] = DbRecord::kMarker;
    buffer[1] &= static_cast<std::uint8_t>(DbRecord::kDeleted | DbRecord::kBlank);
    std::memcpy(s.head, buffer, sizeof s.head);
    kept.push_back(s);
  }
}

}  // namespace

std::string RecoveryReportText(const RecoveryReport& report) {
  return DbText(kProgressFixing) + DbText(kMsgRecoveredReport) + std::to_string(report.repaired) +
         DbText(kMsgLostReport) + std::to_string(report.lost);
}

// Two passes: the first only reads and can be cancelled with nothing
// changed; the second writes each kept record down to the write position,
// which never passes the record being read.
int RecoverRecords(FileHandle file, int slotHint, RecoveryReport& report, bool showReport) {
  report = RecoveryReport{};
  std::int64_t size = 0;
  if (FileGetSize(file, size) != 0) return -1;
  ProgressService& progress = Progress();
  progress.Begin(DbText(kProgressFixing), std::max(1, slotHint));
  ForwardReader reader(file, size);
  std::vector<Salvaged> kept;
  if (FindRecords(reader, size, report, kept) != 0) {
    progress.End();
    report = RecoveryReport{};
    return -2;
  }
  std::int64_t write = DbHeader::kFirstRecord;
  std::vector<std::uint8_t> pending;
  std::int64_t pendingAt = write;
  int result = 0;
  auto flush = [&]() {
    if (pending.empty()) return true;
    if (FileSetPosition(file, kFromStart, pendingAt) != 0 ||
        FileWrite(file, pending.data(), static_cast<std::int64_t>(pending.size())) != 0)
      return false;
    pendingAt += static_cast<std::int64_t>(pending.size());
    pending.clear();
    return true;
  };
  std::uint8_t record[DbRecord::kMaxSize];
  for (const Salvaged& s : kept) {
    std::memcpy(record, s.head, sizeof s.head);
    const int data = s.length - DbRecord::kHeadSize;
    // Everything written or pending lies before this record's start: the
    // bytes read here are still the file's own.
    if (data > 0 && reader.Read(s.start + DbRecord::kDataOffset, record + DbRecord::kDataOffset, data) != data) {
      result = -1;
      break;
    }
    record[s.length - 1] = 0;
    pending.insert(pending.end(), record, record + s.length);
    write += s.length;
    ++report.kept;
    if (pending.size() >= 64 * 1024 && !flush()) {
      result = -1;
      break;
    }
  }
  if (result == 0 && !flush()) result = -1;
  progress.End();
  if (result != 0) {
    ShowDbMessage(kMsgIoError);
    return -1;
  }
  if (FileSetEnd(file, write) != 0) {
    ShowDbMessage(kMsgIoError);
    return -1;
  }
  report.newSize = write;
  if (showReport) ShowDbText(RecoveryReportText(report), false);
  return 0;
}

}  // namespace kartello::db
