#pragma once

#include <string>
#include <utility>

#include "platform/Paths.h"

namespace kartello::testing {

// Paths of a test: the program and user folders are given. Installs itself
// for its lifetime.
class FixedPaths : public PathService {
 public:
  FixedPaths(std::string program, std::string user)
      : program_(std::move(program)), user_(std::move(user)), previous_(SetPathService(this)) {}
  ~FixedPaths() override { SetPathService(previous_); }
  FixedPaths(const FixedPaths&) = delete;
  FixedPaths& operator=(const FixedPaths&) = delete;
  std::string ProgramDataFolder() override { return program_; }
  std::string UserDataFolder() override { return user_; }
  std::string TempFolder() override { return "/tmp"; }

 private:
  std::string program_, user_;
  PathService* previous_;
};

}  // namespace kartello::testing
