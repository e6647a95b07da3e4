// The program's own reasons for refusing a file, as error codes beside the system's.
#pragma once

#include <system_error>

namespace lobewright {

enum class FileError {
  notRegularFile = 1,  // a pipe, a device or a socket where a file's content is expected
  replacesSource,      // the write would land on the file its content was made from
};

const std::error_category& fileErrorCategory();

inline std::error_code make_error_code(FileError error) {
  return {static_cast<int>(error), fileErrorCategory()};
}

}  // namespace lobewright

template <>
struct std::is_error_code_enum<lobewright::FileError> : std::true_type {};
