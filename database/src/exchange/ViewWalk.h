#pragma once

#include <string>

#include "database/Database.h"
#include "database/DbStrings.h"
#include "engine/Messages.h"
#include "platform/Progress.h"

// Walks a database's view in view order for exports, the split and reports.
namespace kartello::db::exchange {

// Calls each(record) for every record of the view under a progress window;
// each returns false to stop. Returns the records visited, or -1 when the
// user cancelled, a record was damaged or each stopped the walk.
template <class Each>
int WalkView(Database& db, int progressTitle, Each&& each) {
  CDBFile& f = db.file();
  f.FlushCache();
  ProgressService& progress = Progress();
  progress.Begin(DbText(progressTitle), f.viewCount > 0 ? f.viewCount : 1);
  DbRecord record;
  int visited = 0;
  bool stopped = false;
  for (int r = f.index.First(); r == 1; r = f.index.Next()) {
    if (UserAbort()) {
      stopped = true;
      break;
    }
    f.ReadRecord(f.index.CurrentRecord(), record);
    if (f.damage || !each(record)) {
      stopped = true;
      break;
    }
    if ((++visited & 63) == 0) progress.Step(visited);
  }
  progress.End();
  return stopped ? -1 : visited;
}

// Appends leave the edit record on the last record added: the record that
// was current before comes back (or the first of the view).
inline void RestoreCurrent(Database& db, std::int64_t offset) {
  CDBFile& f = db.file();
  if (offset >= 0 && f.SelectOffset(offset) == 0) return;
  f.ClearCurrent();
  if (f.viewCount > 0) f.SelectViewPosition(0);
}

}  // namespace kartello::db::exchange
