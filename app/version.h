#pragma once

// The program's version, the project's own (set once, in the build): the number alone
// ("4.20"), as the About window, the crash log and the questions about older databases
// name it.
const char* StirpexVersionNumber();
// The name and version, as --version prints them ("Stirpex 4.20").
const char* StirpexVersionText();
