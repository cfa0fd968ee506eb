#pragma once

namespace platform {

// Qt loads plugins (image formats, platforms, styles...) only from the folder where Qt itself is
// installed: never from the data folder, the current folder or a folder named by QT_PLUGIN_PATH,
// and, once the application object exists, not from the program's folder either. Called in
// main() before the application object is made and again right after.
void useInstalledQtPaths();

} // namespace platform
