#include "game/low/low.h"
#include "launcher/launch.h"  // beside it, not below
