/*
 * Defines the program-wide texts and lists, and builds the contact title list by splitting one
 * comma-separated text.
 */
#include "foundation/program_globals.h"

#include "foundation/string_splitting.h"

const CString g_strEllipsis("...");
const CString g_strWordSeparators(" ;.:\n\r\t-/?&'`");
CString g_strTermScratch;
CStringArray g_aContactTitles;
CStringArray g_aGenerationWords;
BOOL g_bAmericanEnglish = FALSE;

const char* const g_pszDefaultContactTitles =
    "Mr,Mrs,Ms,Miss,Mme,Mlle,Lady,Mr & Mrs,Dr & Mrs,Mr & Dr,Messrs,Misses,Mr and Mrs,Sir,Dr,Prof.,Rev.,"
    "Professor,Reverend,Captain,Lord";

void FillContactTitles()
{
    // Emptied first, so a repeated call starts again from an empty list.
    g_aContactTitles.RemoveAll();
    SplitString(g_pszDefaultContactTitles, &g_aContactTitles, ",", 0, 0, 0, 0);
}
