#pragma once
// Writing what a window would show to a PNG file: the automation interface's `screenshot`. Each backend that
// can draw provides one (cairo headless and on the desktop; the browser draws into the script's result).
#include <string>

namespace st {

class Scene;

class Screenshots {
 public:
  virtual ~Screenshots() = default;
  // The picture of the scene letterboxed into width x height pixels; false (with nothing written) on failure.
  virtual bool write(const Scene& scene, const std::string& file, int width, int height) = 0;
};

}  // namespace st
