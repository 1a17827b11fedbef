// A database's own terms, offered to the user when it is opened.
#pragma once

class CNamedStringMap;

// Offers a database's stored terms to the user and applies them on Yes.
void ApplyDatabaseTerminology(const CNamedStringMap& map);
