#pragma once

#include "game/ui/assets/IAssetDatabase.h"
