#pragma once

// INeedAssets: what a loader of asset groups implements (see IAssetDatabase.h).

#include "game/ui/assets/IAssetDatabase.h"
