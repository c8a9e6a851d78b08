/*
 * Gives sound effects compile-time text names, so a caller writes a class constant instead of a
 * bare string. Each constant is a plain C string with its own distinct text, and nothing here
 * loads or plays a sound or checks that one exists. The members are static constexpr and therefore
 * implicitly inline, so the header can be included in many source files without a separate
 * definition.
 */
#pragma once
// The names of the sound effects that other parts play by name.

namespace game {

class SoundID {
public:
    SoundID() = delete;  // names only

    // Names of this form carry five zero-padded digits; the text has to match exactly, so 87 is
    // written 00087.
    static constexpr const char* sndNPCRichS = "Effect 00087";
    static constexpr const char* sndNPCRichL = "Effect 00088";
    static constexpr const char* sndNPCLuckS = "Effect 00089";
    static constexpr const char* sndNPCLuckL = "Effect 00090";
    static constexpr const char* sndNPCPoorS = "Effect 00091";
    static constexpr const char* sndNPCPoorL = "Effect 00092";
    static constexpr const char* sndNPCUnLuckS = "Effect 00093";
    static constexpr const char* sndNPCUnLuckL = "Effect 00094";
    static constexpr const char* sndNPCUnAngelS = "Effect 00095";
    // The numbers do not follow the order of declaration: 00097 stands before 00096 here, so a
    // name cannot be computed from its position.
    static constexpr const char* sndNPCUnDevielS = "Effect 00097";
    static constexpr const char* sndNPCUnLandS = "Effect 00096";
    static constexpr const char* sndHospital = "Effect 00077";
    static constexpr const char* sndJail = "Effect 00079";
    static constexpr const char* sndAirplan = "Effect 00081";
    static constexpr const char* sndAlien = "Effect 00058";
    static constexpr const char* sndMenuSelect = "Effect 00002";
    static constexpr const char* sndSelect = "Effect 00003";
    static constexpr const char* sndGift = "Effect 00049";
    // Some names are plain words without a number, so code must not expect digits in them.
    static constexpr const char* sndRollDice = "rolldice";
    static constexpr const char* sndDestiny = "destiny";
    static constexpr const char* sndReadyRichest = "Effect 00028";
    static constexpr const char* sndRichest = "Effect 00029";
    static constexpr const char* sndBankRuptcy = "bankruptcy";
    static constexpr const char* sndGameOver = "Effect 00098";
    static constexpr const char* sndWin = "Effect 00062";
    static constexpr const char* sndDog = "Effect 00078";
    static constexpr const char* sndBomb = "Effect 00067";
    static constexpr const char* sndHammer = "hammer";
    static constexpr const char* sndBuildMan = "Effect 00082";
    static constexpr const char* sndMonster = "monster";
    static constexpr const char* sndCleaner = "cleaner";
    static constexpr const char* sndWind = "wind";
    static constexpr const char* sndFire = "Effect 00075";
    static constexpr const char* sndDestroy = "Effect 00100";
    static constexpr const char* sndMove = "Effect 00001";
    static constexpr const char* sndDiscard = "Effect 00013";
    static constexpr const char* sndDestroyCar = "Effect 00080";
    static constexpr const char* sndPay = "pay";
    static constexpr const char* sndUseCard = "usecard";
};

}  // namespace game
