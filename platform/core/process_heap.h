// How the process heap treats large blocks, set once as a program starts.
#pragma once

// Blocks of a megabyte or more get pages of their own and give them back to the system
// when freed. Left to itself the C library raises that threshold each time such a block
// is freed, after which large blocks come from the shared heap and stay with the process
// once freed: a large database's commit or import would then hold the memory of every
// large array it ever freed besides the ones it uses.
void SetProcessHeapPolicy();
