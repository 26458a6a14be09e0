#pragma once
// The field editor.

namespace zentilo {

void runEditor();

}  // namespace zentilo
