// A stand-in browser (and opener): writes its arguments, each ended by a zero
// byte, to the file named by RECORD_ARGUMENTS_TO, and exits with
// RECORD_ARGUMENTS_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
  const char* to = std::getenv("RECORD_ARGUMENTS_TO");
  if (!to) return 9;
  std::FILE* f = std::fopen(to, "ab");
  if (!f) return 9;
  for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
  std::fputc('\n', f);  // one line per start
  std::fclose(f);
  const char* code = std::getenv("RECORD_ARGUMENTS_EXIT");
  return code ? std::atoi(code) : 0;
}
