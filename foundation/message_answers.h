// The answers of the program's extended message-box buttons, beside the standard ones
// (IDYES, IDNO, IDCANCEL ...): code that is told a box's answer without showing the box
// (the import engine's questions, scripted answers) compares against them too.
#pragma once

#define IDABORTALL 33197
#define IDIGNOREALL 33198
#define IDNOTOALL 33199
#define IDOKTOALL 33200
#define IDPRINTINFO 33201
#define IDRETRYALL 33202
#define IDYESTOALL 33203
