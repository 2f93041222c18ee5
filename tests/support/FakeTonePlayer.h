// Records tones instead of playing them (a tune would hold the test 600 ms).
#pragma once

#include "sound/ToneDevices.h"
#include "sound/TonePlayer.h"

#include <QStringList>

namespace tavolim::test {

class FakeTonePlayer final : public TonePlayer
{
public:
    FakeTonePlayer() : m_guard(this) {}
    void play(std::int32_t frequency, std::int32_t duration) override
    {
        tones << QStringLiteral("%1/%2").arg(frequency).arg(duration);
    }
    QStringList tones;

private:
    ScopedToneDevices m_guard;
};

} // namespace tavolim::test
