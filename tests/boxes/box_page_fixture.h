// The fixture of the box page tests: a form of one box placed an inch from
// the margins, and Box Properties on it as design mode runs it, with the
// action run on the page the sheet opens on. Every modal window must be
// answered.
#pragma once

#include "boxes/box_text_slots.h"
#include "forms/doc_form.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "tests/boxes/box_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class CDocForm;
class CReg;

// The form laid out for the record and printed on one page of the "PDF
// file" printer; the top offset of the printable area in points.
double PrintFormToPdf(CDocForm& form, const std::string& pdf, CReg* reg = nullptr, DWORD record = BOX_NO_RECORD);
// The words of the PDF as text (pdftotext).
std::string PdfText(const std::string& pdf);
// The top of the first occurrence of the word in the PDF, in points; -1 when
// it is not there.
double PdfWordTop(const std::string& pdf, const char* word);

// The mnemonic letters (upper case) of the window's visible children that
// are used more than once; empty when every one is unique.
std::string RepeatedMnemonics(CWnd* dialog);
// The ids of the controls the focus visits from the first one the Tab key
// reaches on the page, pressing Tab `presses` times, as the window system
// moves it.
std::vector<int> TabWalk(CWnd* page, int firstId, int presses);

template <class Box, class Page>
class BoxPageFixture : public ::testing::Test {
protected:
    void PlaceBox(Box* box, double widthInches, double heightInches)
    {
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
        m_pBox = box;
        m_pBox->m_data.m_horzPos.LoadFromString("p0:aa1 in");
        m_pBox->m_data.m_vertPos.LoadFromString("p0:aa1 in");
        m_pBox->m_data.m_width.SetFixed(BoxInches(widthInches));
        m_pBox->m_data.m_height.SetFixed(BoxInches(heightInches));
        m_form.AddBox(m_pBox);
        m_names.Add(m_pBox->m_data.m_strName);
        m_ids.Add(static_cast<DWORD>(m_pBox->m_data.m_nId));
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        EXPECT_EQ(m_nUnansweredBefore, AfxGetUnansweredModalCount()) << AfxGetAnsweredModalTexts().GetSize();
        AfxSetUnansweredModalResult(FALSE);
    }

    // Box Properties on the box for the record of the register; the action
    // runs on the page the sheet opens on.
    BOOL Edit(std::function<int(CWnd* sheet, Page* page)> action, CReg* reg = nullptr, DWORD record = BOX_NO_RECORD)
    {
        AfxPushModalAnswer(m_pBox->m_data.m_strName + " Box Properties", [&](CWnd* sheet) {
            auto* page = dynamic_cast<Page*>(static_cast<CPropertySheet*>(sheet)->GetActivePage());
            EXPECT_NE(page, nullptr);
            return page != nullptr ? action(sheet, page) : IDCANCEL;
        });
        return m_pBox->EditProperties(&m_form, reg, record, nullptr, "Form", m_form.SaveToString(), m_names, m_ids);
    }

    CDocForm m_form;
    Box* m_pBox = nullptr;
    int m_nUnansweredBefore = 0;
    CStringArray m_names;
    CDWordArray m_ids;
};
