/*
 * Gives the program's FileError codes their category name and messages, through one category
 * object that make_error_code in the header attaches to each code.
 */
#include "base/file_error.h"

#include <string>

namespace lobewright {

namespace {

class FileErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "lobewright-file"; }
  std::string message(int code) const override {
    switch (static_cast<FileError>(code)) {
      case FileError::notRegularFile:
        return "not a regular file";
      case FileError::replacesSource:
        return "the output is the file being read";
    }
    // Any code that is not a FileError enumerator ends here.
    return "unknown file error";
  }
};

}  // namespace

const std::error_category& fileErrorCategory() {
  // One shared instance, since error codes compare categories by identity.
  static const FileErrorCategory category;
  return category;
}

}  // namespace lobewright
