// CreateBoxOfKind: the box of a stored kind letter.
#include "boxes/box.h"

#include "boxes/details_box.h"
#include "boxes/logo_box.h"
#include "boxes/picture_box.h"
#include "boxes/rect_anc_box.h"
#include "boxes/simple_text_box.h"
#include "boxes/text_box.h"

// Maps a kind letter, matched in its exact case, to a newly allocated, default-constructed box;
// callers must check for null, since an unknown letter is not reported in any other way.
CBox* CreateBoxOfKind(char kindLetter)
{
    switch (kindLetter) {
        case 't': return new CTextBox;
        case 's': return new CSimpleTextBox;
        case 'r': return new CRectAncBox;
        case 'd': return new CDetailsBox;
        case 'p': return new CPictureBox;
        case 'l': return new CLogoBox;
        default: return nullptr;
    }
}
