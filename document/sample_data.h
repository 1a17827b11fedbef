// The sample data of a new database: a small invented goat kennel. Its values are kept
// in a term map from token names to texts ("animal5name", "Vet2Phone", "breed3") that
// the animal and contact record types read when they lay down their sample records.
// Every person, kennel, address, telephone number and e-mail or web address is made
// up: telephone numbers come from the ranges set aside for fiction and the addresses
// use the reserved ".example" domain.
#pragma once

#include "platform/core/afx.h"

#include <utility>
#include <vector>

class CNamedStringMap;

using CSampleEntries = std::vector<std::pair<CString, CString>>;

// The animals' entries (202): breeds, varieties, the species words, the kennel
// prefixes, the sample picture and six per animal (name, breed, variety, tattoo,
// registration number, date of birth as "dd/mm/yyyy").
CSampleEntries BuildSampleAnimalTable();
// "animal1title" to "animal30title": "CH" for four champions, empty for the others.
CSampleEntries BuildSampleTitleTable();
// The contacts' entries (88) for a Windows country code: British under 44, British
// with the country added to the addresses and telephone numbers in international form
// for the other European codes, American for any other.
CSampleEntries BuildSampleContactTable(int nCountry);
// The whole map in its order (years, contacts, animals, titles, the installation
// folder), each value expanded through the terminology with "!" as the token
// delimiter so that "~" tokens stay for the record builders.
void BuildSampleTerms(CNamedStringMap& terms, int nCountry);
