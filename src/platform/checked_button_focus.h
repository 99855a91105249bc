// Tab into a group of exclusive buttons (radio buttons, a row of checkable
// tool buttons) lands on the button that is chosen, as keyboard users
// expect; the arrow keys move within the group. Qt itself stops Tab at the
// group's first button in the tab chain, whichever is chosen.
#pragma once

class QButtonGroup;

namespace yb {

// For the buttons in `group` now.
void focusCheckedButtonOnTab(QButtonGroup* group);

} // namespace yb
