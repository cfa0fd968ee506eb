#pragma once

// The program's own PNG pictures (its resources, the style's icons) read without asking every
// picture format's plugin: reading a file named .png would otherwise load them all (JPEG, GIF,
// ICO...) at the first icon. Other formats still load their plugin when first read.
namespace platform {

// Registers the reader; called once at start, before the first picture is read.
void registerPngReader();

} // namespace platform
