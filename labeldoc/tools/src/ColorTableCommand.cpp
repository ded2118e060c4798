/*
 * Swaps in a new colour table but keeps the document's own separation, so a table differing only
 * there returns false and changes nothing.
 */
#include "labeltools/ColorTableCommand.h"

namespace kartello::labeltools {

bool ReplaceColorTable(LabelTools& tools, const render::ColorTable& table) {
  render::ColorTable& colors = tools.doc().colors();
  render::ColorTable incoming = table;
  incoming.SetSeparation(colors.Separation());
  if (colors == incoming) return false;
  colors = incoming;
  tools.ClearUndoRecord();
  tools.doc().SetModified(true);
  tools.Redraw();
  return true;
}

}  // namespace kartello::labeltools
