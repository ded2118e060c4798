#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "printing/LabelType.h"

namespace kartello {

// Converts label-stock XML files (<Glabels-templates> with <Template>
// elements, as Debian's glabels-data installs them) into label types.
//
// A template becomes a label type when it has exactly one rectangular or
// round label with exactly one layout: the gaps are the pitch less the label
// size, the name is "brand part description" cut to 61 characters, and its
// categories are mapped onto the eight of the catalogue. Everything else
// (CD, elliptical and multi-layout stocks, overlapping labels, grids over
// 100, lengths a document cannot hold) is skipped and counted, never
// approximated. A template that only names an equivalent ("equiv") takes the
// geometry of that stock under its own part number.
class StockImporter {
 public:
  // Parses one file and keeps its templates. Returns false with a one-line
  // problem when the text is not well-formed XML or not a template file;
  // nothing of that file is kept then.
  bool AddFile(std::string_view xmlText, std::string& problem);

  // Converts every template kept so far, in file order.
  struct Result {
    std::vector<LabelType> stocks;
    int skipped = 0;
    // "brand part: reason" for each skipped template.
    std::vector<std::string> reasons;
  };
  Result Convert() const;

 private:
  struct Template {
    std::string brand, part, description, equiv;
    std::vector<std::string> categories;
    std::string shape;  // element name of the one label, or why there is not one
    std::vector<std::pair<std::string, std::string>> label, layout;
    int labels = 0, layouts = 0;
  };
  // Converts t (with its geometry from base) or says why not.
  static bool ConvertOne(const Template& t, const Template& base, LabelType& out, std::string& why);

  std::vector<Template> templates_;
  std::map<std::pair<std::string, std::string>, std::size_t> byPart_;
};

// A length such as "2.625in", "63.5mm", "1.2cm", "9pt", "1pc" or a bare
// number of points, in inches. False when it is not a finite length.
bool ParseStockLength(std::string_view text, double& inches);

// The catalogue category (1..8) for a stock's category ids.
int MapStockCategory(const std::vector<std::string>& ids);

}  // namespace kartello
