#pragma once
// The fields of the program's own generator sequence: the Nth is the field
// that choosing Generaattori N times after start leaves.
#include <vector>

#include "sim/world.h"

namespace zentilo {

// The first `count` fields, in order (the first of them is field 1).
std::vector<Field> generatedFields(int count);

}  // namespace zentilo
