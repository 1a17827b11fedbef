// The pedigree step of the animal dictionary's built-in forms: the one
// pedigree template ("Pedigree") with its header styles as layouts, and its
// built-in layouts for every overall style, six of them named pedigree forms
// ("Pedigree - 4 G Grid, Logo, Inbreeding"...). The dictionary's default
// pedigree form name is left as it was.
#pragma once

class CEntConfig;

void AddPedigreeBuiltInForms(CEntConfig& config);
