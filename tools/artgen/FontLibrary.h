#pragma once
// Fonts for lettering, found through fontconfig and handed to Cairo as FreeType faces.
// The game's lettering is Noto Sans CJK, which covers Latin, both Chinese scripts and
// Japanese; the language picks the regional variant so shared glyphs take the forms its
// readers expect. Faces are made once and shared by every rendering thread (Cairo locks a
// FreeType face while it uses it).

#include <map>
#include <mutex>
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace artgen {

class FontLibrary {
public:
    static FontLibrary& shared();
    ~FontLibrary();

    // A face for a family ("sans", "serif" or a fontconfig family name), weight ("regular",
    // "bold", "black") and language ("tw", "en", "jp", "cn", "default"). Never null: a
    // family fontconfig does not know falls back to its nearest match. Throws
    // std::runtime_error when fontconfig finds no font at all.
    cairo_font_face_t* face(const std::string& family, const std::string& weight,
                            const std::string& lang);
    // The font file fontconfig chose for the request (for messages and tests).
    std::string fileFor(const std::string& family, const std::string& weight,
                        const std::string& lang);

private:
    FontLibrary() = default;
    struct Found {
        cairo_font_face_t* face = nullptr;
        std::string file;
    };
    const Found& find(const std::string& family, const std::string& weight,
                      const std::string& lang);

    std::mutex mutex_;
    std::map<std::string, Found> faces_;
};

}  // namespace artgen
