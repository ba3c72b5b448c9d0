#pragma once

#include "game/levels/catalog/LevelsConfig.h"
