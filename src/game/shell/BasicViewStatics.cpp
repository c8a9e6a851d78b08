/*
 * Copies the settings it is handed straight into BasicView's static fields, which every view
 * shares; install registers one instance in the runtime's services under the ViewStatics type, so
 * callers need only that interface.
 */
#include "game/shell/BasicViewStatics.h"

#include <memory>

#include "game/shell/BasicView.h"

namespace game {

void BasicViewStatics::install(engine::Runtime& rt) {
    rt.services().set<ViewStatics>(std::make_unique<BasicViewStatics>());
}

void BasicViewStatics::setSoundVol(float volume) {
    BasicView::soundVol = volume;
}
void BasicViewStatics::setMusicVol(float volume) {
    BasicView::musicVol = volume;
}
void BasicViewStatics::setIsSound(bool on) {
    BasicView::isSound = on;
}
void BasicViewStatics::setLanguage(int language) {
    BasicView::language = language;
}
void BasicViewStatics::setMusicId(int musicId) {
    BasicView::musicId = musicId;
}

}  // namespace game
