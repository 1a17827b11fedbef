/*
 * Builds the mark-up of a record-details text piece by piece. The public Add methods shape a value
 * and hand it to AddLabelledLine, which appends the text and notes the label. GetOutput puts the
 * tab stop in front at the end, when all the labels are known.
 */
#include "records/ent_details_form_creation_helper.h"

#include "foundation/term_expansion.h"

#include <algorithm>

void CEntDetailsFormCreationHelper::AddLabelledLine(LPCTSTR pszLabel, LPCTSTR pszValue, LPCTSTR pszWrapper)
{
    CString strLine;
    strLine.Format("[e,{b+}[m%s]:{t}{b-}%s,[m%s]]\r\n", LPCTSTR(ExpandTermsText(pszLabel)),
                   pszWrapper != nullptr ? pszWrapper : "%", pszValue);
    m_strText += strLine;
    // The label is kept as passed in, with its terms unexpanded, and GetOutput measures it in that
    // form.
    m_labels.Add(pszLabel);
}

void CEntDetailsFormCreationHelper::AddFieldLine(LPCTSTR pszLabel, LPCTSTR pszKey)
{
    CString strValue;
    strValue.Format("<%s>", pszKey);
    AddLabelledLine(pszLabel, strValue);
}

void CEntDetailsFormCreationHelper::AddLinkedTitledName(LPCTSTR pszLabel, LPCTSTR pszPrefix)
{
    CString strValue;
    strValue.Format("<%sTitledName>", pszPrefix);
    AddLabelledLine(pszLabel, strValue, "{k+}%{k-}");
}

void CEntDetailsFormCreationHelper::AddContactBlock(LPCTSTR pszLabel, LPCTSTR pszPrefix)
{
    CString strValue = "[{v0}{b+}{t}{b-}j[\r\nj<@FullName>\r\n<@Address>[e,\r\n[m~Phone~]: ,[m<@Phone>]][e,\r\n"
                       "[m~Fax~]: ,[m<@Fax>]][e,\r\n[m~Email~]: ,[m[u<@Email>]]][e,\r\n[m~Web~]: ,[m[u<@Website>]]]]]";
    // Each "@" becomes the prefix: "Vet" turns <@Phone> into <VetPhone>. The value's terms are
    // expanded here because AddLabelledLine expands only the label.
    strValue.Replace("@", pszPrefix);
    AddLabelledLine(pszLabel, ExpandTermsText(strValue));
}

void CEntDetailsFormCreationHelper::AddSectionBreak()
{
    m_strText += "\r\n";
    // A mark is the index of the last label so far: 2 after three labels, -1 when there are none.
    m_sectionMarks.push_back(int(m_labels.GetSize()) - 1);
}

void CEntDetailsFormCreationHelper::AddTextSection(LPCTSTR pszLabel, LPCTSTR pszKey)
{
    AddSectionBreak();
    CString strValue;
    // Format turns "%%" into the single "%" that stands for the value.
    strValue.Format("[e,\r\n%%\r\n\r\n,[m<%s>]]", pszKey);
    AddLabelledLine(pszLabel, strValue);
}

void CEntDetailsFormCreationHelper::Append(const CEntDetailsFormCreationHelper& other)
{
    // Taken before the labels are joined. After 5 labels of its own, an appended mark 2 becomes 7,
    // and -1 becomes 4, the last label before the join.
    const int nShift = int(m_labels.GetSize());
    m_strText += other.m_strText;
    m_labels.Append(other.m_labels);
    for (int nMark : other.m_sectionMarks)
        m_sectionMarks.push_back(nMark + nShift);
}

CString CEntDetailsFormCreationHelper::GetOutput() const
{
    int nLongest = 0;
    for (INT_PTR i = 0; i < m_labels.GetSize(); ++i)
        nLongest = std::max(nLongest, m_labels[i].GetLength());
    CString strOutput;
    // Labels of 4 and 9 characters give {T19}; no labels at all give {T10}.
    strOutput.Format("{T%d}", nLongest + 10);
    return strOutput + m_strText;
}
