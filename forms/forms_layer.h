// What the forms layer installs in the layers below it at start-up: the special field
// codes of form text (the document's "$" field codes), the reload of the boxes' style
// configurations with the animal register's field names, and the classes of each
// register's collections of document forms and document form templates.
#pragma once

void InstallFormsLayer();

class CEntConfig;
// The animal dictionary's built-in form templates and forms (what the documents layer's
// CDocumentFormsLayer::AddAnimalBuiltInForms does).
void AddAnimalBuiltInForms(CEntConfig& config);
