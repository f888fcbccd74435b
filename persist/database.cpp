// Placeholder bodies until the database layer lands.
#include "persist/database.h"

const char* const kDescriptionFile = "Description";
const char* const kVectorFile = "vector";

int dbStoreWindowSize(int) { return -1; }
std::string dbReadArchiveKey() { return ""; }
