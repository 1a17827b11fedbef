#include "fields/field_replace_data.h"

IMPLEMENT_DYNAMIC(CFieldReplaceData, CCloneableObject)

CFieldReplaceData::CFieldReplaceData() : m_nField(field_none) {}

CFieldReplaceData::CFieldReplaceData(EField nField) : m_nField(nField) {}

CFieldReplaceData::~CFieldReplaceData() = default;

EFieldKind CFieldReplaceData::GetKind() const { return FIELD_KIND_NONE; }

CCloneableObject* CFieldReplaceData::Clone() const { return nullptr; }

BOOL CFieldReplaceData::IsEqual(const CCloneableObject*) const { return FALSE; }

void CFieldReplaceData::GetSettings(CFieldReplaceSettings& settings) const { settings.m_nField = m_nField; }

void CFieldReplaceData::SetSettings(const CFieldReplaceSettings& settings) { m_nField = settings.m_nField; }
