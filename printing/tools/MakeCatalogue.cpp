// Builds the catalogue that ships with the program from a folder of
// label-stock XML files:  kartello-make-catalogue TEMPLATE_FOLDER OUT.dat
// Every file named *-templates.xml is read in name order; the stocks are
// sorted by name so that the list reads in order and prefix look-ups find
// the base part number first.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "printing/CDBLabel.h"
#include "printing/StockImport.h"

int main(int argc, char* argv[]) {
  using namespace kartello;
  if (argc != 3) {
    std::fprintf(stderr, "usage: kartello-make-catalogue TEMPLATE_FOLDER OUT.dat\n");
    return 1;
  }
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec))
    if (entry.path().filename().string().ends_with("-templates.xml")) files.push_back(entry.path());
  if (ec || files.empty()) {
    std::fprintf(stderr, "%s: no label-stock files\n", argv[1]);
    return 2;
  }
  std::sort(files.begin(), files.end());
  StockImporter importer;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    if (!in || !importer.AddFile(text.str(), problem)) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), in ? problem.c_str() : "cannot be read");
      return 2;
    }
  }
  StockImporter::Result result = importer.Convert();
  CDBLabel catalogue;
  if (!catalogue.Create(argv[2])) {
    std::fprintf(stderr, "%s: cannot be created\n", argv[2]);
    return 3;
  }
  for (const auto& stock : result.stocks) catalogue.InsertAfter(catalogue.Count(0) - 1, 0, stock);
  catalogue.Sort();
  if (!catalogue.Save()) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 3;
  }
  for (const auto& why : result.reasons) std::printf("skipped\t%s\n", why.c_str());
  std::printf("files: %zu\nstocks: %zu\nskipped: %d\n", files.size(), result.stocks.size(),
              result.skipped);
  return 0;
}
