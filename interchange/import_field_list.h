// The fields an import into a register may fill.
#pragma once

class CFieldArray;
class CReg;

// The register's stored fields in dictionary order, then its computed fields (full
// contact name, sex and status) and its required fields not listed yet; without the
// hidden fields, the created and updated stamps and the history.
void BuildImportFieldList(CFieldArray& fields, const CReg& reg);
