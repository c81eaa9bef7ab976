#include "game/high/high.h"
#include <vector>
