// The contact field dictionary: the fields of a contact (register 0) in their packed
// order, its names, columns, links from other types and standard export layouts.
#pragma once

class CEntConfig;

// Fills the empty dictionary; built once at start-up, before the animal dictionary.
void DefineContactConfig(CEntConfig& config);
