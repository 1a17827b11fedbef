/*
 * Runs the register's similarity search for one record and turns the hits into a question and a
 * list with percentages. RunAutoSimilarityCheck builds both texts before it asks, because an empty
 * question is the sign that there is nothing to report, and shows the list only after a Yes.
 */
#include "records/similarity_check.h"

#include "document/document_hooks.h"

#include "fields/ent_config.h"
#include "foundation/number_text.h"
#include "records/animal_preferences.h"
#include "storage/item_vector.h"
#include "storage/reg.h"
#include "storage/reg_transient_state.h"
#include "ui/message_box.h"


namespace {

constexpr const char* kCaption = "Similarities Found";
constexpr UINT kListHelpId = 721;
// The question names at most this many of the records found.
constexpr int kNamedInQuestion = 2;

} // namespace

CSimilarityCheckTexts BuildSimilarityCheckTexts(CReg* pRegister, DWORD nRecord)
{
    CSimilarityCheckTexts texts;
    CRegTransientState* pState = pRegister != nullptr ? pRegister->GetTransientState() : nullptr;
    // A null register, one without transient state and a search without hits all end in empty
    // texts, which the caller treats alike.
    if (pState == nullptr)
        return texts;
    CSignedDWordVector records;
    CSignedByteVector scores;
    int nStoppedAtLimit = 0;
    pState->SimilaritySearch(nRecord, records, scores, nStoppedAtLimit);
    const int nHits = int(records.GetCount());
    if (nHits == 0)
        return texts;
    const CString strName = pRegister->GetRecordName(nRecord);
    CString strNoun = pRegister->GetConfig() != nullptr ? pRegister->GetConfig()->m_strSingular : CString();
    strNoun.MakeLower();
    const CString strCount = FormatCountAndTotal(0, nHits, -1);
    // The singular wording needs an exact count of one. When the search stopped at its limit there
    // may be more, so even a single hit then takes the plural form with a plus sign.
    if (nHits == 1 && nStoppedAtLimit == 0) {
        texts.strQuestion.Format(
            "'%s' is similar to '%s'.\n\nIf these records are for the same %s, you should probably delete one of them.",
            LPCTSTR(strName), LPCTSTR(pRegister->GetRecordName(records.GetDWordAt(0))), LPCTSTR(strNoun));
    } else {
        texts.strQuestion.Format("'%s' is similar to %s%s records: ", LPCTSTR(strName), LPCTSTR(strCount),
                                 nStoppedAtLimit != 0 ? "+" : "");
        const int nNamed = std::min(nHits, kNamedInQuestion);
        for (int i = 0; i < nNamed; ++i) {
            if (i > 0)
                texts.strQuestion += ", ";
            texts.strQuestion += "'" + pRegister->GetRecordName(records.GetDWordAt(DWORD(i))) + "'";
        }
        // Five hits give two names followed by the dots; exactly two hits, with the limit not
        // reached, end after the second name.
        if (nHits > nNamed || nStoppedAtLimit != 0)
            texts.strQuestion += ", ..";
        CString strAdvice;
        strAdvice.Format(
            "If any of these records are for the same %s, you should probably delete at least one of them.",
            LPCTSTR(strNoun));
        texts.strQuestion += ".\n\n" + strAdvice;
    }
    texts.strQuestion += "\n\nWould you like to see these records?";

    CString strHeader;
    if (nHits == 1 && nStoppedAtLimit == 0)
        strHeader = "1 similarity found:";
    else if (nStoppedAtLimit != 0)
        strHeader.Format("More than %s similarities were found (only showing the first %s):", LPCTSTR(strCount),
                         LPCTSTR(strCount));
    else
        strHeader.Format("%s similarities found:", LPCTSTR(strCount));
    texts.strList = strName + ": " + strHeader;
    for (int i = 0; i < nHits; ++i) {
        CString strLine;
        // Records and scores run in parallel, entry i of one belonging to entry i of the other. A
        // score of 87 gives a line that starts with "87% - ".
        strLine.Format("%d%% - %s", int(*scores.GetAt(DWORD(i))),
                       LPCTSTR(pRegister->GetRecordName(records.GetDWordAt(DWORD(i)))));
        texts.strList += "\r\n" + strLine;
    }
    return texts;
}

void RunAutoSimilarityCheck(CReg* pRegister, DWORD nRecord, BOOL)
{
    // Tested first, so that no search is run when the preference is off.
    if (!GetAnimalPreferences().bAutoSimilarityCheck)
        return;
    const CSimilarityCheckTexts texts = BuildSimilarityCheckTexts(pRegister, nRecord);
    if (texts.strQuestion.IsEmpty())
        return;
    // The question is passed as an argument to "%s" because record names are part of it: a percent
    // sign in a name would otherwise be read as a format code.
    if (!AskYesNoDefaultNoWithCaption("ListRecordsAfterAutomaticSimilarityCheck", kCaption, "%s",
                                      LPCTSTR(texts.strQuestion)))
        return;
    GetDocumentOutputLayer().ShowPlainText(kCaption, texts.strList, kListHelpId);
}
