// The typesetter's work state: present only while CTypesetter::Layout or
// CTypesetter::Draw runs. Shared by the two halves of the typesetter's code.
#pragma once

#include "render/typesetter.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct CTypesetter::CLayoutState {
    const CNamedStringMap* names = nullptr;
    // Per face number: its entry of the device context's cache.
    std::vector<TYPESETTER_FACE*> faces;
    // The faces of this layout by their cache entry, and by the parts of the
    // styles that led to them.
    std::unordered_map<const TYPESETTER_FACE*, int> faceOfEntry;
    std::unordered_map<TYPESETTER_STYLE_PARTS, int, TYPESETTER_STYLE_PARTS_HASH> faceOfStyle;
    int currentFace = 0;
    int smallCapsFace = 0;
    CFaceData current;
    bool allCaps = false;
    bool smallCaps = false;
    int tabInterval = 8;
    CArrayEx<int> tabStops;
    int bandLeft = -1;
    int bandPitch = -1;
    int leftMargin = 0;
    int selectedFace = -1;
    CFont* previousFont = nullptr;
    bool fontSaved = false;
    // The height of the line finished last, for the keep-on-line test.
    int lastLineHeight = 0;
    int widestLine = 0;

    // Drawing.
    CFont* drawFont = nullptr; // of the drawing device context's cache
    int drawFace = -1;
    int drawFlags = 0;
    TEXTMETRIC drawMetrics{};
    COLORREF previousTextColour = 0;
    int previousBkMode = 0;
    bool bkModeSaved = false;
    CRect target;
    int targetWidth = 0;
    int targetHeight = 0;
    CRect clip;
    CRect unturnedClip;

    bool BandsOn() const { return bandPitch > 0; }
};
