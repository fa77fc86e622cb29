#pragma once
// The amount type lives in the foundation, beside the one reader of a stored
// value, which the foundation's own readers use too.
#include "foundation/Valor.h"
