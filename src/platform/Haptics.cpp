/*
 * Counts each requested haptic effect by kind and announces it through played(), without playing
 * anything.
 */
#include "Haptics.h"

namespace dayloom {

Haptics &Haptics::instance()
{
    static Haptics h;
    return h;
}

void Haptics::play(Effect effect)
{
    // The enum value indexes counts_, with one slot for each of the five effects.
    ++counts_[static_cast<int>(effect)];
    emit played(effect);
}

int Haptics::count(Effect effect) const { return counts_[static_cast<int>(effect)]; }
void Haptics::resetCounts() { std::fill(std::begin(counts_), std::end(counts_), 0); }

} // namespace dayloom
