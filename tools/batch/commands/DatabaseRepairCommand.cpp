/*
 * Converts a Macintosh database and recovers a damaged one by opening it with a message service
 * that agrees to everything. The work happens inside Database::Open; RunRepair reopens the file if
 * damage shows up only after the first open, collects the results, closes the database and then
 * prints the report. RepairMessages has to be in place before the first Open, because the
 * questions are asked there.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "../BatchCommand.h"
#include "database/Database.h"
#include "engine/Cp1252.h"
#include "platform/Messages.h"

namespace kartello::batch {
namespace {

// Answers Yes to "Convert it ?" and "Recover Database ?": repairing is the
// command's job. Messages that are not questions go to standard error.
class RepairMessages : public MessageService {
 public:
  // Installs itself on construction and remembers the service it replaces, which the destructor
  // puts back. Instances must therefore end in the reverse order of their creation.
  RepairMessages() : previous_(SetMessageService(this)) {}
  ~RepairMessages() override { SetMessageService(previous_); }
  // The answer is 1 for every message, whatever its kind. Only error texts are kept, and a later
  // one replaces an earlier one.
  int Show(MessageKind kind, const std::string&, const std::string& text) override {
    if (kind == MessageKind::Error) last = text;
    return 1;
  }
  void Beep(BeepKind) override {}
  std::string last;

 private:
  MessageService* previous_;
};

int RunRepair(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
    return Fail("repair", kExitUsage, "usage: kartello-batch repair FILE.dbl");
  const std::string& path = args[0];
  RepairMessages messages;
  db::Database database;
  if (database.Open(path) != 0)
    return Fail("repair", kExitBadInput, path + ": " + (messages.last.empty() ? std::string("cannot be opened") : cp1252::ToUtf8(messages.last)));
  // Taken before the possible second Open, so that a conversion done by the first one is still
  // reported.
  std::string backup = database.conversionBackup();
  bool recovered = database.recoveredAtOpen();
  db::RecoveryReport report = database.recoveryReport();
  if (!recovered && database.file().damage != 0) {
    // Damage found only now: the damage flag goes to the file, and the
    // reopening recovers.
    database.Close();
    if (database.Open(path) != 0)
      return Fail("repair", kExitBadInput, path + ": " + cp1252::ToUtf8(messages.last));
    recovered = database.recoveredAtOpen();
    report = database.recoveryReport();
  }
  // The count needs the open database, so it is taken before Close.
  const int records = database.ViewCount();
  // Nothing is printed until Close has succeeded; a failed write therefore yields no report that
  // claims a repair.
  if (database.Close() != 0) return Fail("repair", kExitCannotWrite, path + ": cannot write the database");
  std::printf("file: %s\n", path.c_str());
  std::printf("converted: %s\n", backup.empty() ? "no" : "yes");
  if (!backup.empty()) std::printf("backup: %s\n", backup.c_str());
  std::printf("recovered: %s\n", recovered ? "yes" : "no");
  if (recovered) {
    // These three figures come from the recovery report and are left out when no recovery took
    // place.
    std::printf("kept records: %d\ndamage records: %d\nlost records: %d\n", report.kept, report.repaired, report.lost);
  }
  std::printf("records: %d\n", records);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("repair", kExitCannotWrite, "cannot write the output");
  return kExitOk;
}

const bool registered = RegisterCommand(
    {"repair", "recover a damaged address database, convert a Macintosh one",
     "usage: kartello-batch repair FILE.dbl\n\n"
     "Converts a Macintosh-format database to the PC form (the original stays\n"
     "beside it as \"NAME copy.dbl\", \"NAME copy1.dbl\", ...) and recovers a\n"
     "damaged database, salvaging every record it can find. Prints what was\n"
     "done and the recovery report as \"key: value\" lines.\n",
     RunRepair});

}  // namespace
}  // namespace kartello::batch
