#pragma once
#include <QString>

// Who uses the data folder. Every program of the shop holds the hidden lock file
// ".vendaro.bloqueo" of its data folder shared while it runs (startDataFolder takes it), so that a
// start tells "another instance" by the data folder it works on, not by the program file that
// runs: two shops' tills started from one installed program do not see each other, two tills
// of one shop do. (A lock of this computer: tills of other computers on a shared folder are
// not seen.)
namespace platform {

// The lock file of a data folder.
QString dataFolderLockFile(const QString& folder);

// Holds the data folder shared for the rest of the process (the one open at the call). While
// another process holds it alone (its start's short clean-up), waits at most `waitMs` for it.
// False when it could not be held (the folder cannot be written, or the wait ran out).
bool shareDataFolder(int waitMs = 10000);

// The data folder held alone for the life of this object: held() when no other process holds
// it (shared or alone). At the end the process holds it shared again when it did before.
class DataFolderAlone {
public:
    DataFolderAlone();
    ~DataFolderAlone();
    DataFolderAlone(const DataFolderAlone&) = delete;
    DataFolderAlone& operator=(const DataFolderAlone&) = delete;
    bool held() const { return m_held; }

private:
    bool m_held = false;
    int m_fd = -1;        // a descriptor of its own when the process held no lock on this folder
    bool m_shared = false;   // the process's shared lock was turned into this one
};

} // namespace platform
