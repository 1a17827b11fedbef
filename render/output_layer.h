// What the output layer installs in the layers below it at start-up: the
// class of the databases' text style collection, and the title highlight
// that every database keeps (made with its defaults, no attributes and pure
// red, and answered as brace codes for the "TitleHighlightStyle" field);
// the settings callback of the picture file key and the picture cache's
// budget; and the evaluation of bracket functions in record names. At exit
// the program empties the picture cache (ResetPictureCache).
#pragma once

void InstallOutputLayer();
