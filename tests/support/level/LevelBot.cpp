#include "support/level/LevelBot.h"
