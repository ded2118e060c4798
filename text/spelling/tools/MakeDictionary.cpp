// kartello-make-dictionary OUT.dic < words
// Reads a UTF-8 word list, one word a line, and writes it as a ".dic" file in
// Windows-1252. Words the dictionary code cannot hold (and words with
// characters outside Windows-1252) are left out and counted.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Cp1252.h"
#include "spelling/SpellDictionary.h"

using namespace kartello::text::spelling;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kartello-make-dictionary OUT.dic < words\n";
    return 1;
  }
  SpellDictionary dictionary;
  int added = 0, leftOut = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    AddResult result = dictionary.Add(kartello::cp1252::FromUtf8(line));
    if (result == AddResult::Added) ++added;
    if (result == AddResult::Uncodable || result == AddResult::BucketFull) ++leftOut;
  }
  std::vector<std::uint8_t> image = dictionary.Encode();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(image.data(), 1, image.size(), out) != image.size() || std::fclose(out) != 0) {
    std::cerr << "kartello-make-dictionary: cannot write " << argv[1] << "\n";
    return 3;
  }
  std::cout << "words: " << added << "\nleft out: " << leftOut << "\n";
  return 0;
}
