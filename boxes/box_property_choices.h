// CBoxPropertyChoices: a box's answer to a named-property query - the output option
// it offers before a form is shown or printed (the pedigree chart's highlighting):
// the option's name, the texts and values of its choices, and the current choice.
#pragma once

#include "platform/core/coll_array.h"

struct CBoxPropertyChoices {
    CString m_strName;
    CStringArray m_choiceTexts;
    CDWordArray m_choiceValues;
    int m_nCurrent = 0; // index into the choices
};
