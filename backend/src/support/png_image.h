// A small RGB picture and its PNG encoding, for pictures the back end makes
// itself (the demo covers). Compression is not needed for those: the image
// data travels in stored deflate blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace agent_backend {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

class RgbImage {
  public:
    RgbImage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    void set(int x, int y, Rgb colour);
    Rgb at(int x, int y) const;

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;  // rows top to bottom, 3 bytes a pixel
};

// A complete PNG file (8-bit truecolour, no interlace).
std::string encodePng(const RgbImage& image);

}  // namespace agent_backend
