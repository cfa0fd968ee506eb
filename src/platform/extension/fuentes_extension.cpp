// The extension is built from the layer's own sources: the program's library compiles them in
// batches, so the extension takes them in here rather than naming them as its sources.
#include "../file_mark.cpp"
#include "../files.cpp"
#include "../folder_lock.cpp"
#include "../messages.cpp"
#include "../sql_functions.cpp"
