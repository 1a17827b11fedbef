// The texts of an animal's inbreeding result, as the InbreedingCoefficient output name
// shows them: the coefficient as a percentage or one of the walk's counts, chosen by the
// name's parameters.
#pragma once

#include "records/pedigree_walk.h"

class CReg;

// Selector 0 the coefficient in percent with the "InbreedingPrecision" decimals; 1
// generations found; 2 full generations; 3 possible ancestors; 4 ancestors found; 5
// unique ancestors; 6 common ancestors; 7 repeats; 8 the time taken; 9 the circularity
// description. A walk stopped by a circularity shows "!G" and its generations, one
// that held too many ancestors "!E", for every selector but 9.
CString FormatInbreedingResult(const CICData& result, int nSelector);

// The text for a record of the animal register: parameters selector and generations
// (the "InbreedingGens" preference without the second, or when it is not a number).
// Empty inside a change; a record without a number shows an all-zero result.
CString GetInbreedingText(CReg* pRegister, DWORD nRecord, const CStringArray& params);
