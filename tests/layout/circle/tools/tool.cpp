#include <vector>

#include "game/high/high.h"
