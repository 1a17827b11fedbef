// CEntDetailsFormCreationHelper: collects one record-details text, a line of mark-up per
// field with its label in bold before a tab, and gives it with the tab stop that
// follows the longest label as written.
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CEntDetailsFormCreationHelper {
public:
    // "[e,{b+}[m<label>]:{t}{b-}<wrapper>,[m<value>]]" and a line break: nothing prints
    // when the value is empty; the wrapper's "%" stands for the value ("%" when none).
    void AddLabelledLine(LPCTSTR pszLabel, LPCTSTR pszValue, LPCTSTR pszWrapper = nullptr);
    // The field's value ("<key>").
    void AddFieldLine(LPCTSTR pszLabel, LPCTSTR pszKey);
    // A linked record's titled name, kept on one line.
    void AddLinkedTitledName(LPCTSTR pszLabel, LPCTSTR pszPrefix);
    // A linked contact's full name, address, telephone, fax, e-mail and web address.
    void AddContactBlock(LPCTSTR pszLabel, LPCTSTR pszPrefix);
    // A blank line; the section ends after the last label.
    void AddSectionBreak();
    // A section break, then the text field on lines of its own.
    void AddTextSection(LPCTSTR pszLabel, LPCTSTR pszKey);
    // The other collector's lines, labels and section marks after these.
    void Append(const CEntDetailsFormCreationHelper& other);

    // "{T<n>}" with n the longest label's length plus 10, then the text.
    CString GetOutput() const;
    const CString& GetText() const { return m_strText; }
    const CStringArray& GetLabels() const { return m_labels; }
    const std::vector<int>& GetSectionMarks() const { return m_sectionMarks; }

private:
    CString m_strText;
    CStringArray m_labels;
    std::vector<int> m_sectionMarks;
};
