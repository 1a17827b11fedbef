// What the interchange layer gives the layers below it, installed by the program's
// start-up.
#pragma once

// Text fields look imported texts up in the lookup tables the import keeps.
void InstallInterchangeLayer();
