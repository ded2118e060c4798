#pragma once

#include <cstdint>
#include <string>

#include "engine/FileIO.h"

namespace kartello::db {

struct RecoveryReport {
  int kept = 0;      // records written back, repaired ones included
  int repaired = 0;  // records whose lengths had to be cut
  int lost = 0;      // candidates that could not be salvaged
  std::int64_t newSize = 0;
};

// Rebuilds the record area of an open record file from every record start
// (0xFC) it finds, writing salvaged records back from the first record on
// and cutting the file after them. Shows the report when showReport.
// Returns 0, -1 after a write failure ("I/O Erorr"), or -2 when the user
// cancelled the search, which writes nothing.
int RecoverRecords(FileHandle file, int slotHint, RecoveryReport& report, bool showReport);

// The report text: the title, " Ok.", and the repaired and lost counts.
std::string RecoveryReportText(const RecoveryReport& report);

enum class MacCheck { kPc, kConverted, kRefused };

// The first step of every open: reads the header, and converts a Macintosh
// database in place after asking, keeping the original beside it as
// "NAME copy.EXT" (" copy1", " copy2", ... when taken). The backup is always
// a new file: an existing file is never replaced.
MacCheck CheckMacintosh(const std::string& path, std::string* backupPath = nullptr);

// The backup name for a path: "dir/NAME copy.EXT", " copyN" for n > 0.
std::string BackupName(const std::string& path, int n);

}  // namespace kartello::db
