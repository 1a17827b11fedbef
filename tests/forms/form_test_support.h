// What the forms tests share: boxes placed by their rules, in a few lines.
#pragma once

#include "boxes/rect_anc_box.h"
#include "boxes/simple_text_box.h"
#include "forms/doc_form.h"

#include <memory>

// A simple text box with the text and, as its rules, a fixed width and height in
// inches placed at fixed distances from the near margins.
inline CSimpleTextBox* PlacedTextBox(const char* name, double left, double top, double width, double height,
                                     const char* text = "")
{
    auto* pBox = new CSimpleTextBox(name);
    pBox->m_data.m_strName = name;
    pBox->m_data.m_horzPos.m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    pBox->m_data.m_horzPos.m_spacing.SetFixed(CDecimal::FromDouble(left, 8));
    pBox->m_data.m_vertPos.m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    pBox->m_data.m_vertPos.m_spacing.SetFixed(CDecimal::FromDouble(top, 8));
    pBox->m_data.m_width.SetFixed(CDecimal::FromDouble(width, 8));
    pBox->m_data.m_height.SetFixed(CDecimal::FromDouble(height, 8));
    pBox->m_textData.m_strText = text;
    return pBox;
}

// A pedigree chart an inch in from the near margins, 6 by 4 inches.
inline CRectAncBox* PlacedChart(const char* name)
{
    auto* chart = new CRectAncBox;
    chart->m_data.m_strName = name;
    chart->m_data.m_horzPos.m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    chart->m_data.m_horzPos.m_spacing.SetFixed(CDecimal::FromDouble(1, 8));
    chart->m_data.m_vertPos.m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    chart->m_data.m_vertPos.m_spacing.SetFixed(CDecimal::FromDouble(1, 8));
    chart->m_data.m_width.SetFixed(CDecimal::FromDouble(6, 8));
    chart->m_data.m_height.SetFixed(CDecimal::FromDouble(4, 8));
    return chart;
}

// Ties a box's edge to another box (relation 2 to 5) with no spacing.
inline void TieTo(CBoxPosition& position, int relation, int otherId)
{
    position.m_nRelation = relation;
    position.m_nBoxId = otherId;
    position.m_spacing.SetFixed(CDecimal::FromDouble(0, 8));
}

#include "fields/ent_config.h"
#include "forms/form_template.h"
#include "storage/reg.h"

// A document form template of two layouts: "Plain" (one title box, printed on the
// portrait configuration) and "Framed" (a page border, on the landscape one). Its
// content for a style is a "Body" box whose text names the style and the extra text.
class CTestCertificateTemplate : public CDocFormTemplate {
    DECLARE_DYNAMIC(CTestCertificateTemplate)
public:
    CTestCertificateTemplate()
    {
        SetName("Certificate");
        m_nDefaultImageIndex = 42;
        m_nTemplateFlag = 1;
        CDocForm plain;
        plain.AddBox(PlacedTextBox("Title", 0.5, 0.5, 7, 1, "Certificate of <Name>"));
        AddLayout("Plain", plain.SaveToString(), -1, 1, 7);
        CDocForm framed;
        framed.m_data.m_strPrinterConfigName = "Default-Landscape";
        framed.m_data.m_pageBorder.SetSingleLine(CDecimal::FromDouble(0.05, 8), CDecimal::FromDouble(0.1, 8),
                                                 RGB(0, 0, 128));
        framed.AddBox(PlacedTextBox("Title", 1, 1, 8, 1, "~Animal~ Certificate"));
        AddLayout("Framed", framed.SaveToString(), 44, 0, 9);
    }
    void BuildContent(CReg*, CForm& form, int nStyle, LPCTSTR pszExtra) override
    {
        auto& docForm = static_cast<CDocForm&>(form);
        CString strText;
        strText.Format("Style %d%s", nStyle, pszExtra != nullptr ? pszExtra : "");
        docForm.AddBox(PlacedTextBox("Body", 0.5, 2, 7, 3, strText));
    }
};

// A record type's dictionary with the certificate template in two styles, entries of
// its template table, and a library of three rows (one retired); and a register on it.
class CTestFormDictionary {
public:
    CTestFormDictionary()
    {
        m_pTemplate = new CTestCertificateTemplate;
        m_config.AddTemplate(m_pTemplate);
        // "Certificate - Classic Plain" becomes the user form of that name on the
        // landscape configuration; "Certificate - Classic Framed" is a template only;
        // the modern style's entry is hidden.
        m_config.AddFormTemplate(m_pTemplate, 3, "Classic ",
                                 "Plain:Plain:Default-Landscape:0::Certificate - Classic Plain;Framed:Framed:::0::");
        m_config.AddFormTemplate(m_pTemplate, 5, "Modern ", "Plain:Plain::4::Certificate - Modern Plain");
        m_libraryTexts[0] = LibraryText("SamplePictures/SampleWatermark2.qgf");
        m_libraryTexts[1] = LibraryText("/srv/pictures/absolute.qgf");
        m_libraryTexts[2] = "not a form";
        for (int i = 0; i < 3; ++i)
            m_libraryTextPointers[i] = m_libraryTexts[i].c_str();
        CFormLibraryColumns columns;
        columns.nCount = 3;
        columns.pNames = kLibraryNames;
        columns.pTexts = m_libraryTextPointers;
        columns.pValues = kLibraryImages;
        columns.pKinds = kLibraryKinds;
        columns.pAltNames = kLibraryNames;
        columns.pFlags = kLibraryFlags;
        m_config.SetLibraryColumns(columns);
        m_config.SetDefaultFormName(0, "Pedigree - Relative Watermark");
        m_reg.Init(&m_config, nullptr, nullptr, 1);
    }
    CTestFormDictionary(const CTestFormDictionary&) = delete;
    CTestFormDictionary& operator=(const CTestFormDictionary&) = delete;

    static std::string LibraryText(const char* watermark)
    {
        CDocForm form;
        form.m_data.m_strWatermarkFile = watermark;
        form.AddBox(PlacedTextBox("Ancestors", 0, 0, 8, 10));
        return std::string(form.SaveToString());
    }

    static constexpr const char* kLibraryNames[3] = {"Pedigree - Relative Watermark", "Pedigree - Absolute Watermark",
                                                     "Pedigree - Retired"};
    static constexpr int kLibraryImages[3] = {41, 41, 41};
    static constexpr int kLibraryKinds[3] = {0, 0, 0};
    static constexpr DWORD kLibraryFlags[3] = {0, 0, 0x20000};

    CEntConfig m_config;
    CTestCertificateTemplate* m_pTemplate;
    std::string m_libraryTexts[3];
    const char* m_libraryTextPointers[3];
    CReg m_reg;
};

#include "forms/doc_form_map_mgr.h"

// The animal register's default pedigree form as the program chooses it; while
// the register does not hold the dictionary's default, the pedigree template's
// own default form.
inline CString DefaultPedigreeFormName(CReg& animals)
{
    const CString chosen = ChooseRegisterFormName(&animals, 0);
    if (animals.GetConfig() != nullptr && chosen == animals.GetConfig()->GetDefaultFormName(0))
        return chosen;
    return "Pedigree - 4 G Grid, Logo, Inbreeding";
}
