// The schema, as an ordered list of migrations. A feature adds its tables by
// appending a migration; an applied migration is never edited.
#pragma once

namespace agent_backend {

class Database;

// Brings the schema to the newest version, each migration in its own
// transaction. Throws DatabaseError when the file is newer than the program.
void migrate(Database& db);

}  // namespace agent_backend
