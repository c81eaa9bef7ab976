#pragma once
#include "game/high/high.h"  // the wrong way up
