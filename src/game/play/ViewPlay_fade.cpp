// The play controller's fade of a sprite's alpha: the blink of the lands and the fades of
// the pieces in the board events.

#include <cmath>

#include "engine/core/Steps.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/play/ViewPlay.h"

namespace game {

void ViewPlay::fade(engine::GameObject& sprite, float time, float alpha, int repeatTimes,
                    engine::WrapMode wrapmode) {
    startSteps(fadeSteps(engine::ObjectRef(&sprite), time, alpha, repeatTimes, wrapmode));
}

// Each run moves the alpha in steps of a quarter (a tenth for runs over 0.8 s) of the way,
// one step a wait; PingPong comes back the same way in the same time.
engine::Task<> ViewPlay::fadeSteps(engine::ObjectRef sprite, float time, float alpha,
                                   int repeatTimes, engine::WrapMode wrapmode) {
    engine::SpriteRenderer* s = sprite ? getSprite(*sprite) : nullptr;
    if (s == nullptr || repeatTimes <= 0) co_return;
    const bool pingPong = wrapmode == engine::WrapMode::PingPong;
    const float run = time / static_cast<float>(repeatTimes);
    const float k = run * 0.25f > 0.2f ? 0.1f : 0.25f;
    float wait = run * k;
    if (pingPong) wait *= 0.5f;
    const double waitSeconds = static_cast<double>(wait);
    const float start = s->alpha();
    const float d = k * (alpha - start);
    // Within one step of the end, allowing for the rounding of the steps' sum: 1 - 3 x 0.225
    // is a hair above 0.325 in single precision, which would add a fourth step to a blink.
    const float within = std::fabs(d) * 1.0001f;
    for (int r = 0; r < repeatTimes; ++r) {
        s->setAlpha(start);
        while (std::fabs(alpha - s->alpha()) > within) {
            s->setAlpha(s->alpha() + d);
            co_await engine::waitSeconds(waitSeconds);
            s = sprite ? getSprite(*sprite) : nullptr;  // the sprite may go meanwhile
            if (s == nullptr) co_return;
        }
        s->setAlpha(alpha);
        if (!pingPong) continue;
        while (std::fabs(start - s->alpha()) > within) {
            s->setAlpha(s->alpha() - d);
            co_await engine::waitSeconds(waitSeconds);
            s = sprite ? getSprite(*sprite) : nullptr;
            if (s == nullptr) co_return;
        }
        s->setAlpha(start);
    }
}

}  // namespace game
