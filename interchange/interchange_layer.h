// What the interchange layer gives the layers below it, installed by the program's
// start-up.
#pragma once

// Text fields look imported texts up in the lookup tables the import keeps; the
// documents layer's interchange interface (CDocumentInterchangeLayer) runs the import
// dialogs and the export for the document's commands, the database locator's Import
// button and a new database's first use.
void InstallInterchangeLayer();
