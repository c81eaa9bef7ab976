#include "game/low/low.h"
#include "game/high/high.h"  // the wrong way up
