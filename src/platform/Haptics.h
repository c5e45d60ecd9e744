#pragma once

#include <QObject>

namespace dayloom {

// The device's haptic engine. Desktops have none, so the layer records each
// request (observable by tests and by the optional log switch) and plays nothing.
class Haptics : public QObject {
    Q_OBJECT
public:
    enum class Effect { LightImpact, MediumImpact, Selection, HeavyImpact, Vibrate };
    static Haptics &instance();
    static void lightImpact() { instance().play(Effect::LightImpact); }
    void play(Effect effect);
    int count(Effect effect) const;
    void resetCounts();

signals:
    void played(dayloom::Haptics::Effect effect);

private:
    int counts_[5] {};
};

} // namespace dayloom
