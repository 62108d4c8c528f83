// A value or the diagnostic that explains why there is none.
#ifndef PICTOR_RESULT_H_
#define PICTOR_RESULT_H_

#include <optional>
#include <utility>

#include "pictor/diagnostic.h"

namespace pictor {

/// Holds either a `T` or the `Diagnostic` of the failure that prevented it.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Diagnostic error) : error_(std::move(error)) {}  // NOLINT

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  const Diagnostic& error() const { return error_; }

 private:
  std::optional<T> value_;
  Diagnostic error_;
};

}  // namespace pictor

#endif  // PICTOR_RESULT_H_
