// What the snapshot tests check pictures with: the SVG's declared size, and
// the PNG that rsvg-convert renders from it read back as pixels.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace qxtest {

// A picture read back as RGBA pixels.
struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<png_byte> rgba;

  const png_byte* pixel(size_t index) const { return &rgba[index * 4]; }
  size_t count() const { return static_cast<size_t>(width) * height; }
};

// The PNG file's pixels; nothing, with libpng's reason in *error, when it
// does not read.
inline std::optional<Picture> ReadPNG(const std::string& path, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  Picture picture{image.width, image.height, std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    *error = image.message;
    return std::nullopt;
  }
  return picture;
}

// The <svg> element's width or height attribute; 0 when it has none.
inline unsigned DeclaredSize(const std::string& svg, const std::string& name) {
  const size_t at = svg.find(" " + name + "=\"", svg.find("<svg"));
  return at == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(svg.substr(at + name.size() + 3)));
}

// The pixels whose colour differs from reference's by more than a shade.
inline size_t PixelsUnlike(const Picture& picture, const png_byte* reference) {
  size_t unlike = 0;
  for (size_t i = 0; i < picture.count(); ++i) {
    const png_byte* p = picture.pixel(i);
    unlike += std::abs(p[0] - reference[0]) + std::abs(p[1] - reference[1]) + std::abs(p[2] - reference[2]) > 24;
  }
  return unlike;
}

inline int Brightness(const png_byte* p) { return (p[0] + p[1] + p[2]) / 3; }

}  // namespace qxtest
