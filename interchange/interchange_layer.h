// What the interchange layer gives the layers below it, installed by the program's
// start-up.
#pragma once

// Text fields look imported texts up in the lookup tables the import keeps; the
// document's Import commands and the database locator's Import button run the import
// dialogs.
void InstallInterchangeLayer();
