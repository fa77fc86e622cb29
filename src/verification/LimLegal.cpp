#include "verification/LimLegal.h"

namespace LimLegal {
}
