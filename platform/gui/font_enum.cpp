/*
 * Turns Qt's installed font families into logical-font records, one per family whose name can be
 * used to ask for it again, with charset, pitch and scalability taken from the font database.
 */
#include "platform/gui/font_enum.h"
#include "platform/gui/window_table_qt.h"

#include <QFontDatabase>

#include <cstring>

// Appends to `fonts` without clearing it, and the result does not depend on the device context.
void EnumerateFonts(CDC*, std::vector<ENUMERATEDFONT>& fonts)
{
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        CString face = AfxFromQString(family);
        // A name that does not survive the trip to the program's character
        // set could not be used to ask for the font again.
        if (face.IsEmpty() || face.GetLength() >= LF_FACESIZE || AfxToQString(face) != family)
            continue;
        ENUMERATEDFONT font = {};
        // At most LF_FACESIZE - 1 characters get here, so the zeroed structure supplies the
        // terminator that this copy leaves out.
        std::memcpy(font.lf.lfFaceName, static_cast<LPCTSTR>(face), face.GetLength());
        bool fixed = QFontDatabase::isFixedPitch(family);
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        // Latin is tested first, so a family with both Latin and Symbol reports ANSI_CHARSET.
        font.lf.lfCharSet = systems.contains(QFontDatabase::Latin)    ? ANSI_CHARSET
                            : systems.contains(QFontDatabase::Symbol) ? SYMBOL_CHARSET
                                                                      : DEFAULT_CHARSET;
        font.lf.lfWeight = FW_NORMAL;
        font.lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        font.lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        font.lf.lfQuality = DEFAULT_QUALITY;
        font.lf.lfPitchAndFamily = static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | FF_DONTCARE);
        bool scalable = QFontDatabase::isSmoothlyScalable(family);
        font.fontType = scalable ? TRUETYPE_FONTTYPE : 0;
        // TMPF_FIXED_PITCH means variable pitch, despite its name: a fixed, scalable family gets
        // TMPF_TRUETYPE alone.
        font.pitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | (scalable ? TMPF_TRUETYPE : 0));
        fonts.push_back(font);
    }
}
