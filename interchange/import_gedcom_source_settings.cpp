// The GEDCOM import over a database document: its options kept in the database's settings.
#include "interchange/import_gedcom_source.h"

#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"

namespace {

// The place of "MRUImportGedcomOptions" among the document's option texts.
constexpr int kOptionsText = 3;

} // namespace

CImportGedcomSource::CImportGedcomSource(CKnDoc& doc) : CImportGedcomSource(doc.GetAnimals())
{
    m_pDocument = &doc;
    m_options.LoadFromString(doc.GetKnDocSettings().m_optionTexts[kOptionsText]);
}

void CImportGedcomSource::SaveOptions()
{
    if (m_pDocument != nullptr)
        m_pDocument->GetKnDocSettings().m_optionTexts[kOptionsText] = m_options.SaveToString();
}
