#pragma once

namespace kartello::labelview {

class CLabelsView;

// Fills the view's command table: the Pointer tool's commands, zoom, the
// display switches, pages, align, guide and ruler settings, preferences, and the
// commands whose work comes later (present and disabled).
void AddViewCommands(CLabelsView& view);

}  // namespace kartello::labelview
