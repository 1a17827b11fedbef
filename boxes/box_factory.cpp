// CreateBoxOfKind: the box of a stored kind letter.
#include "boxes/box.h"

#include "boxes/simple_text_box.h"
#include "boxes/text_box.h"

CBox* CreateBoxOfKind(char kindLetter)
{
    switch (kindLetter) {
        case 't': return new CTextBox;
        case 's': return new CSimpleTextBox;
        default: return nullptr;
    }
}
