// Writes what the bound framebuffer shows to a PNG file.
#pragma once

#include <string>

// Reads `width` x `height` pixels back from the GPU and writes them, top row first and
// opaque, to `path`. False with the reason.
bool Write_Screenshot(const std::string& path, int width, int height, std::string& error);
