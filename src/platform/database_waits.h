#pragma once

// Tills waiting for the data folder, as a long run of writes sees them (database_busy.cpp).
namespace platform {

// Whether a connection (of any program) waits now for a file of the data folder: a run of writes
// that holds the file then commits at once, without waiting for the end of its
// Database::bulkCommitMs. Cheap to call for every row: it looks once every 32 calls on this
// thread and answers as last seen in between; false where waits cannot be seen.
bool tillsWaitForDataFolder();

} // namespace platform
