#pragma once
// What the game record writes into the view framework's shared fields (BasicView's sound
// volumes, sound switch, language and current music track) when the settings load. The view
// framework implements it and registers it as a runtime service before the game record is
// made; without one the settings stay in the game record alone.

namespace game {

class ViewStatics {
public:
    virtual ~ViewStatics() = default;
    virtual void setSoundVol(float volume) = 0;  // BasicView.soundVol
    virtual void setMusicVol(float volume) = 0;  // BasicView.musicVol
    virtual void setIsSound(bool on) = 0;        // BasicView.isSound
    virtual void setLanguage(int language) = 0;  // BasicView.language
    virtual void setMusicId(int musicId) = 0;    // BasicView.musicId, the rotation's track
};

}  // namespace game
