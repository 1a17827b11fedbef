#pragma once

// The program's version as shown to the user and written into crash reports.
const char* StirpexVersionText();
