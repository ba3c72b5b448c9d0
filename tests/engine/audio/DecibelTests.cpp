/*
 * Checks the decibel conversions both ways: known levels, round trips, and the floor that zero,
 * negative and tiny gains fall to.
 */
#include "engine/audio/Decibel.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::Audio {
namespace {

TEST(Decibel, DbToGainOnKnownLevels) {
    struct Case {
        float db;
        float gain;
    };
    const Case cases[] = {
        {0.0f, 1.0f},         {-6.0206f, 0.5f}, {-20.0f, 0.1f},  {-40.0f, 0.01f}, {6.0206f, 2.0f},
        {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-120.0f, 0.0f}, {40.0f, 10.0f}, // clamped to +20 dB
    };
    for (const Case& c : cases) {
        // For silence only the fixed 1e-7 is allowed, so an unfloored 1e-4 at -80 dB would fail.
        EXPECT_NEAR(DbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f) << c.db << " dB";
    }
}

TEST(Decibel, GainToDbInvertsAndFloorsAtSilence) {
    for (float db : {-60.0f, -20.0f, -3.0f, 0.0f, 12.0f}) {
        EXPECT_NEAR(GainToDb(DbToGain(db)), db, 1e-3f);
    }
    EXPECT_EQ(GainToDb(0.0f), kSilenceDb);
    EXPECT_EQ(GainToDb(-1.0f), kSilenceDb);
    // 1e-9 would be -180 dB, far below the floor.
    EXPECT_EQ(GainToDb(1e-9f), kSilenceDb);
}

} // namespace
} // namespace Tolvane::Engine::Audio
